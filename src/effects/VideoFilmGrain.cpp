/*
 * Adds the same offset to the red, green and blue of every pixel in a grain cell. The time becomes
 * a frame number that shifts the hash input, and the cell comes from the pixel position scaled by
 * the render size. The noise has no random state, so equal inputs give equal grain.
 */
#include "VideoFilmGrain.h"

#include "model/VideoEffectError.h"

#include "platform/image/ColorMath.h"
#include "platform/image/PixelPass.h"

#include <algorithm>
#include <cmath>

namespace VideoFilmGrain {

namespace {

double fract(double v)
{
    return v - std::floor(v);
}

// The two hash noises of one grain cell, each in 0 to 1.
double cellNoise(double px, double py, double frame)
{
    const double a = fract(std::sin((px + frame * 17) * 12.9898 + (py + frame * 31) * 78.233) * 43758.5453);
    const double b = fract(std::sin((px + frame * 11 + 29) * 39.3468 + (py + frame * 7) * 11.135) * 24634.6345);
    // The sum of two values from 0 to 1 is centred on 0 here, so the grain darkens as well as
    // brightens.
    return a + b - 1;
}

} // namespace

double frameNumber(double seconds)
{
    return std::floor(seconds * 24);
}

FrameImage apply(FrameImage image, Geometry::Size size, double amount, double grainSize, double seconds)
{
    const double frame = frameNumber(seconds);
    // The negated comparison also rejects a NaN grain size, which a plain test for 0 or less would
    // let through.
    if (!std::isfinite(frame) || !std::isfinite(amount) || !(grainSize > 0) || !std::isfinite(grainSize))
        throw VideoEffectError(QStringLiteral("Film grain could not render."));
    const double shortEdge = std::min(size.width, size.height);
    // A short edge of 2160 with grain size 1 gives 0.5, so a cell spans two pixels.
    const double cellScale = 1080 / std::max(shortEdge, 1.0) / grainSize;
    if (!std::isfinite(cellScale))
        throw VideoEffectError(QStringLiteral("Film grain could not render."));
    const float strength = static_cast<float>(amount * 0.35);

    return PixelPass::mapRows(std::move(image), [=](const Rgba* in, Rgba* out, int width, int x0, int y) {
        const double cellY = std::floor((y + 0.5) * cellScale);
        // Cells span several pixels; the noise is worked out once per cell along the row.
        double lastCell = std::nan("");
        float offset = 0;
        for (int column = 0; column < width; ++column) {
            const double cellX = std::floor((x0 + column + 0.5) * cellScale);
            // NaN differs from every number, so the first pixel of a row computes its noise.
            if (cellX != lastCell) {
                offset = static_cast<float>(cellNoise(cellX, cellY, frame)) * strength;
                lastCell = cellX;
            }
            const Rgba p = in[column];
            // Colours are divided by alpha before the offset and multiplied by it afterwards; the
            // lower limit avoids dividing by zero at transparent pixels.
            const float inverse = 1 / std::max(p.a, 0.00001f);
            const auto grained = [&](float c) { return ColorMath::clamp01(c * inverse + offset) * p.a; };
            out[column] = Rgba{grained(p.r), grained(p.g), grained(p.b), p.a};
        }
    });
}

} // namespace VideoFilmGrain
