#pragma once

#include <optional>

// Lets the live updates of a drag through at most once per 1/30 s; a final update always passes.
// Times are seconds.
struct Creator3DOrientationRateGate {
    static constexpr double interval = 1.0 / 30.0;

    std::optional<double> last;

    bool operator==(const Creator3DOrientationRateGate&) const = default;

    // Whether the update at `time` goes on. A time that is not finite passes only a final update
    // and leaves the gate as it was.
    bool allows(double time, bool final);
};
