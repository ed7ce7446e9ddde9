#include "effects/AutoWhiteBalance.h"
#include "model/VideoEffectError.h"

#include "support/FailureMessage.h"
#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

namespace {

const QString unreadable = QStringLiteral("Choose a readable video frame for automatic white balance.");
const QString tooFew = QStringLiteral(
    "This frame has too few neutral-looking tones. Try a frame with a gray or white object, or adjust the wheels manually.");
const QString tooStrong = QStringLiteral(
    "The estimated color cast is too strong to correct reliably. Choose a neutral frame or adjust white balance manually.");
const QString neutral = QStringLiteral("This frame already looks neutral. White balance stays unchanged.");
const QString estimated = QStringLiteral(
    "Estimated from neutral-looking tones. Check skin tones; this correction stays fixed throughout the clip.");

// Strongly coloured: never neutral.
const Rgba saturatedRed = opaque(0.8f, 0.05f, 0.05f);

FrameImage uniform(int width, int height, Rgba colour)
{
    return FrameImage::filled({0, 0, width, height}, colour);
}

// A 20 × 20 frame (analysed at full size) whose first `count` pixels are `first`, the rest `rest`.
FrameImage withNeutralPixels(int count, Rgba first = opaque(0.3f, 0.3f, 0.3f), Rgba rest = saturatedRed)
{
    return makeImage({0, 0, 20, 20}, [=](int x, int y) { return y * 20 + x < count ? first : rest; });
}

QString failure(const FrameImage& image)
{
    return failureMessage<VideoEffectError>([&] { AutoWhiteBalance::analyze(image); });
}

} // namespace

TEST(AutoWhiteBalance, FramesSmallerThanEightPixelsFail)
{
    EXPECT_EQ(failure(FrameImage()), unreadable);
    EXPECT_EQ(failure(uniform(8, 7, opaque(0.2f, 0.2f, 0.2f))), unreadable);
    EXPECT_EQ(failure(uniform(7, 300, opaque(0.2f, 0.2f, 0.2f))), unreadable);

    const AutoWhiteBalanceResult smallest = AutoWhiteBalance::analyze(uniform(8, 8, opaque(0.2f, 0.2f, 0.2f)));
    EXPECT_EQ(smallest.sampleCount, 64);
}

TEST(AutoWhiteBalance, UniformGreyNeedsNoCorrection)
{
    // The analysis reads at most 64 pixels on the longer side, halves rounding up: 192 × 108 is read
    // at 64 × 36, 128 × 9 at 64 × 5 (4.5 rounds to 5), 40 × 30 at its own size.
    struct Case {
        int width, height, samples;
    };
    for (const Case c : {Case{192, 108, 64 * 36}, Case{128, 9, 64 * 5}, Case{40, 30, 1200}, Case{100, 100, 4096}}) {
        const AutoWhiteBalanceResult result = AutoWhiteBalance::analyze(uniform(c.width, c.height, opaque(0.2f, 0.2f, 0.2f)));
        EXPECT_EQ(result.correction, (VideoWhiteBalanceCorrection{1, 1, 1}));
        EXPECT_EQ(result.confidence, 1);
        EXPECT_EQ(result.sampleCount, c.samples) << c.width << " x " << c.height;
        EXPECT_EQ(result.message, neutral);
    }
}

TEST(AutoWhiteBalance, TintedGreyGetsGainsOntoItsOwnLuminance)
{
    // Mean (0.22, 0.2, 0.18): luminance 0.202808, gains L / 0.22, L / 0.2, L / 0.18. The extent's
    // origin plays no part.
    const FrameImage tinted = FrameImage::filled({-30, 12, 64, 48}, opaque(0.22f, 0.2f, 0.18f));
    const AutoWhiteBalanceResult result = AutoWhiteBalance::analyze(tinted);
    EXPECT_NEAR(result.correction.red, 0.202808 / 0.22, 1e-6);
    EXPECT_NEAR(result.correction.green, 0.202808 / 0.2, 1e-6);
    EXPECT_NEAR(result.correction.blue, 0.202808 / 0.18, 1e-6);
    EXPECT_NEAR(result.correction.red, 0.9219, 1e-4);
    EXPECT_NEAR(result.correction.blue, 1.1267, 1e-4);
    EXPECT_EQ(result.sampleCount, 64 * 48);
    EXPECT_EQ(result.confidence, 1);
    EXPECT_EQ(result.message, estimated);
}

