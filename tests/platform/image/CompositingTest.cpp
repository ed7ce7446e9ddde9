/*
 * Checks how two premultiplied images are combined, by blend function or by dissolve. Known
 * colours go through blendOne as single pixels, while larger offset images show how extents are
 * joined and what happens where one image has no pixels. When one input alone decides the result,
 * as with an empty image or a dissolve at either end, the test requires that input's own buffer
 * back.
 */
#include "platform/image/Compositing.h"

#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

using Compositing::BlendFunction;

namespace {

// Both images cover the same single pixel, so this tests the blend formula without any effect of
// extents. The layer comes first, which matters for functions that are not symmetric, such as soft
// light.
Rgba blendOne(BlendFunction function, Rgba layer, Rgba background)
{
    return Compositing::composite(function, FrameImage::filled({0, 0, 1, 1}, layer), FrameImage::filled({0, 0, 1, 1}, background))
        .pixel(0, 0);
}

} // namespace

TEST(Compositing, BlendFunctionsOnKnownColours)
{
    struct Case {
        BlendFunction function;
        Rgba layer, background, expected;
    };
    const Case cases[] = {
        // Source over: a half-covered red over opaque blue.
        {BlendFunction::sourceOver, {0.5f, 0, 0, 0.5f}, opaque(0, 0, 1), {0.5f, 0, 0.5f, 1}},
        {BlendFunction::sourceOver, opaque(0.2f, 0.3f, 0.4f), opaque(1, 1, 1), opaque(0.2f, 0.3f, 0.4f)},
        // Screen: 1 - (1 - a)(1 - b).
        {BlendFunction::screen, opaque(0.5f, 0.2f, 0), opaque(0.5f, 0.5f, 0.7f), opaque(0.75f, 0.6f, 0.7f)},
        // Multiply: a layer over white is the layer, over black is black.
        {BlendFunction::multiply, opaque(0.2f, 0.5f, 0.8f), opaque(1, 1, 1), opaque(0.2f, 0.5f, 0.8f)},
        {BlendFunction::multiply, opaque(0.2f, 0.5f, 0.8f), opaque(0.5f, 0.5f, 0.5f), opaque(0.1f, 0.25f, 0.4f)},
        // Soft light: layer 0.5 keeps the background; 0.25 over 0.5 gives 0.375; 0.75 over 0.25 gives 0.375
        // (the low-backdrop branch); 0.75 over 0.64 gives 0.64 + 0.5 × (0.8 − 0.64) = 0.72.
        {BlendFunction::softLight, opaque(0.5f, 0.25f, 0.75f), opaque(0.3f, 0.5f, 0.25f), opaque(0.3f, 0.375f, 0.375f)},
        {BlendFunction::softLight, opaque(0.75f, 1, 0), opaque(0.64f, 0, 1), opaque(0.72f, 0, 1)},
    };
    // The printed number is the enumerator's value, which tells which function failed.
    for (const Case& c : cases)
        EXPECT_PIXEL_NEAR(blendOne(c.function, c.layer, c.background), c.expected, 1e-6f) << static_cast<int>(c.function);
}

TEST(Compositing, TransparentPartsFallBackToTheOtherImage)
{
    for (BlendFunction f : {BlendFunction::sourceOver, BlendFunction::screen, BlendFunction::multiply, BlendFunction::softLight}) {
        // A clear layer leaves the background; a layer over clear stays the layer.
        EXPECT_PIXEL_NEAR(blendOne(f, Rgba{}, opaque(0.3f, 0.4f, 0.5f)), opaque(0.3f, 0.4f, 0.5f), 1e-6f);
        // Besides the colour, alpha 0.5 must survive, so a clear background may not make the
        // result more opaque.
        EXPECT_PIXEL_NEAR(blendOne(f, {0.1f, 0.2f, 0.3f, 0.5f}, Rgba{}), (Rgba{0.1f, 0.2f, 0.3f, 0.5f}), 1e-6f);
    }
    // Half-covered multiply: cs(1 − αb) + cb(1 − αs) + cs·cb.
    EXPECT_PIXEL_NEAR(blendOne(BlendFunction::multiply, {0.25f, 0.25f, 0.25f, 0.5f}, opaque(0.8f, 0.8f, 0.8f)),
                      opaque(0.4f + 0.2f, 0.6f, 0.6f), 1e-6f);
}

TEST(Compositing, ResultCoversBothExtents)
{
    const FrameImage layer = FrameImage::filled({2, 2, 2, 2}, opaque(1, 0, 0));
    // The background covers 0 to 2 on both axes and the layer 2 to 3, so they overlap in pixel (2,
    // 2) alone. The joined extent is 4 × 4.
    const FrameImage background = FrameImage::filled({0, 0, 3, 3}, opaque(0, 0, 1));
    const FrameImage result = Compositing::composite(BlendFunction::sourceOver, layer, background);
    EXPECT_EQ(result.extent(), (PixelRect{0, 0, 4, 4}));
    EXPECT_EQ(result.pixel(0, 0), opaque(0, 0, 1));
    EXPECT_EQ(result.pixel(2, 2), opaque(1, 0, 0));
    // This pixel lies inside the joined extent but in neither image, so it has to be clear.
    EXPECT_EQ(result.pixel(3, 0), Rgba{});
    EXPECT_TRUE(Compositing::composite(BlendFunction::screen, FrameImage(), background).sharesBuffer(background));
    EXPECT_TRUE(Compositing::composite(BlendFunction::screen, layer, FrameImage()).sharesBuffer(layer));
}

TEST(Compositing, Dissolve)
{
    const FrameImage from = FrameImage::filled({0, 0, 2, 2}, opaque(1, 0, 0));
    // Shifted by one column, so column 0 belongs to from, column 2 to to, and column 1 to both.
    const FrameImage to = FrameImage::filled({1, 0, 2, 2}, opaque(0, 0, 1));
    EXPECT_TRUE(Compositing::dissolve(from, to, 0).sharesBuffer(from));
    EXPECT_TRUE(Compositing::dissolve(from, to, 1).sharesBuffer(to));
    const FrameImage quarter = Compositing::dissolve(from, to, 0.25);
    EXPECT_EQ(quarter.extent(), (PixelRect{0, 0, 3, 2}));
    // In the overlap the weights 0.75 and 0.25 add up to full coverage.
    EXPECT_PIXEL_NEAR(quarter.pixel(1, 1), opaque(0.75f, 0, 0.25f), 1e-6f);
    // Outside to, that image counts as clear, so alpha fades along with colour: 0.75 × 1 + 0.25 ×
    // 0 = 0.75.
    EXPECT_PIXEL_NEAR(quarter.pixel(0, 0), (Rgba{0.75f, 0, 0, 0.75f}), 1e-6f);
}
