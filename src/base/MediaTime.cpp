/*
 * Converts seconds to whole ticks, so 0.5 s gives 30000.
 */
#include "MediaTime.h"

#include "Numeric.h"

#include <algorithm>
#include <cmath>
#include <limits>

MediaTime MediaTime::fromSeconds(double seconds)
{
    const double ticks = Numeric::roundHalfAwayFromZero(seconds * double(timescale));
    if (!std::isfinite(ticks))
        return {};
    // Just below 2^63, because converting a double beyond the qint64 range is undefined.
    constexpr double limit = 9.2e18;
    return {qint64(std::clamp(ticks, -limit, limit))};
}
