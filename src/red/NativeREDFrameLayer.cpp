/*
 * Maps a timeline time to clip time and fetches that frame from the shared source.
 */
#include "NativeREDFrameLayer.h"

#include "model/ClipTiming.h"

#include <cmath>

double NativeREDFrameLayer::sourceTime(double timelineTime) const
{
    // Equal infinities subtract to not-a-number; using timelineStart then shows sourceStart.
    const double time = std::isnan(timelineTime - timelineStart) ? timelineStart : timelineTime;
    return ClipTiming::sourceTime(sourceStart, timelineStart, speed, time);
}

REDFrame NativeREDFrameLayer::image(double timelineTime) const
{
    return source->frame(sourceTime(timelineTime), raw, divisor);
}
