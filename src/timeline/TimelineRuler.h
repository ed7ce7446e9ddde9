#pragma once

#include <QList>
#include <QString>

#include <array>
#include <limits>

// The ruler's scale at a zoom: labelled major ticks every step, four minor ticks between them.
namespace TimelineRuler {

inline constexpr double majorTickHeight = 7;
inline constexpr double minorTickHeight = 3;
inline constexpr double labelInset = 5;   // from the major tick to the label's leading edge
inline constexpr double labelCentreY = 10;
inline constexpr double labelPointSize = 10;
inline constexpr double majorOpacity = 0.45;
inline constexpr double minorOpacity = 0.25;

// Seconds between major ticks: the first of 1, 2, 5, 10, 15, 30, 60, 120 and 300 that is at least
// 65 points wide, else 600.
double majorStep(double pixelsPerSecond);

// The major tick times 0, step, 2 × step … through width ÷ pixelsPerSecond, leaving out the steps
// that end left of `left` or start right of `right` (both in points).
QList<double> majorTimes(double width, double pixelsPerSecond, double left = 0,
                         double right = std::numeric_limits<double>::infinity());

// "m:ss" of the whole seconds; minutes are not wrapped into hours.
QString label(double seconds);

// The x of the four minor ticks of the step starting at the major tick at x.
std::array<double, 4> minorPositions(double x, double pixelsPerSecond);

} // namespace TimelineRuler
