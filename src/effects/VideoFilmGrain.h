#pragma once

#include "base/Geometry.h"

#include "platform/image/FrameImage.h"

// Animated monochrome film grain.
namespace VideoFilmGrain {

// The grain frame for a time: floor(seconds × 24), so the grain changes 24 times a second whatever
// the project's frame rate.
double frameNumber(double seconds);

// Adds grain over the image's extent: one grain cell covers grainSize pixels of a 1080-pixel short
// edge of the render size; colours are clamped to 0 to 1 and alpha is kept. Throws VideoEffectError
// "Film grain could not render." for a time, amount or grain size it cannot draw.
FrameImage apply(FrameImage image, Geometry::Size size, double amount, double grainSize, double seconds);

} // namespace VideoFilmGrain
