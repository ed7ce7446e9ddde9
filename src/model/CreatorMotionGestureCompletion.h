#pragma once

#include "model/CreatorMotionPose.h"

#include <optional>

// The outcome of one drag of a title or graphic over the preview.
struct CreatorMotionGestureCompletion {
    enum class Kind {
        recorded,  // belongs to movement recording, from `origin`
        ordinary,  // an ordinary layout edit
        discarded, // recording started or stopped during the drag: nothing changes
    };

    Kind kind = Kind::ordinary;
    std::optional<CreatorMotionPose> origin; // the pose when the drag began; only when recorded

    bool operator==(const CreatorMotionGestureCompletion&) const = default;

    // origin: the pose captured when the drag began, present only when the preview was recording then;
    // recording: whether it records now that the drag ends.
    static CreatorMotionGestureCompletion resolve(const std::optional<CreatorMotionPose>& origin, bool recording);
};
