/*
 * Turns pointer moves into an orientation, measuring each move from the press point and the
 * orientation held then, so a move does not build on the previous result. The constructor fixes
 * once whether the drag orbits or rolls.
 */
#include "Creator3DOrientationDrag.h"

#include <algorithm>
#include <cmath>
#include <numbers>

Creator3DOrientationDrag::Creator3DOrientationDrag(const Creator3DTextConfiguration& configuration,
                                                   Geometry::Point start, double diameter)
    : origin(configuration), start(start), diameter(std::isfinite(diameter) ? std::max(diameter, 1.0) : 1.0)
{
    const double half = diameter / 2;
    part = std::hypot(start.x - half, start.y - half) > 0.36 * diameter ? Part::roll : Part::orbit;
}

Creator3DOrientation Creator3DOrientationDrag::orientation(Geometry::Point at) const
{
    if (part == Part::orbit) {
        // A control 200 points across gives 170 / 400 = 0.425 degrees per point; below 60 points
        // the divisor stays at 120.
        const double perPoint = 170.0 / std::max(2 * diameter, 120.0);
        // Moving up tilts the top away: screen y grows downwards.
        return {std::clamp(origin.yaw + (at.x - start.x) * perPoint, -85.0, 85.0),
                std::clamp(origin.pitch - (at.y - start.y) * perPoint, -85.0, 85.0), origin.roll};
    }
    const double c = diameter / 2;
    const double from = std::atan2(start.y - c, start.x - c);
    // Left of the centre atan2 jumps by a full turn, which the wrapping below takes out.
    const double to = std::atan2(at.y - c, at.x - c);
    // Counter-clockwise on screen (y down) is a falling angle and a rising roll.
    return {origin.yaw, origin.pitch, Creator3DOrientation::wrapped(origin.roll + (to - from) * (-180 / std::numbers::pi))};
}
