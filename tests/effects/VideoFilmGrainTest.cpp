/*
 * Checks film grain drawn directly and through an effect slot. Time picks a frame number, and the
 * same frame must give the same pattern. The tests also cover the settings that fail, the limit
 * and neutrality of the offsets, and how cell size follows the frame's short edge. Mid-tone images
 * are used where clamping would hide or distort the offsets.
 */
#include "effects/VideoEffectRenderer.h"
#include "effects/VideoFilmGrain.h"
#include "model/VideoEffectError.h"

#include "support/FailureMessage.h"
#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const Geometry::Size hd{1920, 1080};
const QString grainMessage = QStringLiteral("Film grain could not render.");

// Extents are compared first, since the loop reads both buffers by the dimensions of the first
// image.
bool samePixels(const FrameImage& a, const FrameImage& b)
{
    if (a.extent() != b.extent())
        return false;
    for (int row = 0; row < a.height(); ++row)
        for (int column = 0; column < a.width(); ++column)
            if (!(a.row(row)[column] == b.row(row)[column]))
                return false;
    return true;
}

// At amount 0.5 the offset is at most 0.175, so a grey of 0.5 never reaches 0 or 1 and no grain is
// lost to clamping.
FrameImage grey()
{
    return FrameImage::filled({0, 0, 32, 16}, opaque(0.5f, 0.5f, 0.5f));
}

} // namespace

TEST(VideoFilmGrain, FrameNumberChangesTwentyFourTimesASecond)
{
    // The number is the time multiplied by 24, rounded down: 1.03 gives 24.72 and so 24, while
    // 1.05 gives 25.2 and so 25.
    EXPECT_EQ(VideoFilmGrain::frameNumber(1.02), 24);
    EXPECT_EQ(VideoFilmGrain::frameNumber(1.03), 24);
    EXPECT_EQ(VideoFilmGrain::frameNumber(1.05), 25);
    EXPECT_EQ(VideoFilmGrain::frameNumber(0), 0);
    // -0.24 must go down to -1. Cutting off the fraction would give 0 and make frame 0 last twice
    // as long.
    EXPECT_EQ(VideoFilmGrain::frameNumber(-0.01), -1);

    const FrameImage image = grey();
    const auto at = [&](double seconds) { return VideoFilmGrain::apply(image, hd, 0.5, 1, seconds); };
    EXPECT_TRUE(samePixels(at(1.02), at(1.03)));
    EXPECT_FALSE(samePixels(at(1.03), at(1.05)));
    EXPECT_TRUE(samePixels(at(1.05), at(1.05)));
}

TEST(VideoFilmGrain, TimesAndSettingsItCannotDrawFail)
{
    const FrameImage image = grey();
    constexpr double infinity = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // 1e308 is finite, but multiplied by 24 it exceeds the range of a double, so it has to fail
    // like the infinities.
    for (double seconds : {infinity, -infinity, nan, 1e308})
        EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoFilmGrain::apply(image, hd, 0.5, 1, seconds); }), grainMessage)
            << seconds;
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoFilmGrain::apply(image, hd, nan, 1, 0); }), grainMessage);
    // A grain size of zero would leave the cells without any width.
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoFilmGrain::apply(image, hd, 0.5, 0, 0); }), grainMessage);

    VideoEffectSlot slot(VideoEffectKind::filmGrain);
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoEffectRenderer::apply(slot, image, hd, infinity); }), grainMessage);
    slot.amount = 0; // inactive: nothing is drawn, so nothing fails
    EXPECT_TRUE(VideoEffectRenderer::apply(slot, image, hd, infinity).sharesBuffer(image));
}

TEST(VideoFilmGrain, MonochromeBoundedAndAlphaKeeping)
{
    // Both halves show the same colour, the right one at half alpha and therefore with halved
    // stored channels. Dividing by alpha makes the two comparable.
    const FrameImage image = makeImage({0, 0, 64, 32}, [](int x, int) {
        return x < 32 ? opaque(0.5f, 0.4f, 0.3f) : Rgba{0.25f, 0.2f, 0.15f, 0.5f};
    });
    // Allows offsets up to 0.21. The channels of 0.3 to 0.5 then stay between 0.09 and 0.71, so
    // clamping cannot make one channel's offset differ from another's.
    const double amount = 0.6;
    const FrameImage grained = VideoFilmGrain::apply(image, hd, amount, 1, 2.5);
    // An image returned without grain would satisfy every check in the loop, so at least one real
    // change is required.
    bool changed = false;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const Rgba in = image.pixel(x, y), out = grained.pixel(x, y);
            ASSERT_EQ(out.a, in.a);
            // The same offset on every unpremultiplied channel, at most amount × 0.35.
            const float offset = (out.r - in.r) / in.a;
            EXPECT_NEAR((out.g - in.g) / in.a, offset, 1e-5f);
            EXPECT_NEAR((out.b - in.b) / in.a, offset, 1e-5f);
            EXPECT_LE(std::abs(offset), amount * 0.35 + 1e-6);
            changed = changed || offset != 0;
        }
    EXPECT_TRUE(changed);

    // Results stay within 0 to 1 (premultiplied: within alpha).
    const FrameImage bright = VideoFilmGrain::apply(FrameImage::filled({0, 0, 32, 32}, opaque(0.99f, 0.01f, 1)), hd, 1, 1, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // At amount 1 the offset can reach 0.35, which would push 0.99 and 1 above the range
            // and 0.01 below it if nothing held them back.
            const Rgba p = bright.pixel(x, y);
            EXPECT_TRUE(p.r >= 0 && p.r <= 1 && p.g >= 0 && p.g <= 1 && p.b >= 0 && p.b <= 1);
        }
}

TEST(VideoFilmGrain, CellsCoverGrainSizePixelsOfA1080Edge)
{
    const FrameImage image = grey();
    // Grain size 4 at 1080: cells of 4 × 4 pixels.
    const FrameImage coarse = VideoFilmGrain::apply(image, hd, 0.5, 4, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(coarse.pixel(x, y), coarse.pixel(x / 4 * 4, y / 4 * 4)) << x << "," << y;
    // Grain size 1 at a 2160-pixel short edge: cells of 2 pixels.
    const FrameImage doubled = VideoFilmGrain::apply(image, {3840, 2160}, 0.5, 1, 0);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            EXPECT_EQ(doubled.pixel(x, y), doubled.pixel(x / 2 * 2, y / 2 * 2)) << x << "," << y;
    // Equal pixels within a cell would also hold for one flat offset. So neighbouring cells in the
    // first row are compared, and more than 10 of the 15 pairs must differ.
    int distinct = 0;
    for (int x = 2; x < 32; x += 2)
        distinct += doubled.pixel(x, 0) == doubled.pixel(x - 2, 0) ? 0 : 1;
    EXPECT_GT(distinct, 10);
}
