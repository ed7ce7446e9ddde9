/*
 * Checks the chroma key mostly on single premultiplied pixels, where alpha and spill can be worked
 * out by hand, then once on a whole frame through an effect slot. The key divides a colour by its
 * brightest channel and measures its distance from the key colour; tolerance and softness turn
 * that distance into alpha, and spill lowers the key channel. Settings outside their ranges raise
 * an error with one fixed message.
 */
#include "effects/VideoBackgroundEffects.h"
#include "effects/VideoEffectRenderer.h"
#include "model/VideoEffectError.h"

#include "support/FailureMessage.h"
#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const QString settingsMessage = QStringLiteral("Check the green-screen settings.");

FrameImage onePixel(Rgba premultiplied)
{
    return FrameImage::filled({0, 0, 1, 1}, premultiplied);
}

// The defaults are a working middle setting, so a test names only what it varies. With them the
// soft edge ends at 0.35 + 0.12 = 0.47 from the key colour.
Rgba keyed(Rgba premultiplied, VideoChromaKeyColor color = VideoChromaKeyColor::green, double tolerance = 0.35,
           double softness = 0.12, double spill = 0.5)
{
    return VideoBackgroundEffects::chromaKey(onePixel(premultiplied), color, tolerance, softness, spill).pixel(0, 0);
}

} // namespace

TEST(VideoChromaKey, SettingsOutsideTheirRangesFail)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        double tolerance, softness, spill;
        bool accepted;
    };
    // Softness is accepted at both ends, 0.01 and 0.5, while tolerance and spill accept 0 and 1.
    // Negative zero counts as zero; NaN and infinity are refused.
    const Case cases[] = {
        {0.35, 0.01, 0.5, true}, {0.35, 0.5, 0.5, true},   {0, 0.12, 0, true},      {1, 0.12, 1, true},
        {-0.0, 0.12, -0.0, true}, {0.35, 0.009, 0.5, false}, {0.35, 0.51, 0.5, false}, {nan, 0.12, 0.5, false},
        {-0.01, 0.12, 0.5, false}, {1.01, 0.12, 0.5, false}, {0.35, nan, 0.5, false},  {0.35, 0.12, 1.01, false},
        {0.35, 0.12, -0.01, false}, {0.35, 0.12, infinity, false}, {infinity, 0.12, 0.5, false},
    };
    const FrameImage image = onePixel(opaque(0.2f, 0.8f, 0.2f));
    for (const Case& c : cases)
        for (VideoChromaKeyColor color : allCases<VideoChromaKeyColor>()) {
            // The helper yields a placeholder text when nothing is thrown, so accepted and refused
            // settings go through the same comparison.
            const QString message = failureMessage<VideoEffectError>(
                [&] { VideoBackgroundEffects::chromaKey(image, color, c.tolerance, c.softness, c.spill); });
            EXPECT_EQ(message, c.accepted ? QStringLiteral("<no failure>") : settingsMessage)
                << c.tolerance << " " << c.softness << " " << c.spill;
        }
}

TEST(VideoChromaKey, KeyColourBecomesTransparentAtEveryTolerance)
{
    for (double tolerance : {0.0, 0.35, 1.0}) {
        // Brightness must not matter: after the division even a level of 0.05 becomes the pure key
        // colour at distance 0.
        for (float level : {0.05f, 0.4f, 1.0f}) {
            EXPECT_EQ(keyed(opaque(0, level, 0), VideoChromaKeyColor::green, tolerance).a, 0) << tolerance << " " << level;
            EXPECT_EQ(keyed(opaque(0, 0, level), VideoChromaKeyColor::blue, tolerance).a, 0) << tolerance << " " << level;
        }
        // Premultiplied input: half-covered key colour is keyed as well.
        EXPECT_EQ(keyed(Rgba{0, 0.5f, 0, 0.5f}, VideoChromaKeyColor::green, tolerance).a, 0);
    }
    // Green is not blue's key colour.
    EXPECT_EQ(keyed(opaque(0, 1, 0), VideoChromaKeyColor::blue).a, 1);
}

TEST(VideoChromaKey, ColoursFarFromTheKeyStayAsTheyAre)
{
    // Normalised by the brightest channel, red lies about 1.33 from green; black lies exactly 1 away.
    for (const Rgba colour : {opaque(0.8f, 0.1f, 0.1f), opaque(0, 0, 0), opaque(0.5f, 0.5f, 0.5f),
                              Rgba{0.3f, 0.05f, 0.1f, 0.5f}}) {
        EXPECT_PIXEL_NEAR(keyed(colour), colour, 1e-6f);
        EXPECT_PIXEL_NEAR(keyed(colour, VideoChromaKeyColor::blue), colour, 1e-6f);
    }
    // Just beyond tolerance + softness (0.42): n = (0.32, 1, 0.32) is 0.4525 from green.
    const Rgba edge = opaque(0.32f, 1, 0.32f);
    EXPECT_EQ(keyed(edge, VideoChromaKeyColor::green, 0.3, 0.12, 0).a, 1);
    // Within the soft edge the alpha is partial.
    const float partial = keyed(opaque(0.2f, 0.9f, 0.2f), VideoChromaKeyColor::green, 0.35, 0.12, 0).a;
    EXPECT_GT(partial, 0);
    EXPECT_LT(partial, 1);
}

