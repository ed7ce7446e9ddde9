#include "VideoEffectRenderer.h"

#include "effects/VideoBackgroundEffects.h"
#include "effects/VideoColorWheelRenderer.h"
#include "effects/VideoCubeLUTRenderer.h"
#include "effects/VideoFilmGrain.h"
#include "model/VideoEffectError.h"

#include "platform/image/ColorFilters.h"
#include "platform/image/SpatialFilters.h"

#include <algorithm>

namespace VideoEffectRenderer {

double shortEdge(Geometry::Size size)
{
    return std::min(size.width, size.height);
}

double blurRadius(Geometry::Size size, double value)
{
    return shortEdge(size) * value / 1080;
}

FrameImage apply(const VideoVisualEffects& effects, FrameImage image, Geometry::Size size, double seconds)
{
    effects.validated(true);
    if (!effects.isActive())
        return image;
    if (effects.legacyEnabled && effects.hasLegacyAdjustments()) {
        // Neutral colour controls are an identity and are skipped inside colorControls.
        image = ColorFilters::colorControls(std::move(image), effects.brightness, effects.contrast, effects.saturation);
        if (effects.sharpness > 0)
            image = SpatialFilters::sharpenLuminance(std::move(image), effects.sharpness);
        if (effects.blur > 0)
            image = SpatialFilters::gaussianBlur(image, blurRadius(size, effects.blur));
    }
    for (const VideoEffectSlot& slot : effects.effectSlots) {
        if (slot.enabled)
            image = apply(slot, std::move(image), size, seconds);
    }
    return image;
}

FrameImage apply(const VideoEffectSlot& slot, FrameImage image, Geometry::Size size, double seconds)
{
    slot.validated(true);
    if (!slot.isActive())
        return image;
    const double a = slot.amount, s = slot.secondary, t = slot.tertiary;
    switch (slot.kind) {
    case VideoEffectKind::colorControls: return ColorFilters::colorControls(std::move(image), a, s, t);
    case VideoEffectKind::colorWheels: return VideoColorWheelRenderer::apply(std::move(image), slot.wheels);
    case VideoEffectKind::exposure: return ColorFilters::exposure(std::move(image), a);
    case VideoEffectKind::whiteBalance: return ColorFilters::temperatureAndTint(std::move(image), 6500, 0, a, s);
    case VideoEffectKind::highlightsShadows: return ColorFilters::highlightShadow(std::move(image), a, s);
    case VideoEffectKind::vignette:
        return ColorFilters::vignette(std::move(image), size.width * 0.5, size.height * 0.5, shortEdge(size) * s * 0.5, a);
    case VideoEffectKind::sepia: return ColorFilters::sepia(std::move(image), a);
    case VideoEffectKind::blur: return SpatialFilters::gaussianBlur(image, blurRadius(size, a));
    case VideoEffectKind::sharpen: return SpatialFilters::sharpenLuminance(std::move(image), a);
    case VideoEffectKind::lut:
        if (!slot.lut)
            throw VideoEffectError(QStringLiteral("This effect has no LUT. Import the .cube again."));
        return VideoCubeLUTRenderer::apply(std::move(image), *slot.lut, a);
    case VideoEffectKind::greenScreen:
        return VideoBackgroundEffects::chromaKey(std::move(image), slot.keyColor, a, s, t);
    case VideoEffectKind::personCutout: return VideoBackgroundEffects::personCutout(std::move(image), size);
    case VideoEffectKind::filmGrain: return VideoFilmGrain::apply(std::move(image), size, a, s, seconds);
    }
    return image;
}

} // namespace VideoEffectRenderer
