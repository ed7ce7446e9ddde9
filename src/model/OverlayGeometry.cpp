/*
 * Rotates points about a centre and, through the same function, turns screen drags into an
 * overlay's own axes.
 */
#include "OverlayGeometry.h"

#include "base/Numeric.h"

#include <cmath>
#include <numbers>

namespace OverlayGeometry {

Geometry::Point rotate(Geometry::Point point, Geometry::Point around, double degrees)
{
    const double radians = Numeric::wrapAngle(degrees) * std::numbers::pi / 180;
    const double s = std::sin(radians);
    const double c = std::cos(radians);
    const double dx = point.x - around.x;
    const double dy = point.y - around.y;
    // With y down, positive degrees turn clockwise: (1, 0) about the origin by 90 becomes (0, 1),
    // below it.
    return {around.x + dx * c - dy * s, around.y + dx * s + dy * c};
}

Geometry::Size localTranslation(Geometry::Size drag, double degrees)
{
    // The opposite angle undoes the overlay's turn: at 90 degrees a drag of (10, 0) becomes (0,
    // -10).
    const Geometry::Point turned = rotate({drag.width, drag.height}, {0, 0}, -degrees);
    return {turned.x, turned.y};
}

} // namespace OverlayGeometry
