/*
 * Splits a title preview into the input its raster is drawn from and the numbers that place that
 * raster. The input fixes the layout at the middle of the preview; bounds then adds the real
 * position and the animation's offset, and center a live drag. The functions keep no state:
 * frameSize, center and fontScale work on a rectangle the caller passes in.
 */
#include "viewer/PreviewTitleGeometry.h"

#include "model/CaptionAnimation.h"

#include <algorithm>
#include <cmath>

Geometry::Size PreviewTitleRenderInput::pixelSize() const
{
    return {std::ceil(size.width * scale), std::ceil(size.height * scale)};
}

PreviewTitleRenderInput PreviewTitleRenderInput::make(const VideoTitle& item, const QString& text, double seconds,
                                                      const std::optional<VideoVisualEffects>& effects,
                                                      const VideoTextLayout& layout, Geometry::Size size,
                                                      double scale, bool rendersContent)
{
    VideoTitle shown = item;
    shown.text = text;
    // The layout arrives as its own argument; stored ones left in the item would take part in the
    // input's comparison.
    shown.layouts.clear();
    const CaptionPresentation presented = CaptionAnimation::presentation(shown, seconds);
    PreviewTitleRenderInput input;
    input.rendersContent = rendersContent;
    if (presented.highlight)
        input.highlight = int(*presented.highlight);
    input.effects = effects;
    input.item = presented.title;
    input.layout = {0.5, 0.5, layout.width, 0};
    input.size = size;
    input.scale = scale;
    return input;
}

namespace PreviewTitleGeometry {

CaptionPresentation presentation(const VideoTitle& item, double seconds,
                                 const std::optional<CreatorMotionPose>& recordingPose)
{
    if (!recordingPose)
        return CaptionAnimation::presentation(item, seconds);
    VideoTitle still = item;
    // The recording pose replaces the title's own movement, so the path must go first or both
    // would add up.
    still.motionPath.reset();
    still.motionEnabled = false;
    CaptionPresentation presented = CaptionAnimation::presentation(still, seconds);
    presented.x += recordingPose->x;
    presented.y += recordingPose->y;
    presented.scale *= recordingPose->scale;
    presented.rotation += recordingPose->rotation;
    return presented;
}

Geometry::Rect bounds(const std::optional<Geometry::Rect>& measured, Geometry::Size size,
                      const VideoTextLayout& layout, const VideoTextLayout& rasterLayout,
                      const CaptionPresentation& presentation)
{
    Geometry::Rect rect = measured.value_or(
        Geometry::Rect{{0.1 * size.width, 0.5 * size.height}, {0.8 * size.width, 30}});
    // Only the shift since the raster was measured counts: layout x 0.6 against 0.5 on a
    // 1000-point preview moves it 100 points right.
    rect.origin.x += size.width * (layout.x - rasterLayout.x + presentation.x);
    rect.origin.y += size.height * (layout.y - rasterLayout.y + presentation.y);
    return rect;
}

Geometry::Point center(const Geometry::Rect& bounds, Geometry::Size translation)
{
    return {bounds.midX() + translation.width, bounds.midY() + translation.height};
}

Geometry::Size frameSize(const Geometry::Rect& bounds, double scale)
{
    return {std::max(bounds.size.width * scale, 15.0), std::max(bounds.size.height * scale, 15.0)};
}

double fontScale(Geometry::Size delta, const Geometry::Rect& bounds, double fontSize)
{
    const double wb = std::max(bounds.size.width, 15.0);
    const double hb = std::max(bounds.size.height, 15.0);
    // Projects the drag onto the box's diagonal, doubled because a centred box grows on both
    // sides. For 200 × 100 and a drag of (20, 10): 1 + 2 × 5000 / 50000 = 1.2.
    const double s = 1 + 2 * (delta.width * wb + delta.height * hb) / (wb * wb + hb * hb);
    const double s0 = std::max(fontSize, 1.0);
    // At font size 60 the factor stays within 0.2 and 4.
    return std::clamp(s, 12 / s0, 240 / s0);
}

double editorPointSize(double fontSize, Geometry::Size size)
{
    return std::max(fontSize * std::min(size.width, size.height) / 1080, 10.0);
}

} // namespace PreviewTitleGeometry
