/*
 * Converts between field text and snap settings, and limits what an entry stores. The with
 * functions change a copy and return it, leaving it as it was for a non-finite entry; only
 * setFirstBeatAtPlayhead writes through a binding.
 */
#include "timeline/TimelineSnapEditing.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace TimelineSnapEditing {

QList<std::pair<QString, int>> gridChoices()
{
    return {{QStringLiteral("Beats · 1/4"), 1},
            {QStringLiteral("Half beats · 1/8"), 2},
            {QStringLiteral("Quarter beats · 1/16"), 4}};
}

QString numberText(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    int shown = 0;
    // Looks for the fewest digits that lose nothing. For 120.5 with two decimals, no digits
    // compares 12050 with 121 × 100 and fails, one digit compares it with 1205 × 10 and stops.
    while (shown < decimals) {
        const double step = std::pow(10.0, shown);
        if (std::round(value * scale) == std::round(value * step) * (scale / step))
            break;
        ++shown;
    }
    return QLocale().toString(value, 'f', shown);
}

std::optional<double> parsedNumber(const QString& text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double shownTempo(const TimelineSnapSettings& settings)
{
    return settings.validTempo();
}

TimelineSnapSettings withTempo(TimelineSnapSettings settings, double tempo)
{
    if (std::isfinite(tempo))
        settings.bpm = std::clamp(tempo, 20.0, 300.0);
    return settings;
}

double shownOffset(const TimelineSnapSettings& settings)
{
    return settings.validOffset();
}

TimelineSnapSettings withOffset(TimelineSnapSettings settings, double offset)
{
    if (std::isfinite(offset))
        settings.offset = std::max(offset, 0.0);
    return settings;
}

void setFirstBeatAtPlayhead(const TimelineBinding<TimelineSnapSettings>& settings, double playhead)
{
    settings.set(withOffset(settings.get(), playhead));
    // Read again after the first write; a copy taken earlier would put the old offset back.
    TimelineSnapSettings next = settings.get();
    next.mode = TimelineSnapMode::beat;
    settings.set(next);
}

} // namespace TimelineSnapEditing
