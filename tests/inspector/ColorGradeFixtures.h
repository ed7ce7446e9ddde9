/*
 * Builds a wheel for tests; omitted exposure and saturation take their neutral values.
 */
#pragma once

#include "model/VideoColorWheel.h"

inline VideoColorWheel wheel(double x, double y, double exposure = 0, double saturation = 1)
{
    VideoColorWheel w;
    w.x = x;
    w.y = y;
    w.exposure = exposure;
    w.saturation = saturation;
    return w;
}
