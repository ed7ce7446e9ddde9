/*
 * Separates what a graphic's raster is drawn from and where that raster is shown. make reduces a
 * graphic to an input that can be compared, while pose, center and extent follow time, drags and
 * resizes without touching it. rasterScale joins the two by stretching a raster to the size now
 * shown. Layout sizes and positions are fractions of the preview.
 */
#include "viewer/PreviewGraphicGeometry.h"

#include "model/TitleMotionKeyframe.h"

#include "base/EnumRaw.h"
#include "base/Numeric.h"

#include <algorithm>
#include <cmath>

Geometry::Size PreviewGraphicRenderInput::pixelSize() const
{
    // Rounding up keeps a partly covered last pixel: 100.2 points at scale 1.5 are 150.3 pixels
    // and give 151.
    return {std::ceil(size.width * scale), std::ceil(size.height * scale)};
}

PreviewGraphicRenderInput PreviewGraphicRenderInput::make(const VideoGraphic& item, double seconds,
                                                          const std::optional<VideoVisualEffects>& effects,
                                                          const VideoGraphicLayout& layout, Geometry::Size size,
                                                          double scale, bool rendersContent)
{
    PreviewGraphicRenderInput input;
    input.rendersContent = rendersContent;
    input.effects = effects;
    // A constant 0 for anything but a GIF keeps inputs equal while the playhead moves. The layouts
    // and movement cleared below would likewise make equal pictures compare as different.
    input.seconds = item.source && item.source->isGIF() ? PreviewGraphicGeometry::gifSeconds(seconds) : 0;
    input.item = item;
    input.item.layouts.clear();
    input.item.motionPath.reset();
    input.item.motionEnabled = false;
    input.layout = {0.5, 0.5, layout.width, layout.height, 0};
    input.size = size;
    input.scale = scale;
    return input;
}

namespace PreviewGraphicGeometry {

double gifSeconds(double seconds)
{
    // For 0.05 s, 1.5 rounds to 2 and gives 2/30 s.
    return Numeric::roundHalfAwayFromZero(seconds * 30) / 30;
}

CreatorMotionPose pose(const VideoGraphic& item, double seconds, const std::optional<CreatorMotionPose>& recordingPose)
{
    if (recordingPose)
        return *recordingPose;
    // A graphic whose motionEnabled is unset counts as moving.
    if (!item.motionEnabled.value_or(true))
        return {};
    // From start 2 to end 6, second 3 gives 0.25. The 0.001 floor avoids dividing by zero for an
    // item without length.
    const double fraction = (seconds - item.start) / std::max(item.end - item.start, 0.001);
    return CreatorMotionPose(TitleMotionKeyframe::sample(item.motionPath, fraction));
}

Geometry::Point center(Geometry::Size size, const VideoGraphicLayout& layout, const CreatorMotionPose& pose,
                       Geometry::Size translation)
{
    // The pose is an offset in fractions: width 400, x 0.5, pose 0.1 and a 10 point drag give 250.
    return {size.width * (layout.x + pose.x) + translation.width,
            size.height * (layout.y + pose.y) + translation.height};
}

Geometry::Size extent(Geometry::Size size, const VideoGraphicLayout& layout, const CreatorMotionPose& pose,
                      Geometry::Size resizing)
{
    // The centre stays put, so each dragged point counts twice: 400 × 0.25 at scale 1 with a 10
    // point drag gives 120.
    return {std::max(size.width * layout.width * pose.scale + 2 * resizing.width, minimumSide),
            std::max(size.height * layout.height * pose.scale + 2 * resizing.height, minimumSide)};
}

VideoGraphicLayout resized(const VideoGraphicLayout& layout, Geometry::Size delta, Geometry::Size size)
{
    VideoGraphicLayout next = layout;
    // Dragging 20 points on a 400 point preview turns 0.25 into 0.35.
    next.width = std::clamp(layout.width + 2 * delta.width / std::max(size.width, 1.0), 0.02, 1.0);
    next.height = std::clamp(layout.height + 2 * delta.height / std::max(size.height, 1.0), 0.02, 1.0);
    return next;
}

Geometry::Size rasterScale(Geometry::Size shown, Geometry::Size size, const VideoGraphicLayout& rasterLayout)
{
    // The divisor has the same floor as extent, so a graphic held at 8 points is not stretched: 8
    // / 8 is 1.
    return {shown.width / std::max(size.width * rasterLayout.width, minimumSide),
            shown.height / std::max(size.height * rasterLayout.height, minimumSide)};
}

QString accessibleName(const VideoGraphic& item)
{
    const QString name = item.source ? item.source->name() : rawValue(item.kind);
    return QStringLiteral("Move ") + name + QStringLiteral(" graphic");
}

} // namespace PreviewGraphicGeometry
