/*
 * Pins down how a look preset is applied to a frame: validation of the amount, the cases that hand
 * the input back untouched, the settings behind each preset and the visible result. A five-column
 * sample image goes through `looked`, which applies an enabled preset at a given strength and a
 * fixed HD render size. Recipe values are compared exactly, while colours are checked mostly
 * through relations between channels, so a tone curve can be tuned without rewriting the
 * expectations. The tests share no mutable state and can run in any order.
 */
#include "effects/VideoEffectRenderer.h"
#include "effects/VideoLookRenderer.h"
#include "model/VideoEffectError.h"

#include "platform/image/ColorFilters.h"
#include "platform/image/ColorMath.h"
#include "platform/image/Compositing.h"

#include "support/FailureMessage.h"
#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const Geometry::Size hd{1920, 1080};

// Columns: black, dark grey, mid grey, light grey, an orange.
FrameImage sampleImage()
{
    // The extent starts at x = 0 and is five wide, so x runs from 0 to 4 and indexes the array
    // directly; widening the image needs more colours. Both rows are the same, which lets tests
    // sample either one.
    return makeImage({0, 0, 5, 2}, [](int x, int) {
        const Rgba pixels[] = {opaque(0, 0, 0), opaque(0.03f, 0.03f, 0.03f), opaque(0.2f, 0.2f, 0.2f),
                               opaque(0.7f, 0.7f, 0.7f), opaque(0.6f, 0.25f, 0.05f)};
        return pixels[x];
    });
}

// The look is switched on here whatever the amount. Tests of the off switch have to call `apply`
// themselves.
FrameImage looked(VideoLook preset, const FrameImage& image, double amount = 1)
{
    return VideoLookRenderer::apply(VideoLookSettings{preset, amount, true}, image, hd);
}

// The spread between the strongest and weakest channel, not divided by brightness. The orange
// gives 0.6 - 0.05 = 0.55 and a neutral grey gives 0.
float saturationOf(Rgba p)
{
    return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b});
}

} // namespace

