/*
 * Converts between a wheel's tint, held as x and y, and points in the wheel's square, and makes
 * the keyboard-style edits and texts. Tint y grows upward while widget y grows downward, so both
 * conversions flip it. Wheels are taken by value and the changed copy is returned, so the caller
 * must store the result.
 */
#include "inspector/WheelControlMath.h"

#include "base/Numeric.h"

#include <algorithm>
#include <cmath>

namespace WheelControlMath {

double side(const QSizeF& area)
{
    // A negative width or height gives 0, never a negative side.
    return std::max(std::min(area.width(), area.height()), 0.0);
}

double radius(const QSizeF& area)
{
    return side(area) * 0.5;
}

QPointF puckCenter(double radius, const VideoColorWheel& wheel)
{
    // With radius 44 the reach is 39, so tint (0, 1) puts the puck at (44, 5), its inset away from
    // the top edge.
    const double reach = radius - puckInset;
    return {radius + reach * wheel.x, radius - reach * wheel.y};
}

bool onWheel(double radius, const QPointF& point)
{
    return std::hypot(point.x() - radius, point.y() - radius) <= radius;
}

VideoColorWheel tintAt(VideoColorWheel wheel, double radius, const QPointF& point)
{
    // The floor of 1 keeps the divisor positive when the radius is at or below the inset.
    const double k = std::max(radius - puckInset, 1.0);
    wheel.setTint((point.x() - radius) / k, (radius - point.y()) / k);
    return wheel;
}

VideoColorWheel adjustStrength(VideoColorWheel wheel, double step)
{
    const double angle = std::atan2(wheel.y, wheel.x);
    double strength = std::hypot(wheel.x, wheel.y) + step;
    // std::clamp would let NaN through, so it is turned into 0 first.
    strength = std::isnan(strength) ? 0.0 : std::clamp(strength, 0.0, 1.0);
    wheel.setTint(std::cos(angle) * strength, std::sin(angle) * strength);
    return wheel;
}

VideoColorWheel rotate(VideoColorWheel wheel, double step)
{
    const double angle = std::atan2(wheel.y, wheel.x) + step;
    // Without the floor, a centered tint would stay at (0, 0) however far it is turned.
    const double strength = std::max(std::hypot(wheel.x, wheel.y), 0.1);
    wheel.setTint(std::cos(angle) * strength, std::sin(angle) * strength);
    return wheel;
}

VideoColorWheel withCenteredX(VideoColorWheel wheel)
{
    wheel.x = 0;
    return wheel;
}

VideoColorWheel withCenteredY(VideoColorWheel wheel)
{
    wheel.y = 0;
    return wheel;
}

QString exposureReadout(double exposure)
{
    return QString::asprintf("%+.1f", exposure);
}

QString saturationReadout(double saturation)
{
    const double percent = Numeric::roundHalfAwayFromZero(saturation * 100);
    // Casting a non-finite double to an integer is undefined, so such values read as 0%.
    return QString::number(std::isfinite(percent) ? qint64(percent) : 0) + QLatin1Char('%');
}

QString tintAccessibleName(const QString& title)
{
    return title + QStringLiteral(" color tint");
}

QString tintAccessibleValue(const VideoColorWheel& wheel)
{
    // Truncated, not rounded: a strength of 0.999 reads as 99 percent.
    const double percent = std::trunc(std::hypot(wheel.x, wheel.y) * 100);
    return QString::number(std::isfinite(percent) ? qint64(percent) : 0) + QStringLiteral(" percent tint");
}

QString tintAccessibleHint()
{
    return QStringLiteral("Use the tint strength and hue controls from the context menu for keyboard editing.");
}

QString resetHelp(const QString& title)
{
    return QStringLiteral("Reset ") + title.toLower();
}

} // namespace WheelControlMath
