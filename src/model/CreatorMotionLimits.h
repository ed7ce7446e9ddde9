#pragma once

#include "model/CreatorMotionPose.h"

// The closed ranges within which each value of a pose may move. A range whose bounds are equal
// fixes that value. Fields can be given on their own: CreatorMotionLimits{.scale = {1, 1}}.
struct CreatorMotionLimits {
    struct Range {
        double lowerBound = 0;
        double upperBound = 0;
        bool operator==(const Range&) const = default;
    };

    Range x{-2, 2};
    Range y{-2, 2};
    Range scale{0.1, 5};
    Range rotation{-360, 360};

    bool operator==(const CreatorMotionLimits&) const = default;

    // Each value limited to its range; a value that is not finite becomes the range's lower bound.
    CreatorMotionPose clamped(const CreatorMotionPose& pose) const;
};
