#pragma once

#include "base/MediaTime.h"

#include <QList>

#include <utility>

// The render planner's operations.
namespace VideoRenderer {

// Seconds as media time at timescale 60000, rounded to the nearest tick.
MediaTime time(double seconds);

// The linear level of a sound span at timeline time `at`: the span starts at `start` and lasts
// `length` seconds; `gain` scaled by linear fades at both ends (0 means none) and ducked to 0.28
// under each (start, end) voice span, ramping down over 0.15 s before it and back up over 0.25 s
// after it; the lowest duck of overlapping voices wins. Limited to 0 … 3.
double audioLevel(double at, double start, double length, double gain, double fadeIn, double fadeOut,
                  const QList<std::pair<double, double>>& voices);

} // namespace VideoRenderer
