#pragma once

#include "timeline/VideoTimelineViewState.h"

#include "model/TimelineSnapSettings.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The tempo and grid editor's rules without widgets: what its number fields show and what an entry
// stores. Numbers are read and written in the current locale.
namespace TimelineSnapEditing {

// The grid choices: title and grid lines per beat.
QList<std::pair<QString, int>> gridChoices();

// The number in the current locale with at most `decimals` fraction digits, trailing zeros dropped.
QString numberText(double value, int decimals);
// The text read as a number of the current locale; nothing when it does not parse or is not finite.
std::optional<double> parsedNumber(const QString& text);

// The tempo field: the valid tempo. An entry is held within 20 ... 300.
double shownTempo(const TimelineSnapSettings& settings);
TimelineSnapSettings withTempo(TimelineSnapSettings settings, double tempo);

// The first-beat field: the offset within 0 ... 86,400. An entry below 0 stores 0, with no upper cap.
double shownOffset(const TimelineSnapSettings& settings);
TimelineSnapSettings withOffset(TimelineSnapSettings settings, double offset);

// Writes the offset, then switches to the beat grid: two writes.
void setFirstBeatAtPlayhead(const TimelineBinding<TimelineSnapSettings>& settings, double playhead);

} // namespace TimelineSnapEditing
