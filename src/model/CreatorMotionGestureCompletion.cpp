/*
 * Decides what a finished drag counts as by comparing the recording state at its start, shown by
 * origin, with the state at its end.
 */
#include "CreatorMotionGestureCompletion.h"

CreatorMotionGestureCompletion CreatorMotionGestureCompletion::resolve(const std::optional<CreatorMotionPose>& origin,
                                                                       bool recording)
{
    if (origin && recording)
        return {Kind::recorded, origin};
    if (!origin && !recording)
        return {Kind::ordinary, std::nullopt};
    // Only the mixed cases arrive here: an origin without recording, or recording without an
    // origin.
    return {Kind::discarded, std::nullopt};
}
