/*
 * Runs whole chains and single slots through the effect renderer and compares the output with
 * values worked out by hand or with the filters called directly. The images are tiny and mostly
 * uniform or ramped, so that expected pixels can be derived from the settings. Blurs are measured
 * by how far a single bright pixel spreads, and inactive effects by whether the input's buffer
 * comes back. Failing settings are caught and compared by their message text. Several tests repeat
 * at two render sizes, because radii follow the frame's short edge.
 */
#include "effects/VideoEffectRenderer.h"
#include "model/VideoEffectError.h"

#include "platform/image/ColorFilters.h"
#include "platform/image/SpatialFilters.h"
#include "platform/image/SrgbTransfer.h"

#include "support/FailureMessage.h"
#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const Geometry::Size hd{1920, 1080};
const Geometry::Size uhd{3840, 2160};

// Every pixel is equal, so a per-pixel effect can be checked at any one position.
FrameImage greyImage(float value = 0.4f)
{
    return FrameImage::filled({0, 0, 8, 8}, opaque(value, value, value));
}

VideoEffectSlot slotOf(VideoEffectKind kind, double amount, double secondary = 0, double tertiary = 0)
{
    VideoEffectSlot slot(kind);
    slot.amount = amount;
    slot.secondary = secondary;
    slot.tertiary = tertiary;
    return slot;
}

VideoVisualEffects chainOf(QList<VideoEffectSlot> list)
{
    VideoVisualEffects effects;
    effects.effectSlots = list;
    return effects;
}

// Standard deviation of alpha along x around its centre of mass.
double horizontalSpread(const FrameImage& image)
{
    // Collects the weight, the weighted x and the weighted x² over all rows. Two opaque pixels at
    // x = 1 and x = 3 give 2, 4 and 10, so the mean is 2 and the spread √(10 / 2 - 4) = 1.
    double total = 0, sx = 0, sxx = 0;
    const PixelRect e = image.extent();
    for (int y = e.y; y < e.maxY(); ++y)
        for (int x = e.x; x < e.maxX(); ++x) {
            const double w = image.pixel(x, y).a;
            total += w;
            sx += w * x;
            sxx += w * x * x;
        }
    // Needs some pixel with alpha above zero, otherwise this divides by zero.
    const double mean = sx / total;
    return std::sqrt(sxx / total - mean * mean);
}

// One opaque pixel has no spread of its own, so whatever is measured after a blur comes from the
// blur alone.
FrameImage impulse()
{
    return makeImage({0, 0, 5, 5}, [](int x, int y) { return x == 2 && y == 2 ? opaque(1, 1, 1) : Rgba{}; });
}

// A .cube text of size n whose entry at grid (r, g, b) is (b, g, r) / (n − 1): red and blue swapped.
QByteArray swappingCube(int n)
{
    // The size must be at least 2, because entries are divided by n - 1.
    QByteArray text = "LUT_3D_SIZE " + QByteArray::number(n) + "\n";
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r)
                text += QByteArray::number(double(b) / (n - 1), 'g', 9) + ' ' + QByteArray::number(double(g) / (n - 1), 'g', 9)
                    + ' ' + QByteArray::number(double(r) / (n - 1), 'g', 9) + '\n';
    return text;
}

} // namespace