TEST(VideoLookRenderer, AmountIsCheckedBeforeTheSwitch)
{
    // Valid settings that are disabled return the input, so running both switch positions shows
    // that a bad amount is refused even when the look would not be drawn. NaN is in the list
    // because it compares false with both bounds and would slip through a test for "below 0 or
    // above 1".
    const FrameImage image = sampleImage();
    const QString message = QStringLiteral("Look intensity must be between 0 and 100%.");
    for (double amount : {1.2, -0.1, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        for (bool enabled : {true, false})
            EXPECT_EQ(failureMessage<VideoEffectError>([&] {
                          VideoLookRenderer::apply(VideoLookSettings{VideoLook::warm, amount, enabled}, image, hd);
                      }),
                      message)
                << amount << enabled;
    // The original preset has nothing to draw either, yet an amount of 2 still fails: the range
    // check also comes before that shortcut.
    EXPECT_EQ(failureMessage<VideoEffectError>([&] {
                  VideoLookRenderer::apply(VideoLookSettings{VideoLook::original, 2, true}, image, hd);
              }),
              message);
}

TEST(VideoLookRenderer, NothingToDoReturnsTheInputItself)
{
    // Sharing the buffer is a stricter demand than equal pixels: it shows that no copy was
    // rendered at amount 0, with the look off, or for the original preset at any tested strength.
    const FrameImage image = sampleImage();
    for (VideoLook preset : allCases<VideoLook>()) {
        EXPECT_TRUE(looked(preset, image, 0).sharesBuffer(image)) << rawValue(preset).toStdString();
        EXPECT_TRUE(VideoLookRenderer::apply(VideoLookSettings{preset, 0.7, false}, image, hd).sharesBuffer(image));
    }
    for (double amount : {0.0, 0.3, 1.0})
        EXPECT_TRUE(looked(VideoLook::original, image, amount).sharesBuffer(image));
    EXPECT_TRUE(VideoLookRenderer::apply(VideoLookSettings(), image, hd).sharesBuffer(image));
}

TEST(VideoLookRenderer, PresetRecipes)
{
    // `slot` is empty for presets whose chain has no effect slot; `slotAmount` is then a
    // placeholder that is not compared.
    struct Recipe {
        VideoLook preset;
        double brightness, contrast, saturation;
        std::optional<VideoEffectKind> slot;
        double slotAmount;
    };
    const Recipe recipes[] = {
        {VideoLook::original, 0, 1, 1, std::nullopt, 0},
        {VideoLook::warm, 0, 1.06, 0.9, VideoEffectKind::sepia, 0.18},
        {VideoLook::cool, 0, 1.12, 0.85, VideoEffectKind::whiteBalance, 7600},
        {VideoLook::faded, 0.035, 0.82, 0.75, std::nullopt, 0},
        {VideoLook::mono, 0, 1.1, 0, std::nullopt, 0},
        {VideoLook::golden, 0, 1.04, 0.92, std::nullopt, 0},
        {VideoLook::teal, 0, 1.08, 0.88, std::nullopt, 0},
        {VideoLook::rose, 0, 0.94, 0.85, std::nullopt, 0},
        {VideoLook::punch, 0, 1.1, 1.12, std::nullopt, 0},
        {VideoLook::silver, 0, 1.08, 0, std::nullopt, 0},
    };
    // A preset added to the enum without a row here stops the test, so the table has to grow with
    // it.
    ASSERT_EQ(std::size(recipes), allCases<VideoLook>().size());
    for (const Recipe& r : recipes) {
        const VideoVisualEffects chain = VideoLookRenderer::effectChain(r.preset);
        SCOPED_TRACE(rawValue(r.preset).toStdString());
        EXPECT_TRUE(chain.enabled);
        EXPECT_TRUE(chain.legacyEnabled);
        // Exact comparison works because the chain is expected to carry these very literals; a
        // value computed on the way could differ in its last bit.
        EXPECT_EQ(chain.brightness, r.brightness);
        EXPECT_EQ(chain.contrast, r.contrast);
        EXPECT_EQ(chain.saturation, r.saturation);
        EXPECT_EQ(chain.blur, 0);
        EXPECT_EQ(chain.sharpness, 0);
        // This has to be an ASSERT: `first()` below must not be reached with an empty list.
        ASSERT_EQ(chain.effectSlots.size(), r.slot ? 1 : 0);
        if (r.slot) {
            const VideoEffectSlot& slot = chain.effectSlots.first();
            EXPECT_EQ(slot.kind, *r.slot);
            EXPECT_TRUE(slot.enabled);
            EXPECT_EQ(slot.amount, r.slotAmount);
            EXPECT_EQ(slot.secondary, 0);
            EXPECT_EQ(slot.tertiary, 0);
        }
    }
}

TEST(VideoLookRenderer, TheTenPresetsOnKnownColours)
{
    const FrameImage image = sampleImage();
    const auto at = [](const FrameImage& i, int x) { return i.pixel(x, 0); };
    // The other four columns are neutral, so a difference between their channels after a look
    // comes from the look itself. The orange is the one sample that can show a change in
    // saturation.
    const Rgba orange = at(image, 4);

    const FrameImage warm = looked(VideoLook::warm, image);
    EXPECT_GT(at(warm, 2).r, at(warm, 2).b);

    const FrameImage cool = looked(VideoLook::cool, image);
    EXPECT_GT(at(cool, 2).b, at(cool, 2).r);
    // Colour controls first, then the white balance from 6500 K to 7600 K.
    const FrameImage expectedCool =
        ColorFilters::temperatureAndTint(ColorFilters::colorControls(image, 0, 1.12, 0.85), 6500, 0, 7600, 0);
    for (int x = 0; x < 5; ++x)
        EXPECT_PIXEL_NEAR(at(cool, x), at(expectedCool, x), 1e-6f) << x;

    const FrameImage faded = looked(VideoLook::faded, image);
    EXPECT_GT(at(faded, 0).g, 0.1f); // lifted blacks
    // The input's distance between these two greys is 0.7 - 0.03 = 0.67, and reduced contrast has
    // to bring them closer together.
    EXPECT_LT(at(faded, 3).g - at(faded, 1).g, 0.7f - 0.03f); // less contrast
    EXPECT_LT(saturationOf(at(faded, 4)), saturationOf(orange));

    for (VideoLook grey : {VideoLook::mono, VideoLook::silver}) {
        // Both recipes have saturation 0, so all three channels must meet, even for the orange
        // column; the tolerance leaves room for float rounding.
        const FrameImage result = looked(grey, image);
        for (int x = 0; x < 5; ++x) {
            EXPECT_NEAR(at(result, x).r, at(result, x).g, 1e-6f) << rawValue(grey).toStdString();
            EXPECT_NEAR(at(result, x).g, at(result, x).b, 1e-6f) << rawValue(grey).toStdString();
        }
    }
    // Only silver passes the tone curve.
    EXPECT_NE(at(looked(VideoLook::mono, image), 2), at(looked(VideoLook::silver, image), 2));
    // Running mono's chain alone gives exactly the same pixel, which shows that the look adds no
    // further step after its chain.
    EXPECT_EQ(at(looked(VideoLook::mono, image), 2), at(VideoEffectRenderer::apply(VideoLookRenderer::effectChain(VideoLook::mono), image, hd, 0), 2));

    const FrameImage golden = looked(VideoLook::golden, image);
    EXPECT_GT(at(golden, 2).r, at(golden, 2).g);
    EXPECT_GT(at(golden, 2).g, at(golden, 2).b);

    // Teal & amber: cool shadows, warm highlights.
    const FrameImage teal = looked(VideoLook::teal, image);
    EXPECT_GT(at(teal, 1).b, at(teal, 1).r);
    EXPECT_GT(at(teal, 3).r, at(teal, 3).b);

    const FrameImage rose = looked(VideoLook::rose, image);
    EXPECT_GT(at(rose, 3).r, at(rose, 3).g);
    EXPECT_GT(at(rose, 3).b, at(rose, 3).g);

    const FrameImage punch = looked(VideoLook::punch, image);
    EXPECT_GT(saturationOf(at(punch, 4)), saturationOf(orange));

    // Every preset but the original changes the picture and keeps alpha and the extent.
    for (VideoLook preset : allCases<VideoLook>()) {
        const FrameImage result = looked(preset, image);
        EXPECT_EQ(result.extent(), image.extent());
        // The samples are opaque, so alpha must come back as exactly 1.
        EXPECT_EQ(at(result, 4).a, 1);
        if (preset != VideoLook::original) {
            EXPECT_NE(at(result, 3), at(image, 3)) << rawValue(preset).toStdString();
        }
    }
}

TEST(VideoLookRenderer, PartialAmountIsAnEvenDissolveCroppedToTheInput)
{
    const FrameImage image = sampleImage();
    const FrameImage full = looked(VideoLook::faded, image);
    const FrameImage half = looked(VideoLook::faded, image, 0.5);
    EXPECT_EQ(half.extent(), image.extent());
    for (int x = 0; x < 5; ++x) {
        // At 0.5 the result is the mean of input and full look. If a channel were 0.2 before and
        // 0.3 in the full look, the half look must give 0.25. Alpha is written as 1 because both
        // sides are opaque.
        const Rgba f = full.pixel(x, 1), i = image.pixel(x, 1);
        EXPECT_PIXEL_NEAR(half.pixel(x, 1), (Rgba{(f.r + i.r) / 2, (f.g + i.g) / 2, (f.b + i.b) / 2, 1}), 1e-6f) << x;
    }
    // A look over a frame that the chain would grow is still cropped to the input.
    const FrameImage offset = image.translated(10, 20);
    // The shifted frame also shows that the crop follows the input's own origin, here (10, 20),
    // and not (0, 0).
    EXPECT_EQ(looked(VideoLook::teal, offset, 0.3).extent(), offset.extent());
}
