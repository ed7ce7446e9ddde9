/*
 * Formats numbers and output names for the inspector's fields and turns typed numbers back into
 * values that may be stored. The value functions return none for a number to reject and otherwise
 * bring it into range.
 */
#include "inspector/InspectorFormats.h"

#include "base/EnumRaw.h"
#include "base/NumberText.h"

#include <algorithm>
#include <cmath>

namespace InspectorFormats {

QString positionText(double value, const QLocale& locale)
{
    return NumberText::localized(value, 2, 2, locale);
}

std::optional<double> positionValue(double typed)
{
    // Tested before the clamp, because std::clamp would hand NaN back unchanged.
    if (!std::isfinite(typed))
        return std::nullopt;
    return std::clamp(typed, -1.0, 1.0);
}

QString secondsText(double value, const QLocale& locale)
{
    return NumberText::localized(value, 0, 2, locale);
}

std::optional<double> secondsValue(double typed)
{
    if (!std::isfinite(typed))
        return std::nullopt;
    return typed < 0 ? 0.0 : typed;
}

QString adjustableText(double value, const QLocale& locale)
{
    return NumberText::localized(value, 2, 2, locale);
}

QString gainText(double gain)
{
    // The negated test also sends NaN here, so log10 only sees positive numbers.
    if (!(gain > 0))
        return QStringLiteral("\u2212\u221E dB");
    // A gain of 1 reads "+0.0 dB", 2 reads "+6.0 dB", 0.5 reads "-6.0 dB" and maximumGain "+9.5
    // dB".
    return QString::asprintf("%+.1f dB", 20 * std::log10(gain));
}

QString outputEntry(const VideoOutputProfile& profile)
{
    const qsizetype count = profile.destinations.size();
    return rawValue(profile.settings.aspect) + QStringLiteral(" · ") + QString::number(count)
           + (count == 1 ? QStringLiteral(" destination") : QStringLiteral(" destinations"));
}

QString outputHelp(const std::optional<VideoOutputProfile>& current)
{
    return current ? current->label() : QStringLiteral("Select the output to adjust");
}

QString deleteOverlayTitle(const VideoDesign& design, const std::optional<QString>& profileID)
{
    // Asks the same question as ClipInspectorRows::framingReset: a destination comes back only
    // when edits go to that one platform.
    if (const std::optional<VideoDestination> local = design.localEditDestination(profileID))
        return QStringLiteral("Delete from ") + displayName(*local);
    return QStringLiteral("Delete overlay");
}

} // namespace InspectorFormats
