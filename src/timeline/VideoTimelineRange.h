#pragma once

#include <algorithm>

// The timing of one timeline item as a piece of a source placed on the timeline, all in seconds.
// Items without a source of their own use speed 1 and the largest finite double as source duration.
struct VideoTimelineRange {
    double position = 0;       // timeline time of the first frame
    double sourceIn = 0;       // source time of the first frame
    double sourceOut = 0;      // source time just after the last frame
    double sourceDuration = 0; // upper bound for sourceOut
    double speed = 1;          // source seconds per timeline second

    bool operator==(const VideoTimelineRange&) const = default;

    double duration() const { return std::max(sourceOut - sourceIn, 0.0) / speed; }
    double end() const { return position + duration(); }
};