TEST(AutoWhiteBalance, GainsWithinHalfAPercentOfOneSnapToOne)
{
    // Red r and green = blue = x give a red gain of (0.2126 r + 0.7874 x) / r; green and blue stay
    // within 0.005 of 1 and snap.
    const auto redGain = [](double gain) {
        const float r = 0.3f, x = static_cast<float>(0.3 * (gain - 0.2126) / 0.7874);
        return AutoWhiteBalance::analyze(uniform(16, 16, opaque(r, x, x)));
    };
    const AutoWhiteBalanceResult small = redGain(1.004);
    EXPECT_EQ(small.correction, (VideoWhiteBalanceCorrection{1, 1, 1}));
    EXPECT_EQ(small.message, neutral);

    const AutoWhiteBalanceResult kept = redGain(1.006);
    EXPECT_NEAR(kept.correction.red, 1.006, 1e-6);
    EXPECT_EQ(kept.correction.green, 1);
    EXPECT_EQ(kept.correction.blue, 1);
    EXPECT_EQ(kept.message, estimated);
}

TEST(AutoWhiteBalance, GainsBeyondHalfAndDoubleAreTooStrong)
{
    // Red = green = x and blue b give a blue gain of (0.9278 x + 0.0722 b) / b.
    const auto blueGain = [](double gain) {
        const float b = 0.2f, x = static_cast<float>(0.2 * (gain - 0.0722) / 0.9278);
        return uniform(16, 16, opaque(x, x, b));
    };
    EXPECT_EQ(failure(blueGain(2.01)), tooStrong);
    EXPECT_EQ(failure(blueGain(0.49)), tooStrong);
    EXPECT_NEAR(AutoWhiteBalance::analyze(blueGain(1.999)).correction.blue, 1.999, 1e-5);
    EXPECT_NEAR(AutoWhiteBalance::analyze(blueGain(0.501)).correction.blue, 0.501, 1e-5);
}

TEST(AutoWhiteBalance, NeedsThirtyTwoNeutralPixelsCoveringTwelvePercent)
{
    // 48 of 400 is exactly 12 %.
    const AutoWhiteBalanceResult enough = AutoWhiteBalance::analyze(withNeutralPixels(48));
    EXPECT_EQ(enough.sampleCount, 48);
    EXPECT_NEAR(enough.confidence, 0.12 / 0.7, 1e-12);
    EXPECT_NEAR(enough.confidence, 0.171, 1e-3);
    EXPECT_EQ(failure(withNeutralPixels(47)), tooFew);

    // In an 8 × 8 frame, 31 neutral pixels cover 48 % but are too few.
    const auto eightByEight = [](int count) {
        return makeImage({0, 0, 8, 8}, [=](int x, int y) { return y * 8 + x < count ? opaque(0.3f, 0.3f, 0.3f) : saturatedRed; });
    };
    EXPECT_EQ(failure(eightByEight(31)), tooFew);
    EXPECT_EQ(AutoWhiteBalance::analyze(eightByEight(32)).sampleCount, 32);

    // 280 of 400 neutral reaches full confidence.
    EXPECT_EQ(AutoWhiteBalance::analyze(withNeutralPixels(280)).confidence, 1);
    EXPECT_NEAR(AutoWhiteBalance::analyze(withNeutralPixels(140)).confidence, 0.5, 1e-12);
}