TEST(VideoChromaKey, DarkAndBrightPixelsOfOneHueKeyAlike)
{
    // Both pixels normalise to (0.2, 1, 0.4), about 0.447 from green, which lies in the soft edge.
    // A fully clear or opaque result would match trivially, hence the bounds on alpha below.
    const float dark = keyed(opaque(0.04f, 0.2f, 0.08f)).a;
    const float bright = keyed(opaque(0.16f, 0.8f, 0.32f)).a;
    EXPECT_NEAR(dark, bright, 1e-6f);
    EXPECT_GT(dark, 0);
    EXPECT_LT(dark, 1);
}

TEST(VideoChromaKey, SpillIsTakenOffTheKeyChannelOnly)
{
    // Green-tinged grey, 0.943 from green: opaque, and green loses 0.2 × 0.5 × (1 − smoothstep(0.35, 1.17, 0.943)).
    const Rgba greenish = opaque(0.4f, 0.6f, 0.4f);
    EXPECT_PIXEL_NEAR(keyed(greenish), opaque(0.4f, 0.581225f, 0.4f), 1e-5f);
    EXPECT_PIXEL_NEAR(keyed(greenish, VideoChromaKeyColor::green, 0.35, 0.12, 0), greenish, 0);
    // Doubling spill from 0.5 to 1 doubles the loss in green, from about 0.0188 to about 0.0376.
    EXPECT_PIXEL_NEAR(keyed(greenish, VideoChromaKeyColor::green, 0.35, 0.12, 1), opaque(0.4f, 0.56245f, 0.4f), 1e-5f);

    // A blue key reduces blue and never green.
    const Rgba bluish = opaque(0.4f, 0.45f, 0.6f);
    const Rgba blueKeyed = keyed(bluish, VideoChromaKeyColor::blue);
    EXPECT_EQ(blueKeyed.r, bluish.r);
    EXPECT_EQ(blueKeyed.g, bluish.g);
    EXPECT_LT(blueKeyed.b, bluish.b);
    EXPECT_EQ(blueKeyed.a, 1);
    // Green is the brightest channel here, yet with a blue key it must come back unchanged.
    const Rgba greenAndBlue = opaque(0.2f, 0.7f, 0.6f);
    EXPECT_EQ(keyed(greenAndBlue, VideoChromaKeyColor::blue).g, greenAndBlue.g);

    // With spill 0 only alpha changes: the unpremultiplied colour of a soft-edge pixel is kept.
    const Rgba soft = keyed(opaque(0.2f, 0.9f, 0.2f), VideoChromaKeyColor::green, 0.35, 0.12, 0);
    // Dividing by alpha undoes the premultiplication; alpha is above 0 because this pixel lies in
    // the soft edge.
    EXPECT_PIXEL_NEAR((Rgba{soft.r / soft.a, soft.g / soft.a, soft.b / soft.a, 1}), opaque(0.2f, 0.9f, 0.2f), 1e-5f);
}

TEST(VideoChromaKey, KeysAWholeFrameOverItsExtentThroughTheSlot)
{
    // A green backdrop with a red subject in the middle, at an extent away from the origin.
    const PixelRect extent{10, 20, 12, 8};
    // The callback receives frame coordinates, not offsets: columns run from 10 to 21 and the
    // subject fills 14 to 17. The backdrop is not pure green but about 0.21 away from it.
    const FrameImage frame = makeImage(extent, [](int x, int) {
        return x >= 14 && x < 18 ? opaque(0.7f, 0.2f, 0.15f) : opaque(0.1f, 0.75f, 0.12f);
    });
    VideoEffectSlot slot(VideoEffectKind::greenScreen);
    const FrameImage result = VideoEffectRenderer::apply(slot, frame, {1920, 1080}, 0);
    // The pixel reads below use frame coordinates, so they make sense only if the extent was kept.
    ASSERT_EQ(result.extent(), extent);
    EXPECT_EQ(result.pixel(10, 20).a, 0);
    // The last column and row, which shows that the far corner is processed too.
    EXPECT_EQ(result.pixel(21, 27).a, 0);
    EXPECT_PIXEL_NEAR(result.pixel(15, 24), opaque(0.7f, 0.2f, 0.15f), 1e-6f);
    EXPECT_EQ(frame.pixel(10, 20).a, 1); // the input is left alone
}
