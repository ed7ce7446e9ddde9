/*
 * Runs the colour filters on small uniform images and compares single pixels with values worked
 * out by hand, or with properties such as kept luminance, order of channels and monotonic output.
 * Most tests go through filtered, which wraps one pixel in an image, applies a filter and reads
 * the pixel back. Pixels are premultiplied linear colour, so expected values for partly covered
 * pixels are scaled by alpha. Two tests look at buffers instead, checking when a filter hands back
 * its input and when it may overwrite it.
 */
#include "platform/image/ColorFilters.h"

#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const PixelRect unit{0, 0, 1, 1};

// The image is a single pixel at the origin, so this suits filters whose result depends on the
// pixel's colour and not on its position.
Rgba filtered(Rgba pixel, const std::function<FrameImage(FrameImage)>& filter)
{
    return filter(FrameImage::filled(unit, pixel)).pixel(0, 0);
}

} // namespace

TEST(ColorFilters, NeutralSettingsReturnTheImageItself)
{
    const FrameImage image = FrameImage::filled({0, 0, 3, 3}, opaque(0.2f, 0.4f, 0.6f));
    // Neutral is not zero throughout: contrast and saturation are 1, highlights are 1 and shadows
    // 0, and a default matrix is the identity. For temperature, neutral means that both pairs are
    // equal.
    const FrameImage results[] = {
        ColorFilters::colorControls(image, 0, 1, 1),
        ColorFilters::exposure(image, 0),
        ColorFilters::temperatureAndTint(image, 6500, 0, 6500, 0),
        ColorFilters::highlightShadow(image, 1, 0),
        ColorFilters::sepia(image, 0),
        ColorFilters::colorMatrix(image, {}),
        ColorFilters::vignette(image, 1, 1, 1, 0),
    };
    for (const FrameImage& result : results)
        EXPECT_TRUE(result.sharesBuffer(image));
}

TEST(ColorFilters, PassesWriteInPlaceOnlyIntoTheirOwnBuffer)
{
    FrameImage shared = FrameImage::filled({0, 0, 300, 200}, opaque(0.25f, 0.25f, 0.25f));
    // This second holder keeps the buffer shared, so the filter has to write its result to a new
    // one.
    const FrameImage kept = shared;
    const FrameImage doubled = ColorFilters::exposure(shared, 1);
    EXPECT_FALSE(doubled.sharesBuffer(kept));
    EXPECT_EQ(kept.pixel(10, 10), opaque(0.25f, 0.25f, 0.25f));
    // The last pixel of the last row shows that the pass reached the far corner.
    EXPECT_EQ(doubled.pixel(299, 199), opaque(0.5f, 0.5f, 0.5f));

    FrameImage own = FrameImage::filled({0, 0, 300, 200}, opaque(0.25f, 0.25f, 0.25f));
    const Rgba* buffer = own.row(0);
    // Moving leaves the filter as sole owner of the buffer. Passing own as a copy would keep a
    // second holder alive, and the address checked below would then differ.
    const FrameImage result = ColorFilters::exposure(std::move(own), 1);
    EXPECT_EQ(result.row(0), buffer);
    EXPECT_EQ(result.pixel(150, 100), opaque(0.5f, 0.5f, 0.5f));
}

// The three settings are brightness, contrast and saturation, in that order. Results are not
// clamped: at contrast 2, 0.8 becomes (0.8 − 0.5) × 2 + 0.5 = 1.1 and 0.2 becomes −0.1.
TEST(ColorFilters, ColorControls)
{
    const Rgba colour = opaque(0.8f, 0.4f, 0.2f);
    // With saturation 0 every channel becomes this weighted sum, here about 0.471.
    const float luma = 0.2126f * 0.8f + 0.7152f * 0.4f + 0.0722f * 0.2f;
    EXPECT_PIXEL_NEAR(filtered(colour, [](FrameImage i) { return ColorFilters::colorControls(i, 0, 1, 0); }),
                      opaque(luma, luma, luma), 1e-6f);
    EXPECT_PIXEL_NEAR(filtered(colour, [](FrameImage i) { return ColorFilters::colorControls(i, 0.1, 1, 1); }),
                      opaque(0.9f, 0.5f, 0.3f), 1e-6f);
    // Contrast pivots around 0.5.
    EXPECT_PIXEL_NEAR(filtered(colour, [](FrameImage i) { return ColorFilters::colorControls(i, 0, 2, 1); }),
                      opaque(1.1f, 0.3f, -0.1f), 1e-6f);
    EXPECT_PIXEL_NEAR(filtered(opaque(0.5f, 0.5f, 0.5f), [](FrameImage i) { return ColorFilters::colorControls(i, 0, 3, 1); }),
                      opaque(0.5f, 0.5f, 0.5f), 1e-6f);
}