TEST(AutoWhiteBalance, OnlyOpaqueWeaklyColouredMidTonesCount)
{
    // Each colour fills all but 48 pixels of a 20 × 20 frame; the 48 grey ones alone are neutral.
    const Rgba excluded[] = {
        Rgba{0.15f, 0.15f, 0.15f, 0.5f},  // transparent: alpha below 0.9 (still counted in the coverage)
        Rgba{0.267f, 0.267f, 0.267f, 0.89f},
        opaque(0.01f, 0.3f, 0.3f),         // a channel near black
        opaque(0.98f, 0.9f, 0.9f),         // clipped highlight
        opaque(0.03f, 0.03f, 0.03f),       // too dark
        opaque(0.9f, 0.9f, 0.9f),          // luminance above 0.85
        opaque(0.5f, 0.3f, 0.19f),         // largest / smallest above 2.5
    };
    for (const Rgba colour : excluded) {
        const AutoWhiteBalanceResult result = AutoWhiteBalance::analyze(withNeutralPixels(48, opaque(0.3f, 0.3f, 0.3f), colour));
        EXPECT_EQ(result.sampleCount, 48) << colour.r << " " << colour.g << " " << colour.b << " " << colour.a;
        EXPECT_NEAR(result.confidence, 0.12 / 0.7, 1e-12);
    }
    // Premultiplied alpha of 0.9 counts, with the alpha divided out.
    const AutoWhiteBalanceResult faint = AutoWhiteBalance::analyze(uniform(10, 10, Rgba{0.198f, 0.18f, 0.162f, 0.9f}));
    EXPECT_EQ(faint.sampleCount, 100);
    EXPECT_NEAR(faint.correction.red, (0.2126 * 0.22 + 0.7152 * 0.2 + 0.0722 * 0.18) / 0.22, 1e-5);

    // Every candidate strongly tinted: too few neutral tones, not a cast too strong.
    EXPECT_EQ(failure(uniform(32, 32, opaque(0.6f, 0.3f, 0.2f))), tooFew);
}

TEST(AutoWhiteBalance, GreyCardUnderAWarmCastComesBackNeutral)
{
    // A scene lit warm (red × 1.15, blue × 0.8): a grey card, a white wall and a darker grey floor,
    // with strongly coloured props that the analysis leaves out.
    const auto lit = [](float r, float g, float b) { return opaque(r * 1.15f, g, b * 0.8f); };
    const Rgba card = lit(0.18f, 0.18f, 0.18f);
    const FrameImage scene = makeImage({0, 0, 160, 90}, [&](int x, int y) {
        if (y < 25)
            return lit(0.08f, 0.08f, 0.08f);              // floor
        if (x >= 60 && x < 100 && y >= 35 && y < 70)
            return card;
        if (x < 30 && y >= 30)
            return lit(0.05f, 0.1f, 0.6f);                // blue prop
        if (x >= 130 && y >= 30)
            return lit(0.7f, 0.1f, 0.05f);                // red prop
        return lit(0.6f, 0.6f, 0.6f);                     // wall
    });
    const AutoWhiteBalanceResult result = AutoWhiteBalance::analyze(scene);
    EXPECT_EQ(result.message, estimated);
    EXPECT_GT(result.correction.red, 1 / 1.15 - 0.02);
    EXPECT_LT(result.correction.red, 1);
    EXPECT_GT(result.correction.blue, 1);

    const double r = card.r * result.correction.red, g = card.g * result.correction.green, b = card.b * result.correction.blue;
    const double mean = (r + g + b) / 3;
    EXPECT_NEAR(r / mean, 1, 0.01);
    EXPECT_NEAR(g / mean, 1, 0.01);
    EXPECT_NEAR(b / mean, 1, 0.01);
    // Brightness is kept: the card's luminance hardly moves.
    EXPECT_NEAR(0.2126 * r + 0.7152 * g + 0.0722 * b, 0.2126 * card.r + 0.7152 * card.g + 0.0722 * card.b, 0.005);
}
