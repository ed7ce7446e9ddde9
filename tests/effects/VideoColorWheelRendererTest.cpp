/*
 * Checks colour wheel grading at two levels. The kernel grades one premultiplied pixel and is used
 * for the arithmetic: contrast, tonal weights, the direction of each control, and mixing. The
 * renderer applies a grade to an image, reports settings outside their ranges, and hands back the
 * same buffer when the grade would change nothing. Expected colours are stated unpremultiplied
 * where coverage is partial, because grading happens before alpha is multiplied back in.
 */
#include "effects/VideoColorWheelKernel.h"
#include "effects/VideoColorWheelRenderer.h"
#include "effects/VideoEffectRenderer.h"
#include "model/VideoEffectError.h"

#include "platform/image/ColorMath.h"

#include "support/FailureMessage.h"
#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Goes straight to the kernel, so the grade is not put through the renderer's range checks.
Rgba graded(const VideoColorWheels& wheels, Rgba pixel)
{
    return VideoColorWheelKernel(wheels)(pixel);
}

float lumaOf(Rgba p)
{
    return ColorMath::luma({p.r, p.g, p.b});
}

} // namespace

TEST(VideoColorWheelRenderer, BlackPointHalfMapsLowValuesToZero)
{
    VideoColorWheels wheels;
    wheels.blackPoint = 0.5;
    // An inactive grade would return the image unchanged, and the pixel checks below would then
    // say nothing about the black point.
    ASSERT_TRUE(wheels.isActive());
    // The extent starts at column 0 and is four wide, so x can index the table directly.
    const FrameImage image = makeImage({0, 0, 4, 1}, [](int x, int) {
        const Rgba pixels[] = {opaque(0.06f, 0.03f, 0), opaque(0.5f, 0.06f, 1), {0.03f, 0.02f, 0.01f, 0.5f}, opaque(0.07f, 0.2f, 0.9f)};
        return pixels[x];
    });
    const FrameImage result = VideoColorWheelRenderer::apply(image, wheels);
    // A black point of 0.5 moves 0.06 to zero and stretches the rest so that 1 stays 1: 0.5
    // becomes 0.44 / 0.94, about 0.468. Channels at or below 0.06 end at 0, each on its own.
    const auto lifted = [](float v) { return (v - 0.06f) / 0.94f; };
    EXPECT_PIXEL_NEAR(result.pixel(0, 0), opaque(0, 0, 0), 0);
    EXPECT_PIXEL_NEAR(result.pixel(1, 0), opaque(lifted(0.5f), 0, 1), 1e-6f);
    EXPECT_PIXEL_NEAR(result.pixel(2, 0), (Rgba{0, 0, 0, 0.5f}), 0); // unpremultiplied 0.06, 0.04, 0.02
    EXPECT_PIXEL_NEAR(result.pixel(3, 0), opaque(lifted(0.07f), lifted(0.2f), lifted(0.9f)), 1e-6f);
}

TEST(VideoColorWheelRenderer, MixZeroOrANeutralGradeReturnsTheImageItself)
{
    const FrameImage image = FrameImage::filled({0, 0, 4, 4}, opaque(0.2f, 0.3f, 0.4f));
    VideoColorWheels extreme;
    extreme.master = {1, 0, 2, 0};
    extreme.contrast = 1.5;
    extreme.blackPoint = 1;
    extreme.whiteBalance = {2, 0.5, 2};
    // Mix 0 outweighs the strong settings above: none of the grade reaches the result, so no new
    // buffer is needed.
    extreme.mix = 0;
    EXPECT_TRUE(VideoColorWheelRenderer::apply(image, extreme).sharesBuffer(image));
    EXPECT_TRUE(VideoColorWheelRenderer::apply(image, VideoColorWheels()).sharesBuffer(image));
    // The same shortcut has to survive the route through the effect slot.
    VideoEffectSlot slot(VideoEffectKind::colorWheels);
    slot.wheels = extreme;
    EXPECT_TRUE(VideoEffectRenderer::apply(slot, image, {1920, 1080}, 0).sharesBuffer(image));
}

