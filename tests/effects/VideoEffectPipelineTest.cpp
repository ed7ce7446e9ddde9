/*
 * Builds chains of colour slots and a finishing look, and checks that running them fused gives the
 * same picture as running them one stage at a time. Small builder functions make the slots and
 * chains, and one deterministic sample image feeds each test. The main test walks a table of
 * cases, comparing pass counts, pixels, buffer sharing and the two vector builds. The other two
 * tests compare the fused result with separately composed calls. Differences are judged by the
 * single worst channel, so one bad pixel is enough to fail.
 */
#include "effects/VideoEffectPipeline.h"
#include "effects/VideoEffectRenderer.h"
#include "effects/VideoLookRenderer.h"
#include "model/VideoCubeLUT.h"

#include "platform/image/Compositing.h"

#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

const Geometry::Size hd{1920, 1080};

// Wider than several pixel runs and tall enough to be split across threads, with every kind of
// alpha (clear, partial, opaque) and colours outside 0 to 1.
FrameImage sampleImage()
{
    // The extent starts at a negative x and a large y, so code that confuses buffer columns with
    // image coordinates gives a different picture.
    return makeImage({-40, 500, 330, 120}, [](int x, int y) {
        // Both run from 0 to just under 1 across the extent, whatever its origin.
        const float u = static_cast<float>(x + 40) / 330, v = static_cast<float>(y - 500) / 120;
        const float alphas[] = {1, 1, 0.5f, 0.25f, 0, 1, 0.8f};
        // Neighbours in x take consecutive alphas and each row shifts the pattern by three. At
        // (-40, 500) the sum is 1460, 1460 % 7 is 4, and the pixel is fully clear.
        const float a = alphas[((x + 3 * y) % 7 + 7) % 7];
        // Red runs from -0.05 to about 1.15 and so leaves the 0 to 1 range at both ends. Blue
        // stays between 0.05 and 0.95.
        const Rgb c{u * 1.2f - 0.05f, v, 0.5f + 0.45f * std::sin(u * 17 + v * 5)};
        // Colours are stored premultiplied, so a clear pixel has zeros in all four channels.
        return Rgba{c.r * a, c.g * a, c.b * a, a};
    });
}

VideoEffectSlot slotOf(VideoEffectKind kind, double amount, double secondary = 0, double tertiary = 0)
{
    VideoEffectSlot slot(kind);
    slot.amount = amount;
    slot.secondary = secondary;
    slot.tertiary = tertiary;
    return slot;
}

// Red, green and blue rotated and bent a little.
VideoEffectSlot lutSlot(double mix)
{
    // Must agree with the size in the header line below and with the divisor 8.0, which is n - 1.
    constexpr int n = 9;
    QByteArray text = "LUT_3D_SIZE 9\n";
    // Red has to change fastest and blue slowest, because that is the entry order of a .cube file.
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                // Each entry is (g², b, √r). Grid point (2, 4, 8), for example, is written as
                // 0.25, 1, 0.5. The curves make the table non-linear, so interpolation between
                // grid points is exercised too.
                const double rr = r / 8.0, gg = g / 8.0, bb = b / 8.0;
                text += QByteArray::number(gg * gg, 'g', 9) + ' ' + QByteArray::number(bb, 'g', 9) + ' '
                    + QByteArray::number(std::sqrt(rr), 'g', 9) + '\n';
            }
    VideoEffectSlot slot(VideoCubeLUT::parse(text, QStringLiteral("bent")));
    slot.amount = mix;
    return slot;
}

// The mix goes into the wheels' own field, not into the slot's amount as for the LUT slot.
VideoEffectSlot wheelsSlot(double mix)
{
    VideoEffectSlot slot(VideoEffectKind::colorWheels);
    slot.wheels.shadows.setTint(-0.2, 0.1);
    slot.wheels.highlights.setTint(0.15, 0);
    slot.wheels.midtones.exposure = 0.3;
    slot.wheels.master.saturation = 1.2;
    slot.wheels.contrast = 1.3;
    slot.wheels.brightness = 0.2;
    slot.wheels.blackPoint = 0.1;
    slot.wheels.mix = mix;
    return slot;
}

