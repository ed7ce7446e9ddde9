#pragma once

#include "base/MediaTime.h"

// The render planner's operations.
namespace VideoRenderer {

// Seconds as media time at timescale 60000, rounded to the nearest tick.
MediaTime time(double seconds);

} // namespace VideoRenderer
