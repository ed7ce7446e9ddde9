#pragma once

#include "model/CreatorMotionPose.h"

#include "base/Geometry.h"

#include <QTransform>

#include <functional>

// Placement rules shared by the titles and graphics drawn over a preview (points in the preview,
// top-left origin, y down; placements as fractions of the preview; clockwise degrees).
namespace PreviewItemGeometry {

using PoseMap = std::function<CreatorMotionPose(const CreatorMotionPose&)>;

// The pose a recording shows for one element: the published pose through the element's map.
CreatorMotionPose recordingPose(const CreatorMotionPose& published, const PoseMap& previewMotion);

// The host's live knob angle while the element is selected and the knob turns, else the layout's
// angle; plus the movement's angle.
double shownAngle(bool selected, std::optional<double> previewRotation, double layoutRotation, double motionRotation);

// A plain drag's end: the centre moved by the drag, kept inside the preview.
Geometry::Point movedCenter(Geometry::Point center, Geometry::Size translation, Geometry::Size size);

// A recording drag: the origin moved by the drag in preview fractions, within −2 … 2.
CreatorMotionPose recordedMove(const CreatorMotionPose& origin, Geometry::Size translation, Geometry::Size size);

// A recording resize: the origin's scale grown as a box of the extent (times that scale, at least
// `minimum` per side) grows by the delta on both sides; one uniform scale within 0.1 … 5.
CreatorMotionPose recordedResize(const CreatorMotionPose& origin, Geometry::Size delta, Geometry::Size extent,
                                 double minimum);

// How a raster drawn over the whole preview at `rasterCenter` (fractions) reaches the screen:
// scaled and turned about that point, then offset by `offset` points.
QTransform rasterPlacement(Geometry::Size size, Geometry::Point rasterCenter, double scaleX, double scaleY,
                           double angle, Geometry::Size offset);

} // namespace PreviewItemGeometry