TEST(VideoColorWheelRenderer, ValidationMessagesPassThrough)
{
    const FrameImage image = FrameImage::filled({0, 0, 2, 2}, opaque(0.2f, 0.3f, 0.4f));
    VideoColorWheels badWheel;
    // Neither coordinate exceeds 1, but the length of (0.6, 0.8001) is just above 1, so the wheel
    // is refused for its distance from the centre.
    badWheel.highlights.x = 0.6;
    badWheel.highlights.y = 0.8001;
    VideoColorWheels badContrast;
    badContrast.contrast = 1.6;
    VideoColorWheels badGain;
    badGain.whiteBalance.blue = 0.4;
    // Each grade breaks a single setting, so the message shows which group of settings was
    // refused, and it must arrive word for word.
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoColorWheelRenderer::apply(image, badWheel); }),
              QStringLiteral("Check the color wheel settings."));
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoColorWheelRenderer::apply(image, badContrast); }),
              QStringLiteral("Check the color adjustment settings."));
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoColorWheelRenderer::apply(image, badGain); }),
              QStringLiteral("The saved white-balance correction is outside the supported range."));
}

TEST(VideoColorWheelKernel, ContrastIsABoundedSCurveOnPerceptualLuminance)
{
    // The kernel itself takes contrast 2, outside what a stored grade allows.
    VideoColorWheels wheels;
    wheels.contrast = 2;
    EXPECT_EQ(graded(wheels, opaque(0, 0, 0)), opaque(0, 0, 0));
    EXPECT_PIXEL_NEAR(graded(wheels, opaque(1, 1, 1)), opaque(1, 1, 1), 1e-6f);
    // The linear value whose perceptual luminance is 0.5, about 0.218. It is the fixed point of
    // the curve: the darker greys below must fall and the brighter ones must rise.
    const float midGrey = std::pow(0.5f, 2.2f);
    EXPECT_PIXEL_NEAR(graded(wheels, opaque(midGrey, midGrey, midGrey)), opaque(midGrey, midGrey, midGrey), 1e-6f);
    for (float v : {0.01f, 0.05f, 0.15f})
        EXPECT_LT(graded(wheels, opaque(v, v, v)).g, v) << v;
    for (float v : {0.3f, 0.5f, 0.9f})
        EXPECT_GT(graded(wheels, opaque(v, v, v)).g, v) << v;
    // Channels scale together, so hue holds; above white the excess passes through.
    const Rgba colour = graded(wheels, opaque(0.4f, 0.2f, 0.1f));
    // The input halves from channel to channel, so both ratios must still be 2 after the curve.
    EXPECT_NEAR(colour.r / colour.g, 2, 1e-5);
    EXPECT_NEAR(colour.g / colour.b, 2, 1e-5);
    EXPECT_PIXEL_NEAR(graded(wheels, opaque(1.5f, 1.5f, 1.5f)), opaque(1.5f, 1.5f, 1.5f), 1e-5f);
    // Contrast 1 is neutral and must give back the pixel exactly, with no rounding from a trip
    // through the curve.
    wheels.contrast = 1;
    EXPECT_EQ(graded(wheels, opaque(0.3f, 0.2f, 0.1f)), opaque(0.3f, 0.2f, 0.1f));
}

TEST(VideoColorWheelKernel, TonalWeightsAddUpToOne)
{
    // The same wheel in all three tonal ranges acts like the global wheel.
    const VideoColorWheel wheel{0.3, -0.2, 0.5, 1.4};
    VideoColorWheels tonal;
    tonal.shadows = tonal.midtones = tonal.highlights = wheel;
    VideoColorWheels global;
    global.master = wheel;
    // The levels run from black to near white, so the balance between shadows, midtones and
    // highlights shifts along the way. Weights with a sum below 1 at some level would make the
    // tonal grade weaker than the global one there.
    for (float v : {0.0f, 0.01f, 0.1f, 0.3f, 0.6f, 0.95f}) {
        const Rgba p = opaque(v, v * 0.8f, v * 0.5f);
        EXPECT_PIXEL_NEAR(graded(tonal, p), graded(global, p), 1e-6f) << v;
    }
    // Neutral wheels leave any pixel alone.
    VideoColorWheels neutral;
    // Includes a partly covered pixel and one with a channel above 1, neither of which may be
    // clipped or rescaled.
    for (const Rgba& p : {opaque(0.02f, 0.5f, 0.9f), Rgba{0.1f, 0.2f, 0.05f, 0.25f}, opaque(1.3f, 0.2f, 0)})
        EXPECT_PIXEL_NEAR(graded(neutral, p), p, 1e-6f);
}