TEST(ColorFilters, WorkOnUnpremultipliedColourAndKeepAlpha)
{
    // Half-covered orange comes out as half-covered result of the opaque colour.
    const auto controls = [](FrameImage i) { return ColorFilters::colorControls(i, 0.1, 1.5, 0.5); };
    const Rgba opaqueResult = filtered(opaque(0.8f, 0.4f, 0.2f), controls);
    // The same orange multiplied by alpha 0.5. Brightness is an added offset, so applying it to
    // these stored values would add 0.1 where 0.05 is right.
    const Rgba halfResult = filtered({0.4f, 0.2f, 0.1f, 0.5f}, controls);
    EXPECT_PIXEL_NEAR(halfResult, (Rgba{opaqueResult.r * 0.5f, opaqueResult.g * 0.5f, opaqueResult.b * 0.5f, 0.5f}), 1e-6f);
    // Fully transparent pixels stay clear.
    EXPECT_EQ(filtered(Rgba{}, controls), Rgba{});
    // With alpha 0 there is no colour to divide out; the comparison is exact, so neither an offset
    // nor a not-a-number may appear.
    EXPECT_EQ(filtered(Rgba{}, [](FrameImage i) { return ColorFilters::highlightShadow(i, 0.2, 0.8); }), Rgba{});
}

TEST(ColorFilters, ExposureDoublesPerStop)
{
    // Two stops multiply by 2² = 4. Alpha is left out of the scaling, and 0.3 passes 1 without
    // being clipped.
    EXPECT_PIXEL_NEAR(filtered({0.1f, 0.2f, 0.3f, 0.5f}, [](FrameImage i) { return ColorFilters::exposure(i, 2); }),
                      (Rgba{0.4f, 0.8f, 1.2f, 0.5f}), 1e-6f);
    EXPECT_PIXEL_NEAR(filtered(opaque(0.4f, 0.4f, 0.4f), [](FrameImage i) { return ColorFilters::exposure(i, -1); }),
                      opaque(0.2f, 0.2f, 0.2f), 1e-6f);
}

TEST(ColorFilters, TemperatureAndTintMoveWhiteButKeepItsLuminance)
{
    struct Case {
        double target, tint;
        bool bluer;
    };
    const Case cases[] = {{7600, 0, true}, {12000, 0, true}, {4000, 0, false}, {2000, 0, false}};
    for (const Case& c : cases) {
        const Rgb gains = ColorFilters::temperatureAndTintGains(6500, 0, c.target, c.tint);
        // The gains are what white (1, 1, 1) turns into, so their luma is the luminance of white
        // after the shift.
        EXPECT_NEAR(ColorMath::luma(gains), 1, 1e-5) << c.target;
        EXPECT_EQ(gains.b > gains.r, c.bluer) << c.target;
        // Strongly warm targets such as 2000 push blue down furthest, but its gain must not reach
        // zero or turn negative.
        EXPECT_GT(gains.b, 0);
    }
    // Further from the neutral, further the shift.
    const Rgb slight = ColorFilters::temperatureAndTintGains(6500, 0, 7600, 0);
    const Rgb strong = ColorFilters::temperatureAndTintGains(6500, 0, 12000, 0);
    // The ratio of blue to red measures the shift without depending on how the gains are
    // normalised.
    EXPECT_GT(strong.b / strong.r, slight.b / slight.r);
    // Positive tint takes green away, negative adds it.
    EXPECT_LT(ColorFilters::temperatureAndTintGains(6500, 0, 6500, 50).g, 1);
    EXPECT_GT(ColorFilters::temperatureAndTintGains(6500, 0, 6500, -50).g, 1);
    // Only the difference between neutral and target counts.
    const Rgb same = ColorFilters::temperatureAndTintGains(5000, 10, 5000, 10);
    EXPECT_NEAR(same.r, 1, 1e-6);
    EXPECT_NEAR(same.g, 1, 1e-6);
    EXPECT_NEAR(same.b, 1, 1e-6);

    const Rgba grey = filtered(opaque(0.5f, 0.5f, 0.5f), [](FrameImage i) {
        return ColorFilters::temperatureAndTint(i, 6500, 0, 7600, 0);
    });
    EXPECT_GT(grey.b, grey.r);
    // Gains with luma 1 scale grey 0.5 to a colour whose luma is again 0.5.
    EXPECT_NEAR(ColorMath::luma({grey.r, grey.g, grey.b}), 0.5f, 1e-5f);
}

