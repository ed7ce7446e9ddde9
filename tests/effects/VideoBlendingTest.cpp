/*
 * Checks layer blending on small uniform images, first the colour arithmetic of the modes and then
 * how images with different extents combine. Colours are premultiplied, and the layer is passed
 * before the background it lies on.
 */
#include "effects/VideoBlending.h"

#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

namespace {

// Both images are uniform and share one extent, so a single pixel stands for the whole result.
Rgba composite(VideoBlendMode mode, Rgba layer, Rgba background)
{
    return VideoBlending::composite(mode, FrameImage::filled({0, 0, 2, 2}, layer), FrameImage::filled({0, 0, 2, 2}, background))
        .pixel(1, 1);
}

} // namespace

TEST(VideoBlending, ModesOnKnownColours)
{
    struct Case {
        VideoBlendMode mode;
        Rgba layer, background, expected;
    };
    // The half-covered normal layer adds its premultiplied colour to half the background: 0.1 +
    // 0.8 × 0.5 = 0.5 in red. Screen gives 1 − 0.5 × 0.5 = 0.75 in red.
    const Case cases[] = {
        {VideoBlendMode::normal, opaque(0.2f, 0.4f, 0.6f), opaque(1, 1, 1), opaque(0.2f, 0.4f, 0.6f)},
        {VideoBlendMode::normal, {0.1f, 0.2f, 0.3f, 0.5f}, opaque(0.8f, 0.6f, 0.4f), opaque(0.5f, 0.5f, 0.5f)},
        {VideoBlendMode::screen, opaque(0.5f, 0, 1), opaque(0.5f, 0.3f, 0.2f), opaque(0.75f, 0.3f, 1)},
        {VideoBlendMode::multiply, opaque(0.2f, 0.4f, 0.6f), opaque(1, 1, 1), opaque(0.2f, 0.4f, 0.6f)},
        {VideoBlendMode::multiply, opaque(0.5f, 0.5f, 0.5f), opaque(0.4f, 0, 1), opaque(0.2f, 0, 0.5f)},
        // Soft light: 0.5 keeps the background, 0.25 over 0.5 darkens to 0.375, 1 over 0.16 (the low
        // branch) gives ((16 × 0.16 − 12) × 0.16 + 4) × 0.16.
        {VideoBlendMode::softLight, opaque(0.5f, 0.25f, 1), opaque(0.3f, 0.5f, 0.16f), opaque(0.3f, 0.375f, 0.398336f)},
    };
    for (const Case& c : cases)
        EXPECT_PIXEL_NEAR(composite(c.mode, c.layer, c.background), c.expected, 1e-6f) << rawValue(c.mode).toStdString();
}

TEST(VideoBlending, LayersOfDifferentSizes)
{
    // The layer covers columns and rows 1 to 2 and the background 0 to 1, so they overlap only at
    // (1, 1) and their union is 3 by 3.
    const FrameImage layer = FrameImage::filled({1, 1, 2, 2}, opaque(0.5f, 0.5f, 0.5f));
    const FrameImage background = FrameImage::filled({0, 0, 2, 2}, opaque(0.5f, 1, 0));
    for (VideoBlendMode mode : allCases<VideoBlendMode>()) {
        const FrameImage result = VideoBlending::composite(mode, layer, background);
        EXPECT_EQ(result.extent(), (PixelRect{0, 0, 3, 3}));
        // Where only one image lies, it shows as it is.
        EXPECT_EQ(result.pixel(0, 0), opaque(0.5f, 1, 0));
        EXPECT_EQ(result.pixel(2, 2), opaque(0.5f, 0.5f, 0.5f));
        // Inside the union but covered by neither image, so it stays fully transparent.
        EXPECT_EQ(result.pixel(2, 0), Rgba{});
    }
}
