#pragma once

#include <optional>

// Coalesces seek requests: one target being sought and the newest one asked for meanwhile.
struct VideoSeekQueue {
    std::optional<double> active;
    std::optional<double> pending;

    bool operator==(const VideoSeekQueue&) const = default;

    // The time to seek to now, when no seek is active; otherwise it becomes the pending target.
    // A time that is not finite changes nothing.
    std::optional<double> request(double time);
    // The active seek ended: the pending target to seek to next, unless there is none or it is
    // the target just reached, in which case the queue becomes idle.
    std::optional<double> complete();
    void reset();
};
