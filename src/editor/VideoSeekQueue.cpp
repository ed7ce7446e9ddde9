/*
 * Keeps one seek in flight and only the newest waiting target, so in-between requests are dropped.
 */
#include "VideoSeekQueue.h"

#include <cmath>

std::optional<double> VideoSeekQueue::request(double time)
{
    if (!std::isfinite(time))
        return std::nullopt;
    if (!active) {
        active = time;
        return time;
    }
    pending = time;
    return std::nullopt;
}

std::optional<double> VideoSeekQueue::complete()
{
    const std::optional<double> next = pending;
    pending.reset();
    // Active 2, requests 3 then 2: pending equals active, so the queue goes idle.
    if (!next || next == active) {
        active.reset();
        return std::nullopt;
    }
    active = next;
    return next;
}

void VideoSeekQueue::reset()
{
    active.reset();
    pending.reset();
}