// Brightness and blur are fields of the chain itself and not slots. The blur lets a test break the
// run of per-pixel work before the slots begin.
VideoVisualEffects chainOf(QList<VideoEffectSlot> list, double brightness = 0, double blur = 0)
{
    VideoVisualEffects effects;
    effects.brightness = brightness;
    effects.blur = blur;
    effects.effectSlots = list;
    return effects;
}

// Every per-pixel kind of slot in one chain.
QList<VideoEffectSlot> everyColourSlot()
{
    return {slotOf(VideoEffectKind::colorControls, 0.03, 1.1, 1.15), slotOf(VideoEffectKind::exposure, 0.4),
            slotOf(VideoEffectKind::whiteBalance, 5600, 12), slotOf(VideoEffectKind::highlightsShadows, 0.7, 0.3),
            wheelsSlot(0.9), lutSlot(0.8), slotOf(VideoEffectKind::vignette, 0.6, 0.4),
            slotOf(VideoEffectKind::sepia, 0.3)};
}

// Walks both images by buffer row and column, so they must have equal sizes. Origins are not
// compared.
float largestDifference(const FrameImage& a, const FrameImage& b)
{
    float largest = 0;
    for (int row = 0; row < a.height(); ++row)
        for (int column = 0; column < a.width(); ++column) {
            const Rgba p = a.row(row)[column], q = b.row(row)[column];
            // A NaN has to be turned into infinity, because std::max would keep the old value when
            // compared with NaN and the bad pixel would go unnoticed.
            for (float d : {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a})
                largest = std::max(largest, std::isnan(d) ? INFINITY : std::abs(d));
        }
    return largest;
}

// The last field is the number of passes expected after fusing. Zero means that nothing is left to
// draw.
struct Case {
    std::string name;
    VideoVisualEffects effects;
    VideoLookSettings look{};
    int passes;
};

} // namespace

TEST(VideoEffectPipeline, FusedPassesMatchStageByStage)
{
    const FrameImage image = sampleImage();
    // Neighbouring per-pixel stages count as one pass, and settings without effect count as none.
    // With a blur the count is 3: brightness, blur, then all slots together with the look. With
    // sharpen and grain it is 5: exposure, sharpen, LUT, grain, then sepia joined with the look.
    const Case cases[] = {
        {"identity", VideoVisualEffects(), {}, 0},
        {"colour controls", chainOf({slotOf(VideoEffectKind::colorControls, -0.1, 1.4, 0.6)}), {}, 1},
        {"exposure", chainOf({slotOf(VideoEffectKind::exposure, -1.5)}), {}, 1},
        {"white balance", chainOf({slotOf(VideoEffectKind::whiteBalance, 3200, -30)}), {}, 1},
        {"highlights and shadows", chainOf({slotOf(VideoEffectKind::highlightsShadows, 0.4, 0.6)}), {}, 1},
        {"vignette", chainOf({slotOf(VideoEffectKind::vignette, 1, 0.2)}), {}, 1},
        {"sepia 1", chainOf({slotOf(VideoEffectKind::sepia, 1)}), {}, 1},
        {"sepia 0", chainOf({slotOf(VideoEffectKind::sepia, 0)}), {}, 0},
        {"wheels mix 1", chainOf({wheelsSlot(1)}), {}, 1},
        {"wheels mix 0", chainOf({wheelsSlot(0)}), {}, 0},
        {"wheels mix 0.5", chainOf({wheelsSlot(0.5)}), {}, 1},
        {"lut mix 1", chainOf({lutSlot(1)}), {}, 1},
        {"lut mix 0", chainOf({lutSlot(0)}), {}, 0},
        {"lut mix 0.4", chainOf({lutSlot(0.4)}), {}, 1},
        {"look 1", VideoVisualEffects(), {VideoLook::golden, 1, true}, 1},
        {"look 0", VideoVisualEffects(), {VideoLook::golden, 0, true}, 0},
        {"look 0.3", VideoVisualEffects(), {VideoLook::teal, 0.3, true}, 1},
        {"all together", chainOf(everyColourSlot(), 0.05), {VideoLook::golden, 0.8, true}, 1},
        {"all together, look 1", chainOf(everyColourSlot()), {VideoLook::cool, 1, true}, 1},
        {"split by a blur", chainOf(everyColourSlot(), 0.05, 3), {VideoLook::warm, 0.6, true}, 3},
        {"split by sharpen and grain",
         chainOf({slotOf(VideoEffectKind::exposure, 0.5), slotOf(VideoEffectKind::sharpen, 1.2), lutSlot(1),
                  slotOf(VideoEffectKind::filmGrain, 0.3, 2), slotOf(VideoEffectKind::sepia, 0.5)}),
         {VideoLook::mono, 0.5, true},
         5},
    };
    for (const Case& c : cases) {
        VideoEffectPipeline pipeline;
        pipeline.append(c.effects, hd, 1.5);
        // Appended after the chain, so the look works on the chain's result and can fuse with its
        // last slots.
        pipeline.append(c.look, hd);
        EXPECT_EQ(pipeline.passCount(), c.passes) << c.name;
        const FrameImage fused = pipeline.run(image);
        const FrameImage reference = pipeline.runStageByStage(image);
        // Must stop the test on a mismatch, since the pixel comparison below reads both images
        // with the first one's dimensions.
        ASSERT_EQ(fused.extent(), reference.extent()) << c.name;
        EXPECT_LE(largestDifference(fused, reference), 1e-5f) << c.name;
        // A pipeline without passes must hand back the input's own buffer, and one with passes
        // must not draw into it.
        EXPECT_EQ(fused.sharesBuffer(image), c.passes == 0) << c.name;
        // The baseline x86-64 build of every stage gives the same bits as the AVX2 one.
        const bool wide = PixelPass::wideVectors();
        // The switch is static and outlives this pipeline, so it is put back right after the run.
        // Otherwise the next case would start with the other build.
        PixelPass::setWideVectors(!wide);
        const FrameImage other = pipeline.run(image);
        PixelPass::setWideVectors(wide);
        // Exact equality is demanded here, unlike the 1e-5 allowed between fused and staged runs.
        EXPECT_EQ(largestDifference(other, fused), 0.0f) << c.name;
    }
    // The input is never written.
    EXPECT_EQ(largestDifference(image, sampleImage()), 0.0f);
}

