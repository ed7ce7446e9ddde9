#pragma once

// The timeline time under the blade.
namespace TimelineBladePosition {

// The time at the pointer's x (points from the view's left edge, where the time is origin),
// rounded to a frame of max(fps, 1) with a zoom of max(pixelsPerSecond, 1). Never negative;
// 0 when the inputs give no finite time.
double time(double x, double pixelsPerSecond, double origin, double fps);

} // namespace TimelineBladePosition
