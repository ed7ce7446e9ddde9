/*
 * Limits how far the edge of an item can move and applies that move to its range. clampedTrimDelta
 * intersects the bounds of the given ranges to find one delta the whole group can take, while
 * trimmed moves a single range and clamps again by the same bounds.
 */
#include "VideoTimelineTrimRange.h"

#include "VideoTimelineEditing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VideoTimelineEditing {

namespace {

bool usable(const VideoTimelineRange& range)
{
    return std::isfinite(range.position) && range.position >= 0 && std::isfinite(range.sourceIn)
        && range.sourceIn >= 0 && std::isfinite(range.sourceOut) && range.duration() > 0
        && std::isfinite(range.sourceDuration) && range.sourceOut <= range.sourceDuration;
}

} // namespace

std::optional<double> clampedTrimDelta(double delta, VideoTimelineTrimEdge edge, const QList<VideoTimelineRange>& ranges)
{
    if (!std::isfinite(delta) || ranges.isEmpty())
        return std::nullopt;
    double lower = -std::numeric_limits<double>::max();
    double upper = std::numeric_limits<double>::max();
    for (const VideoTimelineRange& range : ranges) {
        if (!usable(range))
            return std::nullopt;
        const double length = range.duration();
        // A range already shorter than minimumDuration is measured against its own length. The
        // bound is then 0 instead of a value that would force the range to grow.
        const double shortest = std::min(length, minimumDuration);
        if (edge == VideoTimelineTrimEdge::end) {
            lower = std::max(lower, shortest - length);
            upper = std::min(upper, (range.sourceDuration - range.sourceOut) / range.speed);
        } else {
            // The nearer of the two limits wins. With position 2, sourceIn 3 and speed 2 the start
            // can move left by 1.5 s at most, because source 0 is reached before timeline 0.
            lower = std::max({lower, -range.position, -range.sourceIn / range.speed});
            upper = std::min(upper, length - shortest);
        }
    }
    return std::max(lower, std::min(delta, upper));
}

VideoTimelineRange trimmed(const VideoTimelineRange& range, VideoTimelineTrimEdge edge, double delta)
{
    const bool trimmable = std::isfinite(delta) && std::isfinite(range.position) && std::isfinite(range.sourceIn)
        && std::isfinite(range.sourceOut) && range.sourceOut <= range.sourceDuration && range.sourceIn < range.sourceOut
        && range.sourceIn >= 0 && range.position >= 0 && std::isfinite(range.sourceDuration);
    if (!trimmable)
        return range;
    const double length = range.duration();
    const double shortest = std::min(length, minimumDuration);
    VideoTimelineRange result = range;
    if (edge == VideoTimelineTrimEdge::end) {
        // The end can grow only by the source that is left, converted to timeline time: 4 s of
        // source at speed 2 allow 2 s.
        const double applied = std::max(std::min((range.sourceDuration - range.sourceOut) / range.speed, delta),
                                        shortest - length);
        result.sourceOut += range.speed * applied;
    } else {
        const double applied = std::max(std::min(length - shortest, delta),
                                        std::max(-range.sourceIn / range.speed, -range.position));
        result.position += applied;
        result.sourceIn += range.speed * applied;
    }
    return result;
}

} // namespace VideoTimelineEditing