TEST(VideoEffectPipeline, LookMixMatchesTheDissolveOfTheSeparateSteps)
{
    const FrameImage image = sampleImage();
    for (VideoLook preset : allCases<VideoLook>()) {
        if (preset == VideoLook::original)
            continue;
        // The unmixed look is built in two steps, first its effect slots and then its finishing
        // stages, each at full strength.
        const FrameImage graded = VideoLookRenderer::finishingStages(preset).runStageByStage(
            VideoEffectRenderer::apply(VideoLookRenderer::effectChain(preset), image, hd, 0));
        // The dissolve weight is the share of the untouched image, 1 - 0.65 = 0.35. A channel
        // graded to 0.8 from 0.4 ends at 0.8 × 0.65 + 0.4 × 0.35 = 0.66.
        const FrameImage expected = Compositing::dissolve(graded, image, 0.35);
        const FrameImage fused = VideoLookRenderer::apply(VideoLookSettings{preset, 0.65, true}, image, hd);
        ASSERT_EQ(fused.extent(), expected.extent());
        EXPECT_LE(largestDifference(fused, expected), 1e-5f) << rawValue(preset).toStdString();
    }
}

TEST(VideoEffectPipeline, ChainAndLookInOnePipelineEqualTheTwoCalls)
{
    const FrameImage image = sampleImage();
    const VideoVisualEffects chain = chainOf(everyColourSlot(), -0.05);
    const VideoLookSettings look{VideoLook::rose, 0.7, true};
    VideoEffectPipeline pipeline;
    pipeline.append(chain, hd, 0);
    pipeline.append(look, hd);
    // The inner call finishes the chain before the look starts, which is the order the appends
    // above must reproduce.
    const FrameImage separate = VideoLookRenderer::apply(look, VideoEffectRenderer::apply(chain, image, hd, 0), hd);
    EXPECT_LE(largestDifference(pipeline.run(image), separate), 1e-5f);
}
