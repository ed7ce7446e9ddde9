/*
 * Turns a look preset into drawing steps and runs them on a frame. effectChain gives the basic
 * colour values and an optional slot, and finishingStages gives the tone curve and colour matrix
 * meant to follow that chain. apply hands the look settings to a VideoEffectPipeline and returns
 * what it draws.
 */
#include "VideoLookRenderer.h"

#include "effects/VideoEffectPipeline.h"

#include "platform/image/ColorFilters.h"
#include "platform/image/ToneCurve.h"

namespace VideoLookRenderer {

namespace {

// The curves are built on first use and then shared, so the returned reference stays valid. They
// differ only at black, which rose lifts to 0.035 instead of 0.015. Every preset but rose gets the
// standard curve, so hasToneCurve has to be asked first.
const ToneCurve& filmCurve(VideoLook preset)
{
    static const ToneCurve standard({{0, 0.015}, {0.25, 0.21}, {0.5, 0.51}, {0.75, 0.8}, {1, 0.97}});
    static const ToneCurve rose({{0, 0.035}, {0.25, 0.21}, {0.5, 0.51}, {0.75, 0.8}, {1, 0.97}});
    return preset == VideoLook::rose ? rose : standard;
}

bool hasToneCurve(VideoLook preset)
{
    return preset == VideoLook::golden || preset == VideoLook::teal || preset == VideoLook::rose
        || preset == VideoLook::silver;
}

// Each case changes entries of a default matrix. Silver has a curve but no matrix, so it lands in
// the default case with the presets that have neither.
std::optional<ColorFilters::ColorMatrix> colorMatrix(VideoLook preset)
{
    ColorFilters::ColorMatrix m;
    switch (preset) {
    case VideoLook::golden:
        m.red[0] = 1.04f;
        m.blue[2] = 0.92f;
        m.bias[0] = 0.012f;
        m.bias[1] = 0.006f;
        return m;
    case VideoLook::teal:
        m.red[0] = 1.12f;
        m.green[1] = 0.99f;
        m.blue[2] = 0.9f;
        m.bias[0] = -0.035f;
        m.bias[1] = 0.006f;
        m.bias[2] = 0.045f;
        return m;
    case VideoLook::rose:
        m.red[0] = 1.025f;
        m.green[1] = 0.985f;
        m.bias[0] = 0.015f;
        m.bias[2] = 0.008f;
        return m;
    default: return std::nullopt;
    }
}

} // namespace

VideoVisualEffects effectChain(VideoLook preset)
{
    struct Recipe {
        double brightness, contrast, saturation;
    };
    // These neutral values stay in place for the original preset.
    Recipe recipe{0, 1, 1};
    QList<VideoEffectSlot> recipeSlots;
    switch (preset) {
    case VideoLook::original: break;
    case VideoLook::warm: {
        recipe = {0, 1.06, 0.9};
        // A new slot of these kinds has 0 in every number that is not set here.
        VideoEffectSlot sepia(VideoEffectKind::sepia);
        sepia.amount = 0.18;
        recipeSlots.append(sepia);
        break;
    }
    case VideoLook::cool: {
        recipe = {0, 1.12, 0.85};
        VideoEffectSlot whiteBalance(VideoEffectKind::whiteBalance);
        whiteBalance.amount = 7600;
        whiteBalance.secondary = 0;
        recipeSlots.append(whiteBalance);
        break;
    }
    case VideoLook::faded: recipe = {0.035, 0.82, 0.75}; break;
    case VideoLook::mono: recipe = {0, 1.1, 0}; break;
    case VideoLook::golden: recipe = {0, 1.04, 0.92}; break;
    case VideoLook::teal: recipe = {0, 1.08, 0.88}; break;
    case VideoLook::rose: recipe = {0, 0.94, 0.85}; break;
    case VideoLook::punch: recipe = {0, 1.1, 1.12}; break;
    case VideoLook::silver: recipe = {0, 1.08, 0}; break;
    }
    return VideoVisualEffects(true, recipe.brightness, recipe.contrast, recipe.saturation, 0, 0, recipeSlots);
}

PixelPass::Program finishingStages(VideoLook preset)
{
    PixelPass::Program stages;
    // The curve goes in before the matrix, so the matrix's bias is added to tones that are already
    // curved; swapping them would change the colours. A preset with neither gives an empty
    // program.
    if (hasToneCurve(preset))
        stages.append(filmCurve(preset).stage());
    if (const auto matrix = colorMatrix(preset))
        stages.append(ColorFilters::colorMatrixStage(*matrix));
    return stages;
}

FrameImage apply(const VideoLookSettings& look, FrameImage image, Geometry::Size size)
{
    VideoEffectPipeline pipeline;
    pipeline.append(look, size);
    return pipeline.run(std::move(image));
}

} // namespace VideoLookRenderer