TEST(VideoEffectRenderer, BlurRadiusScalesWithTheShortEdge)
{
    // The factor is the short edge divided by 1080. For 3840 × 2160 it is 2, and for 640 × 360 it
    // is a third, turning 6 into 2. A portrait frame of 1080 × 1920 keeps its radius, as its short
    // edge is still 1080.
    EXPECT_DOUBLE_EQ(VideoEffectRenderer::blurRadius(hd, 10), 10);
    EXPECT_DOUBLE_EQ(VideoEffectRenderer::blurRadius(uhd, 10), 20);
    EXPECT_DOUBLE_EQ(VideoEffectRenderer::blurRadius({1080, 1920}, 6), 6);
    EXPECT_DOUBLE_EQ(VideoEffectRenderer::blurRadius({640, 360}, 6), 2);

    // A chain with only the legacy blur: colour controls are neutral, then a blur of 10 or 20 pixels.
    VideoVisualEffects legacy;
    legacy.blur = 10;
    for (const auto& [size, sigma] : {std::pair{hd, 10.0}, {uhd, 20.0}}) {
        const FrameImage blurred = VideoEffectRenderer::apply(legacy, impulse(), size, 0);
        const int pad = SpatialFilters::gaussianPadding(sigma);
        // The blur grows the picture by its padding on all four sides, so the origin moves to -pad
        // and each side gains 2 × pad.
        EXPECT_EQ(blurred.extent(), (PixelRect{-pad, -pad, 5 + 2 * pad, 5 + 2 * pad}));
        // The output ends at the padding and is made of whole pixels, so its spread only
        // approximates sigma. Three percent leaves room for that.
        EXPECT_NEAR(horizontalSpread(blurred), sigma, sigma * 0.03);
        // The blur slot uses the same scale.
        const FrameImage slotBlurred = VideoEffectRenderer::apply(chainOf({slotOf(VideoEffectKind::blur, 10)}), impulse(), size, 0);
        EXPECT_NEAR(horizontalSpread(slotBlurred), sigma, sigma * 0.03);
    }
}

// Sharing the buffer is a stricter check than equal pixels: it also fails if the renderer copies
// the image without changing it.
TEST(VideoEffectRenderer, InactiveChainsAndSlotsReturnTheImageItself)
{
    const FrameImage image = greyImage();
    VideoVisualEffects legacyOff;
    legacyOff.legacyEnabled = false;
    // Would visibly enlarge the picture if the switch above were ignored.
    legacyOff.blur = 10;
    VideoVisualEffects switchedOff = chainOf({slotOf(VideoEffectKind::exposure, 1), VideoEffectSlot(VideoEffectKind::lut)});
    switchedOff.enabled = false;
    VideoEffectSlot bypassed = slotOf(VideoEffectKind::exposure, 2);
    bypassed.enabled = false;
    // Carries a real two-point cube, so the slot is valid and only its zero amount makes it
    // inactive.
    VideoEffectSlot unmixedLut(VideoCubeLUT::parse(swappingCube(2)));
    unmixedLut.amount = 0;

    const VideoVisualEffects chains[] = {
        VideoVisualEffects(),
        legacyOff,
        switchedOff, // passes validation even with a LUT slot that has no LUT
        chainOf({VideoEffectSlot(VideoEffectKind::whiteBalance), VideoEffectSlot(VideoEffectKind::colorControls)}),
        chainOf({slotOf(VideoEffectKind::vignette, 0, 1), unmixedLut, bypassed}),
    };
    for (const VideoVisualEffects& chain : chains)
        EXPECT_TRUE(VideoEffectRenderer::apply(chain, image, hd, 0).sharesBuffer(image));
    // These kinds are neutral at their default settings, so a freshly made slot must draw nothing.
    // This goes through the single-slot overload, not a chain.
    for (VideoEffectKind kind : {VideoEffectKind::colorControls, VideoEffectKind::colorWheels, VideoEffectKind::whiteBalance,
                                 VideoEffectKind::highlightsShadows})
        EXPECT_TRUE(VideoEffectRenderer::apply(VideoEffectSlot(kind), image, hd, 0).sharesBuffer(image));
    EXPECT_TRUE(VideoEffectRenderer::apply(bypassed, image, hd, 0).sharesBuffer(image));
}

