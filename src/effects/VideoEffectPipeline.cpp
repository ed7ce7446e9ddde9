/*
 * Turns effect chains and looks into a list of steps, each either a program of per-pixel stages or
 * one function on the whole image, and then passes frames through the list. The append calls
 * validate and fix the size and time; running only reads the list. Steps run in the order they
 * were appended, so that order decides the picture. Settings are captured by value, so the effects
 * and looks needn't outlive the pipeline.
 */
#include "VideoEffectPipeline.h"

#include "effects/VideoBackgroundEffects.h"
#include "effects/VideoColorWheelRenderer.h"
#include "effects/VideoCubeLUTRenderer.h"
#include "effects/VideoEffectRenderer.h"
#include "effects/VideoFilmGrain.h"
#include "effects/VideoLookRenderer.h"
#include "model/VideoEffectError.h"

#include "platform/image/ColorFilters.h"
#include "platform/image/Compositing.h"
#include "platform/image/SpatialFilters.h"

#include <cmath>

void VideoEffectPipeline::append(const PixelPass::Program& stages)
{
    if (stages.isEmpty())
        return;
    // Stages join the last step unless it is an image stage. Exposure, sepia, blur and vignette in
    // a row make three steps: the first two fused, the blur, the vignette.
    if (m_steps.empty() || m_steps.back().image)
        m_steps.emplace_back();
    m_steps.back().pixels.append(stages);
}

void VideoEffectPipeline::append(PixelPass::StagePtr stage)
{
    PixelPass::Program single;
    single.append(std::move(stage));
    append(single);
}

void VideoEffectPipeline::appendImageStage(ImageStage stage)
{
    m_steps.push_back({{}, std::move(stage)});
}

void VideoEffectPipeline::append(const VideoVisualEffects& effects, Geometry::Size size, double seconds)
{
    // Checks the whole chain before a step is added, even when it is inactive.
    effects.validated(true);
    if (!effects.isActive())
        return;
    if (effects.legacyEnabled && effects.hasLegacyAdjustments()) {
        // Neutral colour controls give no stage.
        append(ColorFilters::colorControlsStage(effects.brightness, effects.contrast, effects.saturation));
        // At 0 no step is added, so the colour stage can fuse with the first slots.
        if (effects.sharpness > 0)
            appendImageStage([sharpness = effects.sharpness](FrameImage image) {
                return SpatialFilters::sharpenLuminance(std::move(image), sharpness);
            });
        if (effects.blur > 0)
            appendImageStage([sigma = VideoEffectRenderer::blurRadius(size, effects.blur)](FrameImage image) {
                return SpatialFilters::gaussianBlur(image, sigma);
            });
    }
    for (const VideoEffectSlot& slot : effects.effectSlots) {
        if (slot.enabled)
            append(slot, size, seconds);
    }
}

void VideoEffectPipeline::append(const VideoEffectSlot& slot, Geometry::Size size, double seconds)
{
    slot.validated(true);
    if (!slot.isActive())
        return;
    // What the three numbers mean depends on the kind; blur and sharpen read only the first.
    const double a = slot.amount, s = slot.secondary, t = slot.tertiary;
    switch (slot.kind) {
    case VideoEffectKind::colorControls: return append(ColorFilters::colorControlsStage(a, s, t));
    case VideoEffectKind::colorWheels: return append(VideoColorWheelRenderer::stage(slot.wheels));
    case VideoEffectKind::exposure: return append(ColorFilters::exposureStage(a));
    case VideoEffectKind::whiteBalance: return append(ColorFilters::temperatureAndTintStage(6500, 0, a, s));
    case VideoEffectKind::highlightsShadows: return append(ColorFilters::highlightShadowStage(a, s));
    case VideoEffectKind::vignette:
        // Centred on the frame. With a short edge of 1080 and a secondary of 0.8 the third
        // argument comes to 432.
        return append(ColorFilters::vignetteStage(size.width * 0.5, size.height * 0.5,
                                                  VideoEffectRenderer::shortEdge(size) * s * 0.5, a));
    case VideoEffectKind::sepia: return append(ColorFilters::sepiaStage(a));
    case VideoEffectKind::lut:
        if (!slot.lut)
            throw VideoEffectError(QStringLiteral("This effect has no LUT. Import the .cube again."));
        return append(VideoCubeLUTRenderer::stage(*slot.lut, a));
    case VideoEffectKind::blur:
        return appendImageStage([sigma = VideoEffectRenderer::blurRadius(size, a)](FrameImage image) {
            return SpatialFilters::gaussianBlur(image, sigma);
        });
    case VideoEffectKind::sharpen:
        return appendImageStage([a](FrameImage image) { return SpatialFilters::sharpenLuminance(std::move(image), a); });
    case VideoEffectKind::greenScreen:
        return appendImageStage([color = slot.keyColor, a, s, t](FrameImage image) {
            return VideoBackgroundEffects::chromaKey(std::move(image), color, a, s, t);
        });
    case VideoEffectKind::personCutout:
        return appendImageStage([size](FrameImage image) { return VideoBackgroundEffects::personCutout(std::move(image), size); });
    case VideoEffectKind::filmGrain:
        return appendImageStage([size, a, s, seconds](FrameImage image) {
            return VideoFilmGrain::apply(std::move(image), size, a, s, seconds);
        });
    }
}

void VideoEffectPipeline::append(const VideoLookSettings& look, Geometry::Size size)
{
    // Written as a negated range so NaN throws too, and placed before the enabled test so a
    // disabled look is also checked.
    if (!(std::isfinite(look.amount) && look.amount >= 0 && look.amount <= 1))
        throw VideoEffectError(QStringLiteral("Look intensity must be between 0 and 100%."));
    if (!look.enabled || look.preset == VideoLook::original || look.amount == 0)
        return;
    // Built apart so the whole look can be mixed with its input, and so a throw leaves this
    // pipeline unchanged.
    VideoEffectPipeline looked;
    // Time is fixed at 0, so the look's own effects get the same time on every frame.
    looked.append(VideoLookRenderer::effectChain(look.preset), size, 0);
    looked.append(VideoLookRenderer::finishingStages(look.preset));
    if (looked.isEmpty())
        return;
    // A single per-pixel step can mix inside the fused pass, where later stages still join it. At
    // intensity 0.25 the result is a quarter look and three quarters input.
    if (looked.m_steps.size() == 1 && !looked.m_steps.front().image) {
        PixelPass::Program mixed;
        mixed.appendMix(looked.m_steps.front().pixels, look.amount);
        append(mixed);
        return;
    }
    // A look that reads neighbouring pixels: the dissolve as its own pass, cropped to the input.
    appendImageStage([looked = std::move(looked), amount = look.amount](FrameImage image) {
        // The input is not moved away, since the dissolve and the crop need it afterwards.
        const FrameImage result = looked.run(image);
        if (amount < 1)
            return Compositing::dissolve(result, image, 1 - amount).cropped(image.extent());
        return result;
    });
}

FrameImage VideoEffectPipeline::run(FrameImage image) const
{
    for (const Step& step : m_steps)
        image = step.image ? step.image(std::move(image)) : step.pixels.run(std::move(image));
    return image;
}

// Differs from run only inside the per-pixel steps; image stages are called the same way.
FrameImage VideoEffectPipeline::runStageByStage(FrameImage image) const
{
    for (const Step& step : m_steps)
        image = step.image ? step.image(std::move(image)) : step.pixels.runStageByStage(std::move(image));
    return image;
}
