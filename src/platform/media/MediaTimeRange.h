#pragma once

#include "base/MediaTime.h"

#include <algorithm>

// A span of media time: `start` and `duration` in ticks of 1/60000 s. The end is exclusive.
struct MediaTimeRange {
    MediaTime start;
    MediaTime duration;

    bool operator==(const MediaTimeRange&) const = default;

    static MediaTimeRange fromStartEnd(MediaTime start, MediaTime end) { return {start, end - start}; }

    MediaTime end() const { return start + duration; }
    bool isEmpty() const { return duration.value <= 0; }
    bool contains(MediaTime time) const { return start <= time && time < end(); }

    // The common part; empty (at the later start) when they do not meet.
    MediaTimeRange intersection(const MediaTimeRange& other) const
    {
        const MediaTime from = std::max(start, other.start);
        const MediaTime to = std::max(from, std::min(end(), other.end()));
        return fromStartEnd(from, to);
    }
};