TEST(VideoEffectRenderer, ValidationComesFirstAndStopsTheChain)
{
    const FrameImage image = greyImage();
    const QString lutMessage = QStringLiteral("Import a .cube file for this LUT, or bypass/remove its effect slot.");

    // A slot made from the kind alone has no cube. The chain and the single-slot call must both
    // report it with the same text.
    EXPECT_EQ(failureMessage<VideoEffectError>([&] {
                  VideoEffectRenderer::apply(chainOf({VideoEffectSlot(VideoEffectKind::lut)}), image, hd, 0);
              }),
              lutMessage);
    EXPECT_EQ(failureMessage<VideoEffectError>([&] {
                  VideoEffectRenderer::apply(VideoEffectSlot(VideoEffectKind::lut), image, hd, 0);
              }),
              lutMessage);

    // A disabled slot is not drawn but still validated.
    VideoEffectSlot outOfRange = slotOf(VideoEffectKind::exposure, 9);
    outOfRange.enabled = false;
    EXPECT_EQ(failureMessage<VideoEffectError>([&] {
                  VideoEffectRenderer::apply(chainOf({slotOf(VideoEffectKind::exposure, 1), outOfRange}), image, hd, 0);
              }),
              QStringLiteral("Check the exposure settings."));

    VideoVisualEffects badLegacy;
    // A bad value in the chain's own fields gives the general message instead of one naming an
    // effect.
    badLegacy.contrast = 3.5;
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { VideoEffectRenderer::apply(badLegacy, image, hd, 0); }),
              QStringLiteral("Check the video effect settings (up to 16 distinct slots per clip or track)."));

    // A failing slot stops the chain with its own message.
    EXPECT_EQ(failureMessage<VideoEffectError>([&] {
                  // The endless time is an argument and not a slot setting, so validation lets the
                  // chain through. The failure arises only when the grain is drawn, after the
                  // exposure slot.
                  VideoEffectRenderer::apply(chainOf({slotOf(VideoEffectKind::exposure, 1), VideoEffectSlot(VideoEffectKind::filmGrain)}),
                                             image, hd, std::numeric_limits<double>::infinity());
              }),
              QStringLiteral("Film grain could not render."));
}

TEST(VideoEffectRenderer, LegacyStageComesFirstThenSlotsInOrder)
{
    const FrameImage image = greyImage(0.2f);
    // One stop of exposure doubles the values, which makes the order of adding and doubling
    // visible.
    VideoVisualEffects chain = chainOf({slotOf(VideoEffectKind::exposure, 1)});
    chain.brightness = 0.1;
    // (0.2 + 0.1) × 2, not 0.2 × 2 + 0.1.
    EXPECT_PIXEL_NEAR(VideoEffectRenderer::apply(chain, image, hd, 0).pixel(3, 3), opaque(0.6f, 0.6f, 0.6f), 1e-6f);

    // The same two slots in either order: 0.2 × 2 + 0.1 = 0.5 when exposure leads, and (0.2 + 0.1)
    // × 2 = 0.6 when brightness leads. The two settings of 1 leave a grey as it is.
    const VideoVisualEffects exposureFirst = chainOf({slotOf(VideoEffectKind::exposure, 1), slotOf(VideoEffectKind::colorControls, 0.1, 1, 1)});
    const VideoVisualEffects brightnessFirst = chainOf({slotOf(VideoEffectKind::colorControls, 0.1, 1, 1), slotOf(VideoEffectKind::exposure, 1)});
    EXPECT_PIXEL_NEAR(VideoEffectRenderer::apply(exposureFirst, image, hd, 0).pixel(0, 0), opaque(0.5f, 0.5f, 0.5f), 1e-6f);
    EXPECT_PIXEL_NEAR(VideoEffectRenderer::apply(brightnessFirst, image, hd, 0).pixel(0, 0), opaque(0.6f, 0.6f, 0.6f), 1e-6f);
    // The input is never written.
    EXPECT_EQ(image.pixel(0, 0), opaque(0.2f, 0.2f, 0.2f));
}

TEST(VideoEffectRenderer, SlotParametersReachTheirFilters)
{
    // Red follows x, green follows y and blue is constant, so the pixels differ in hue and
    // brightness and a colour filter with wrong parameters shows.
    const FrameImage image = makeImage({0, 0, 6, 6}, [](int x, int y) { return opaque(0.1f * x, 0.15f * y, 0.5f); });
    struct Case {
        VideoEffectSlot slot;
        FrameImage expected;
    };
    // Each slot is paired with a direct call of its filter. Settings within a slot differ from
    // each other, so exchanged arguments would change the picture. White balance passes its two
    // values as the target, against a fixed reference of 6500 and 0.
    const Case cases[] = {
        {slotOf(VideoEffectKind::colorControls, 0.1, 1.2, 0.7), ColorFilters::colorControls(image, 0.1, 1.2, 0.7)},
        {slotOf(VideoEffectKind::exposure, -1.5), ColorFilters::exposure(image, -1.5)},
        {slotOf(VideoEffectKind::whiteBalance, 3200, 40), ColorFilters::temperatureAndTint(image, 6500, 0, 3200, 40)},
        {slotOf(VideoEffectKind::highlightsShadows, 0.4, 0.6), ColorFilters::highlightShadow(image, 0.4, 0.6)},
        {slotOf(VideoEffectKind::sepia, 0.8), ColorFilters::sepia(image, 0.8)},
        {slotOf(VideoEffectKind::sharpen, 1.5), SpatialFilters::sharpenLuminance(image, 1.5)},
    };
    for (const Case& c : cases) {
        const FrameImage result = VideoEffectRenderer::apply(c.slot, image, hd, 0);
        ASSERT_EQ(result.extent(), c.expected.extent()) << rawValue(c.slot.kind).toStdString();
        // Compared exactly: the renderer must run the same filter with the same numbers, with no
        // rounding in between.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(result.pixel(x, y), c.expected.pixel(x, y)) << rawValue(c.slot.kind).toStdString();
    }
}

