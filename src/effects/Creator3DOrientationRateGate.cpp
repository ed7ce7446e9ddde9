/*
 * Measures from the last update let through, so refused updates do not postpone the next.
 */
#include "Creator3DOrientationRateGate.h"

#include <cmath>

bool Creator3DOrientationRateGate::allows(double time, bool final)
{
    if (!std::isfinite(time))
        return final;
    if (!final && last && time - *last < interval)
        return false;
    last = time;
    return true;
}