TEST(ColorFilters, HighlightShadowKeepsGreyBlackAndWhite)
{
    const auto apply = [](Rgba p, double highlights, double shadows) {
        return filtered(p, [=](FrameImage i) { return ColorFilters::highlightShadow(i, highlights, shadows); });
    };
    // The first element names std::pair so that the type of the list can be deduced; the other
    // braces convert to it. The pairs include shadows at both −1 and 1.
    for (const auto& [h, s] : {std::pair{0.0, 1.0}, {0.3, -1.0}, {1.0, 0.5}, {0.5, 0.0}}) {
        EXPECT_PIXEL_NEAR(apply(opaque(0, 0, 0), h, s), opaque(0, 0, 0), 1e-6f);
        EXPECT_PIXEL_NEAR(apply(opaque(1, 1, 1), h, s), opaque(1, 1, 1), 1e-5f);
        const Rgba grey = apply(opaque(0.3f, 0.3f, 0.3f), h, s);
        EXPECT_FLOAT_EQ(grey.r, grey.g);
        EXPECT_FLOAT_EQ(grey.g, grey.b);
        // Monotonic: a darker input never comes out brighter.
        float previous = -1;
        // Repeated addition of 0.05f rounds, so the loop may stop just short of 1; white has its
        // own check above.
        for (float v = 0.0f; v <= 1.0f; v += 0.05f) {
            const float out = apply(opaque(v, v, v), h, s).g;
            EXPECT_GE(out, previous - 1e-6f) << h << "," << s << " at " << v;
            previous = out;
        }
    }
    // Positive shadows lift dark tones; lower highlights pull bright tones down; hue holds.
    EXPECT_GT(apply(opaque(0.02f, 0.02f, 0.02f), 1, 0.8).g, 0.02f);
    EXPECT_LT(apply(opaque(0.6f, 0.6f, 0.6f), 0.2, 0).g, 0.6f);
    // The input channels stand at 4 : 2 : 1. Keeping both ratios at 2 means that one common gain
    // was applied to the three channels.
    const Rgba colour = apply(opaque(0.04f, 0.02f, 0.01f), 1, 1);
    EXPECT_NEAR(colour.r / colour.g, 2, 1e-4);
    EXPECT_NEAR(colour.g / colour.b, 2, 1e-4);
}

TEST(ColorFilters, SepiaKeepsLuminanceAndWarmsGrey)
{
    const Rgba full = filtered(opaque(0.4f, 0.4f, 0.4f), [](FrameImage i) { return ColorFilters::sepia(i, 1); });
    EXPECT_NEAR(ColorMath::luma({full.r, full.g, full.b}), 0.4f, 1e-6f);
    EXPECT_GT(full.r, full.g);
    EXPECT_GT(full.g, full.b);
    const Rgba half = filtered(opaque(0.4f, 0.4f, 0.4f), [](FrameImage i) { return ColorFilters::sepia(i, 0.5); });
    // The amount blends linearly between input and full effect, so 0.5 gives the mean of the two.
    EXPECT_PIXEL_NEAR(half, opaque((full.r + 0.4f) / 2, (full.g + 0.4f) / 2, (full.b + 0.4f) / 2), 1e-6f);
}

TEST(ColorFilters, ColorMatrixWithBias)
{
    // A new matrix starts as the identity, so what is not set here passes through, as green does.
    // Each row holds the weights of the input channels for one output channel.
    ColorFilters::ColorMatrix m;
    m.red[0] = 1.12f;
    m.red[1] = 0.1f;
    m.blue[2] = 0.9f;
    m.bias[0] = -0.035f;
    m.bias[2] = 0.045f;
    EXPECT_FALSE(m.isIdentity());
    const Rgba result = filtered({0.25f, 0.2f, 0.1f, 0.5f}, [&](FrameImage i) { return ColorFilters::colorMatrix(i, m); });
    // Unpremultiplied (0.5, 0.4, 0.2) -> (0.56 + 0.04 - 0.035, 0.4, 0.18 + 0.045), then premultiplied again.
    EXPECT_PIXEL_NEAR(result, (Rgba{0.565f * 0.5f, 0.2f, 0.225f * 0.5f, 0.5f}), 1e-6f);
}

TEST(ColorFilters, VignetteDarkensOutsideItsRadius)
{
    // Centre (50, 50), radius 40: unchanged within 20, full strength beyond 60.
    const FrameImage image = FrameImage::filled({0, 0, 100, 100}, opaque(0.5f, 0.5f, 0.5f));
    const FrameImage result = ColorFilters::vignette(image, 50, 50, 40, 0.6);
    EXPECT_EQ(result.pixel(50, 50), opaque(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(result.pixel(50 + 18, 50), opaque(0.5f, 0.5f, 0.5f));
    // The corner lies about 70 from the centre, beyond 60, so the full intensity applies: 0.5 × (1
    // − 0.6) = 0.2.
    EXPECT_PIXEL_NEAR(result.pixel(0, 0), opaque(0.2f, 0.2f, 0.2f), 1e-6f);
    // A distance of about 40 falls midway in the band from 20 to 60. The checks fix only the
    // bounds, not the shape of the falloff.
    const Rgba between = result.pixel(50 + 40, 50);
    EXPECT_LT(between.g, 0.5f);
    EXPECT_GT(between.g, 0.2f);
    EXPECT_FLOAT_EQ(between.r, between.b);
    // Intensity above 1 clips to black rather than going negative.
    EXPECT_EQ(ColorFilters::vignette(image, 50, 50, 40, 2).pixel(0, 0), opaque(0, 0, 0));
}