TEST(VideoEffectRenderer, VignetteCentresOnTheRenderSizeAndScalesItsRadius)
{
    // Radius 1 at 1920 × 1080: centre (960, 540), radius 540, untouched within 270 pixels.
    for (const auto& [size, scale] : {std::pair{hd, 1}, {uhd, 2}}) {
        const int cx = static_cast<int>(size.width / 2), cy = static_cast<int>(size.height / 2);
        // A one-pixel-high strip that starts at the frame's centre, so a pixel's offset along it
        // is its distance from the centre.
        const FrameImage row = FrameImage::filled({cx, cy, 1000 * scale, 1}, opaque(0.5f, 0.5f, 0.5f));
        const FrameImage result = VideoEffectRenderer::apply(slotOf(VideoEffectKind::vignette, 0.6, 1), row, size, 0);
        EXPECT_EQ(result.pixel(cx, cy), opaque(0.5f, 0.5f, 0.5f));
        // The untouched zone ends at half the radius, 270 pixels at 1080. The probes at 268 and
        // 272 sit just inside and just outside it, and double along with the frame.
        EXPECT_EQ(result.pixel(cx + 268 * scale, cy), opaque(0.5f, 0.5f, 0.5f));
        EXPECT_LT(result.pixel(cx + 272 * scale, cy).r, 0.5f);
        // Far outside the radius the darkening is complete: 0.5 × (1 - 0.6) = 0.2.
        EXPECT_NEAR(result.pixel(cx + 820 * scale, cy).r, 0.2f, 1e-6f);
    }
}

TEST(VideoEffectRenderer, LutSlotMapsCubeGridPointsAndMixes)
{
    constexpr int n = 33;
    VideoEffectSlot slot(VideoCubeLUT::parse(swappingCube(n), QStringLiteral("swap")));
    // Pixels at grid points, given in linear light.
    const FrameImage image = makeImage({0, 0, n, 3}, [](int x, int y) {
        // The cube is indexed by sRGB-encoded values, so each grid value is converted to linear
        // first and lands on its grid point again when encoded. Index 16 of 32 is 0.5 encoded and
        // about 0.214 linear.
        const auto linear = [](int i) { return SrgbTransfer::toLinear(static_cast<float>(i) / (n - 1)); };
        // Three different indices per pixel keep the channels distinguishable. Pixel (5, 1) uses
        // 5, 12 and 26 for red, green and blue.
        return opaque(linear(x), linear((x + 7 * y) % n), linear((n - 1) - (x + y) % n));
    });
    const FrameImage result = VideoEffectRenderer::apply(slot, image, hd, 0);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < n; ++x) {
            const Rgba in = image.pixel(x, y);
            // On grid points interpolation has nothing to blend, so the swap of red and blue must
            // come back almost exactly.
            EXPECT_PIXEL_NEAR(result.pixel(x, y), opaque(in.b, in.g, in.r), 2e-6f) << x << "," << y;
        }

    slot.amount = 0.25;
    const FrameImage quarter = VideoEffectRenderer::apply(slot, image, hd, 0);
    const Rgba in = image.pixel(5, 1);
    // A quarter of the swapped colour is blended with three quarters of the input, on linear
    // values and not on encoded ones. Green is the same in both and stays unchanged.
    EXPECT_PIXEL_NEAR(quarter.pixel(5, 1), opaque(in.r * 0.75f + in.b * 0.25f, in.g, in.b * 0.75f + in.r * 0.25f), 2e-6f);
}
