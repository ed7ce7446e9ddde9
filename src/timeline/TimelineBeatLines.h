#pragma once

#include "model/TimelineSnapSettings.h"

#include <QList>

// Which beat-grid lines a lane background shows: never closer than about 8 points.
namespace TimelineBeatLines {

inline constexpr double opacity = 0.22;
inline constexpr double lineWidth = 0.5;
inline constexpr double dashOn = 2;
inline constexpr double dashOff = 3;

// Points between two grid lines at the zoom.
double spacing(const TimelineSnapSettings& settings, double pixelsPerSecond);
// Every how many grid lines one is drawn: ceil(8 ÷ max(spacing, 0.1)), at least 1.
int stride(double spacing);
// The drawn times: every stride-th time of the grid through width ÷ pixelsPerSecond.
QList<double> times(const TimelineSnapSettings& settings, double pixelsPerSecond, double fps, double width);

} // namespace TimelineBeatLines
