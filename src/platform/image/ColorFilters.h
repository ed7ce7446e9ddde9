#pragma once

#include "platform/image/ColorMath.h"
#include "platform/image/FrameImage.h"
#include "platform/image/PixelPass.h"

// Per-pixel colour filters. Each works on unpremultiplied linear values and keeps alpha; results
// are not clamped (later stages and the conversions clamp). A filter given neutral settings
// returns its input image itself. Each filter also comes as a stage for a fused pass
// (PixelPass::Program), null for neutral settings; the filter is that stage run in a pass of its own.
namespace ColorFilters {

// Saturation around BT.709 luma, then brightness added, then contrast around 0.5:
// c' = ((luma + (c - luma) * saturation) + brightness - 0.5) * contrast + 0.5.
FrameImage colorControls(FrameImage image, double brightness, double contrast, double saturation);
PixelPass::StagePtr colorControlsStage(double brightness, double contrast, double saturation);

// c' = c * 2^ev.
FrameImage exposure(FrameImage image, double ev);
PixelPass::StagePtr exposureStage(double ev);

// Re-lights the image from a neutral white (temperature in kelvin, tint) to a target white: the
// per-channel gains are the ratio of the two whites' linear sRGB values on the Planckian locus
// (Kim et al. approximation), a tint moves green (positive tint takes green away, towards
// magenta), and the gains are scaled so white keeps its luminance. A target above the neutral
// temperature cools the picture.
FrameImage temperatureAndTint(FrameImage image, double neutralKelvin, double neutralTint, double targetKelvin,
                              double targetTint);
PixelPass::StagePtr temperatureAndTintStage(double neutralKelvin, double neutralTint, double targetKelvin,
                                            double targetTint);
// The per-channel gains used by temperatureAndTint.
Rgb temperatureAndTintGains(double neutralKelvin, double neutralTint, double targetKelvin, double targetTint);

// Tone shaping on perceptual luminance p = L^(1/2.2) in 0 to 1:
// p' = p + shadows * p * (1 - p)^2 + (highlights - 1) * p^2 * (1 - p), with the channels scaled
// together by L'/L so hue holds. Black and white stay fixed; highlights 1 and shadows 0 are neutral;
// the curve stays monotonic over the whole range of both settings (highlights 0 to 1, shadows -1 to 1).
FrameImage highlightShadow(FrameImage image, double highlights, double shadows);
PixelPass::StagePtr highlightShadowStage(double highlights, double shadows);

// A luminance-keeping brown tone: the colour's luma times a sepia tint whose luma is 1, mixed
// with the colour by intensity.
FrameImage sepia(FrameImage image, double intensity);
PixelPass::StagePtr sepiaStage(double intensity);

// rgba' = (dot(c, red), dot(c, green), dot(c, blue), dot(c, alpha)) + bias on unpremultiplied c.
struct ColorMatrix {
    float red[4] = {1, 0, 0, 0};
    float green[4] = {0, 1, 0, 0};
    float blue[4] = {0, 0, 1, 0};
    float alpha[4] = {0, 0, 0, 1};
    float bias[4] = {0, 0, 0, 0};

    bool isIdentity() const;
};
FrameImage colorMatrix(FrameImage image, const ColorMatrix& matrix);
PixelPass::StagePtr colorMatrixStage(const ColorMatrix& matrix);

// Darkens away from a centre (absolute image coordinates): factor
// max(0, 1 - intensity * smoothstep(radius * 0.5, radius * 1.5, distance)), so nothing changes
// within half the radius and the full darkening is reached at one and a half radii.
FrameImage vignette(FrameImage image, double centerX, double centerY, double radius, double intensity);
PixelPass::StagePtr vignetteStage(double centerX, double centerY, double radius, double intensity);

} // namespace ColorFilters
