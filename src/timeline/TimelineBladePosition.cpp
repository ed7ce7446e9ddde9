/*
 * Converts a pointer x to a frame-aligned time that can be used without further checks for sign or
 * finiteness.
 */
#include "TimelineBladePosition.h"

#include "base/Numeric.h"

#include <algorithm>
#include <cmath>

namespace TimelineBladePosition {

double time(double x, double pixelsPerSecond, double origin, double fps)
{
    const double rate = std::max(fps, 1.0);
    const double zoom = std::max(pixelsPerSecond, 1.0);
    // With origin 2, x 51, zoom 100 and 30 fps: 2.51 × 30 = 75.3, rounded to 75, gives 2.5 s.
    const double framed = Numeric::roundHalfAwayFromZero((origin + x / zoom) * rate) / rate;
    return std::isfinite(framed) && framed > 0 ? framed : 0.0;
}

} // namespace TimelineBladePosition
