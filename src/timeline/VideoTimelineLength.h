#pragma once

#include "timeline/VideoTimelineEditing.h"

namespace VideoTimelineEditing {

// A timeline length is long enough when it reaches minimumDuration; the limit is inclusive, and a
// length that misses it only by rounding (a cut one frame from an end) still counts.
inline bool reachesMinimum(double length)
{
    return length >= minimumDuration - 1e-9;
}

} // namespace VideoTimelineEditing
