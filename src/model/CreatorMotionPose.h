#pragma once

#include "model/TitleMotionKeyframe.h"

#include <optional>

// One pose of a moving element. For a title or graphic: offsets added to its placement (fractions of
// the output's width and height), a size factor and degrees added to its rotation. For a clip's
// framing: pan x, pan y, zoom and rotation.
struct CreatorMotionPose {
    double x = 0;
    double y = 0;
    double scale = 1;
    double rotation = 0;

    // The rest pose.
    CreatorMotionPose() = default;
    CreatorMotionPose(double x, double y, double scale, double rotation) : x(x), y(y), scale(scale), rotation(rotation) {}
    // The key's four values (its fraction dropped); the rest pose without a key.
    explicit CreatorMotionPose(const std::optional<TitleMotionKeyframe>& key);

    bool operator==(const CreatorMotionPose&) const = default;

    // The key at this fraction holding the pose's values as they are.
    TitleMotionKeyframe key(double fraction) const;

    // Finite, |x| ≤ 2, |y| ≤ 2, 0.1 ≤ scale ≤ 5 and |rotation| ≤ 360.
    bool valid() const;
};
