#pragma once

#include "base/Geometry.h"

#include <QList>

// Where the rotation knob and the resize strips around a selected overlay sit, and what a drag on
// them means (top-left coordinates, y down, clockwise degrees, 0 pointing up).
namespace OverlayHandleGeometry {

// The handle places relative to the centre, in half-extents: left, right, top, bottom, top left,
// top right, bottom right, bottom left.
QList<Geometry::Point> boundaryAnchors();

// Points from the knob's centre to the end of the spoke inside the circle.
inline constexpr double spokeLength = 20;
inline constexpr double knobFrame = 26;
inline constexpr double knobRadius = 7;

// The knob's centre: the top of the circle turned by `angle` about `center`.
Geometry::Point knobPoint(Geometry::Point center, double radius, double angle);

struct Segment {
    Geometry::Point from;
    Geometry::Point to;
};
// The line from `spokeLength` inside the circle out to the knob, along `angle`.
Segment spoke(Geometry::Point center, double radius, double angle);

// The angle of the pointer seen from the centre, wrapped into [-180, 180); 0 on the centre.
double pointerAngle(Geometry::Point pointer, Geometry::Point center);

// The indices of the anchors that get a handle: all, or only those with no zero coordinate.
QList<int> shownAnchors(const QList<Geometry::Point>& anchors, bool cornersOnly);

inline constexpr double stripThickness = 10;
// A 10-point strip along an edge (at least 1 point long), a 10 × 10 square at a corner.
Geometry::Size stripSize(Geometry::Point anchor, Geometry::Size extent);
// The handle's centre: its place on the unturned item, turned by `angle` about `center`.
Geometry::Point stripCenter(Geometry::Point anchor, Geometry::Point center, Geometry::Size extent, double angle);

// The signed growth per axis of an item turned by `angle` when its handle is dragged by `drag`.
Geometry::Size growth(Geometry::Point anchor, Geometry::Size drag, double angle);

} // namespace OverlayHandleGeometry
