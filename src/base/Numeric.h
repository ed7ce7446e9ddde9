#pragma once

#include <cmath>

namespace Numeric {

// Rounds halves away from zero (2.5 -> 3, -2.5 -> -3).
inline double roundHalfAwayFromZero(double value)
{
    return std::round(value);
}

// Wraps degrees into [-180, 180); 180 wraps to -180 and a non-finite angle gives 0.
inline double wrapAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return 0;
    double r = std::fmod(degrees + 180.0, 360.0);
    if (r < 0)
        r += 360.0;
    return r - 180.0;
}

// Equal times within the model's tolerance of 1e-6 s.
inline bool timesEqual(double a, double b)
{
    return std::abs(a - b) <= 1e-6;
}

} // namespace Numeric
