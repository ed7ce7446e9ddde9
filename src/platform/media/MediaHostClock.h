#pragma once

#include <memory>

// The host clock that players start together on: seconds of a monotonic clock. Thread safe.
class MediaHostClock {
public:
    virtual ~MediaHostClock() = default;

    virtual double now() const = 0;

    // std::chrono::steady_clock in seconds; shared by every player that is given no other clock.
    static std::shared_ptr<MediaHostClock> system();
};