TEST(VideoColorWheelKernel, EachControlMovesTheRightWay)
{
    // All channels are equal, so a difference between channels in the result can come only from
    // the control under test.
    const Rgba grey = opaque(0.2f, 0.2f, 0.2f);
    // Holds a condition and not an exact colour, since several controls are specified here only by
    // the direction they move a pixel.
    struct Case {
        const char* name;
        VideoColorWheels wheels;
        std::function<bool(Rgba)> holds;
    };
    VideoColorWheels warm, green, red, desaturated, brighter, exposed, balanced, shadowsOnly;
    warm.temperature = 0.5;
    green.tint = 0.5;
    red.master.setTint(1, 0);
    desaturated.master.saturation = 0;
    brighter.brightness = 0.5;
    // One unit of exposure doubles the value, so 0.2 becomes 0.4.
    exposed.master.exposure = 1;
    // The gains multiply channel by channel: 0.2 becomes 0.4 in red and 0.1 in blue.
    balanced.whiteBalance = {2, 1, 0.5};
    // Grey at 0.2 belongs only partly to the shadows, so it must rise but stay below the 0.4 that
    // full exposure gives.
    shadowsOnly.shadows.exposure = 1;
    const Case cases[] = {
        {"temperature", warm, [](Rgba p) { return p.r > p.g && p.g > p.b; }},
        {"tint", green, [](Rgba p) { return p.g > p.r && std::abs(p.r - p.b) < 1e-6f; }},
        {"master tint at angle 0", red, [](Rgba p) { return p.r > p.g && std::abs(p.g - p.b) < 1e-6f && std::abs(lumaOf(p) - 0.2f) < 1e-6f; }},
        {"exposure", exposed, [](Rgba p) { return std::abs(p.g - 0.4f) < 1e-6f; }},
        {"white balance", balanced, [](Rgba p) { return std::abs(p.r - 0.4f) < 1e-6f && std::abs(p.b - 0.1f) < 1e-6f; }},
        {"brightness", brighter, [](Rgba p) { return p.g > 0.2f; }},
        {"shadow exposure", shadowsOnly, [](Rgba p) { return p.g > 0.2f && p.g < 0.4f; }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.holds(graded(c.wheels, grey))) << c.name;

    // Saturation 0 gives grey of the same luma; brightness keeps black and white.
    const Rgba colour = opaque(0.6f, 0.2f, 0.1f);
    const Rgba flat = graded(desaturated, colour);
    EXPECT_NEAR(flat.r, flat.b, 1e-6f);
    EXPECT_NEAR(lumaOf(flat), lumaOf(colour), 1e-6f);
    EXPECT_PIXEL_NEAR(graded(brighter, opaque(1, 1, 1)), opaque(1, 1, 1), 1e-6f);
    EXPECT_EQ(graded(brighter, opaque(0, 0, 0)), opaque(0, 0, 0));
    // Highlights get no shadow exposure.
    EXPECT_PIXEL_NEAR(graded(shadowsOnly, opaque(0.95f, 0.95f, 0.95f)), opaque(0.95f, 0.95f, 0.95f), 1e-6f);
}

TEST(VideoColorWheelKernel, MixesWithTheSourceAndKeepsAlpha)
{
    VideoColorWheels wheels;
    wheels.master.exposure = 1;
    // The result is multiplied by alpha again afterwards: 0.25 × 0.5 gives the expected 0.125.
    wheels.mix = 0.25;
    // Unpremultiplied 0.2 -> 0.4 at full strength; a quarter of the way is 0.25.
    EXPECT_PIXEL_NEAR(graded(wheels, {0.1f, 0.1f, 0.1f, 0.5f}), (Rgba{0.125f, 0.125f, 0.125f, 0.5f}), 1e-6f);
    // With alpha 0 there is no colour to unpremultiply, and the pixel must come back as exact
    // zeros.
    EXPECT_EQ(graded(wheels, Rgba{}), Rgba{});
    // Negative results are clamped to 0 before the mix.
    VideoColorWheels dark;
    // Pulls the tint away from red on a pixel that has almost none, while two units of exposure
    // multiply by four, so red is pushed towards negative values.
    dark.master.setTint(-1, 0);
    dark.master.exposure = 2;
    const Rgba p = graded(dark, opaque(0.01f, 0.3f, 0.3f));
    EXPECT_GE(p.r, 0);
}
