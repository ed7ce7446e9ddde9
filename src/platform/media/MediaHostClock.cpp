/*
 * Reads std::chrono::steady_clock as a double count of seconds, through one stateless clock object
 * made at the first request and shared by its callers.
 */
#include "MediaHostClock.h"

#include <chrono>

namespace {

class SteadyHostClock final : public MediaHostClock {
public:
    double now() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

} // namespace

std::shared_ptr<MediaHostClock> MediaHostClock::system()
{
    static const std::shared_ptr<MediaHostClock> clock = std::make_shared<SteadyHostClock>();
    return clock;
}
