/*
 * Converts drags and resizes in points into placements and poses, and builds the transform that
 * puts a finished raster on screen; the functions keep no state.
 */
#include "viewer/PreviewItemGeometry.h"

#include <algorithm>

namespace PreviewItemGeometry {

CreatorMotionPose recordingPose(const CreatorMotionPose& published, const PoseMap& previewMotion)
{
    // An empty map leaves the published pose as it is.
    return previewMotion ? previewMotion(published) : published;
}

double shownAngle(bool selected, std::optional<double> previewRotation, double layoutRotation, double motionRotation)
{
    // The knob replaces only the layout's angle: knob 30, layout 10 and movement 5 show 35.
    const double base = selected && previewRotation ? *previewRotation : layoutRotation;
    return base + motionRotation;
}

Geometry::Point movedCenter(Geometry::Point center, Geometry::Size translation, Geometry::Size size)
{
    // The floor of 1 avoids dividing by zero while the preview has no size.
    return {std::clamp(center.x + translation.width / std::max(size.width, 1.0), 0.0, 1.0),
            std::clamp(center.y + translation.height / std::max(size.height, 1.0), 0.0, 1.0)};
}

CreatorMotionPose recordedMove(const CreatorMotionPose& origin, Geometry::Size translation, Geometry::Size size)
{
    return {std::clamp(origin.x + translation.width / std::max(size.width, 1.0), -2.0, 2.0),
            std::clamp(origin.y + translation.height / std::max(size.height, 1.0), -2.0, 2.0), origin.scale,
            origin.rotation};
}

CreatorMotionPose recordedResize(const CreatorMotionPose& origin, Geometry::Size delta, Geometry::Size extent,
                                 double minimum)
{
    const double u = std::max(origin.scale * extent.width, minimum);
    const double v = std::max(origin.scale * extent.height, minimum);
    // The drag is projected onto the box's diagonal. For a 100 × 100 box, a delta of (10, 10)
    // gives 1.2, while (10, −10) cancels out to 1. A positive minimum keeps the divisor above
    // zero.
    const double grown = 1 + 2 * (delta.width * u + delta.height * v) / (u * u + v * v);
    return {origin.x, origin.y, std::clamp(origin.scale * grown, 0.1, 5.0), origin.rotation};
}

QTransform rasterPlacement(Geometry::Size size, Geometry::Point rasterCenter, double scaleX, double scaleY,
                           double angle, Geometry::Size offset)
{
    const double px = size.width * rasterCenter.x;
    const double py = size.height * rasterCenter.y;
    QTransform about = QTransform::fromTranslate(-px, -py);
    QTransform scale;
    scale.scale(scaleX, scaleY);
    QTransform turn;
    turn.rotate(angle);
    // QTransform products apply from left to right: centre to origin, scale, turn, move back.
    // Scaling before turning keeps the stretch along the raster's own axes.
    return about * scale * turn * QTransform::fromTranslate(px + offset.width, py + offset.height);
}

} // namespace PreviewItemGeometry
