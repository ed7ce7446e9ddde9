/*
 * Limits a pose value by value, each against its own range and independently of the others.
 */
#include "CreatorMotionLimits.h"

#include <algorithm>
#include <cmath>

namespace {

double clamp(double value, const CreatorMotionLimits::Range& range)
{
    // Without this test positive infinity would end at the upper bound: with the default scale
    // range it gives 0.1, not 5.
    if (!std::isfinite(value))
        return range.lowerBound;
    return std::min(std::max(range.lowerBound, value), range.upperBound);
}

} // namespace

CreatorMotionPose CreatorMotionLimits::clamped(const CreatorMotionPose& pose) const
{
    return {clamp(pose.x, x), clamp(pose.y, y), clamp(pose.scale, scale), clamp(pose.rotation, rotation)};
}
