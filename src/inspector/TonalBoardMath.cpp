/*
 * Converts between the stored wheel fields, a level from −1 to 1, a position on the bar and the
 * number typed in the field. In a drag, levelAt() turns the pointer's y into a level and
 * withLevel() limits and stores it; for drawing, level() and thumbCenter() go the opposite way.
 * The functions keep no state: an edit takes the grade by value and returns the changed copy,
 * which the caller has to store.
 */
#include "inspector/TonalBoardMath.h"

#include <algorithm>
#include <cmath>

namespace TonalBoardMath {

bool isExposure(ColorControlSection section)
{
    return section == ColorControlSection::exposure;
}

double level(const VideoColorWheels& grade, ColorControlSection section, VideoTonalRange range)
{
    const VideoColorWheel& wheel = grade[range];
    // An exposure of 1.5 stops gives level 0.75 and a saturation of 1.3 gives 0.3; 0 stops and
    // saturation 1 both sit at level 0.
    return isExposure(section) ? wheel.exposure * 0.5 : wheel.saturation - 1;
}

VideoColorWheels withLevel(VideoColorWheels grade, ColorControlSection section, VideoTonalRange range, double level)
{
    // Written so that NaN falls to −1.
    const double held = level > -1 ? std::min(level, 1.0) : -1.0;
    // The inverse of level(): 0.5 is stored as 1 stop or as saturation 1.5, and the ends as ±2
    // stops or as saturation 0 and 2.
    VideoColorWheel& wheel = grade[range];
    if (isExposure(section))
        wheel.exposure = 2 * held;
    else
        wheel.saturation = held + 1;
    return grade;
}

VideoColorWheels withRangeReset(VideoColorWheels grade, ColorControlSection section, VideoTonalRange range)
{
    // Level 0 is neutral in both sections, so one call serves both: it stores 0 stops or
    // saturation 1 in the wheel of this range.
    return withLevel(std::move(grade), section, range, 0);
}

double travel(double height)
{
    // The distance the thumb's centre moves from the middle to either end: a height of 180 gives
    // 90 − 12 = 78. The floor of 1 applies to heights up to 26 and keeps levelAt() from dividing
    // by zero or by a negative number.
    return std::max(height * 0.5 - thumbInset, 1.0);
}

QPointF thumbCenter(const QSizeF& bar, double level)
{
    // y grows downwards, so a positive level is subtracted: at height 180, level 0.5 lies at 90 −
    // 39 = 51.
    return {bar.width() * 0.5, bar.height() * 0.5 - level * travel(bar.height())};
}

double levelAt(double height, double y)
{
    // Undoes thumbCenter(): y 51 at height 180 gives 0.5 again. The result is not limited, so y 0
    // gives about 1.15; withLevel() brings it back to 1.
    return (height * 0.5 - y) / travel(height);
}

double numericValue(const VideoColorWheels& grade, ColorControlSection section, VideoTonalRange range)
{
    const VideoColorWheel& wheel = grade[range];
    return isExposure(section) ? wheel.exposure : wheel.saturation * 100;
}

std::optional<VideoColorWheels> withNumericValue(VideoColorWheels grade, ColorControlSection section,
                                                 VideoTonalRange range, double typed)
{
    // Tested first because std::clamp would let NaN through and turn an infinity into one of the
    // limits.
    if (!std::isfinite(typed))
        return std::nullopt;
    VideoColorWheel& wheel = grade[range];
    // The limits are the values withLevel() stores at the ends of the bar, so typing and dragging
    // cover the same range; 250 typed as saturation is stored as 2.
    if (isExposure(section))
        wheel.exposure = std::clamp(typed, -2.0, 2.0);
    else
        wheel.saturation = std::clamp(typed, 0.0, 200.0) / 100;
    return grade;
}

QString sectionWord(ColorControlSection section)
{
    return isExposure(section) ? QStringLiteral("exposure") : QStringLiteral("saturation");
}

QString unit(ColorControlSection section)
{
    return isExposure(section) ? QStringLiteral("stops") : QStringLiteral("%");
}

QString help(ColorControlSection section)
{
    return isExposure(section) ? QStringLiteral("Drag up to brighten or down to darken. Values are exposure stops.")
                               : QStringLiteral("Drag up for more color or down for less. 100% is unchanged.");
}

QString resetTitle(ColorControlSection section)
{
    return QStringLiteral("Reset ") + sectionWord(section);
}

QString fieldTitle(ColorControlSection section)
{
    return isExposure(section) ? QStringLiteral("exposure stops") : QStringLiteral("saturation percent");
}

QString fieldAccessibleName(ColorControlSection section)
{
    return isExposure(section) ? QStringLiteral("exposure in stops") : QStringLiteral("saturation in percent");
}

QString fieldIdentifier(ColorControlSection section, VideoTonalRange range)
{
    // The section word is part of the identifier as well as of visible texts, so rewording
    // sectionWord() also changes every identifier.
    return QStringLiteral("color.") + rawValue(range) + QLatin1Char('.') + sectionWord(section)
        + QStringLiteral(".value");
}

QString barAccessibleName(ColorControlSection section, VideoTonalRange range)
{
    return title(range) + QLatin1Char(' ') + sectionWord(section);
}

QString barAccessibleValue(const VideoColorWheels& grade, ColorControlSection section, VideoTonalRange range)
{
    const VideoColorWheel& wheel = grade[range];
    // The plus flag keeps the sign on positive values: 0.5 reads "+0.50 stops".
    if (isExposure(section))
        return QString::asprintf("%+.2f stops", wheel.exposure);
    // The fraction is cut, not rounded: saturation 1.298 reads 129 percent. A value that is not
    // finite reads 0, since it has no integer to convert to.
    const double percent = std::trunc(wheel.saturation * 100);
    return QString::number(std::isfinite(percent) ? qint64(percent) : 0) + QStringLiteral(" percent");
}

} // namespace TonalBoardMath
