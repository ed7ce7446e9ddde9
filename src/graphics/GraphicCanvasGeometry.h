#pragma once

#include "graphics/GraphicDesign.h"
#include "graphics/GraphicFormat.h"
#include "graphics/GraphicLayout.h"

#include "base/Geometry.h"

#include <QUuid>

#include <optional>

// The geometry of the designer's canvas, shared by its drawing and its pointer handling: the
// canvas's size in the space the screen offers, layer boxes in view coordinates (top-left origin,
// y down), hit testing of rotated layers and the placement a drag produces.
namespace GraphicCanvasGeometry {

// Free space kept around the canvas, in points, on each side of the tighter dimension.
inline constexpr double margin = 16;
// How far a dragged layer's centre may go, as a fraction of the canvas.
inline constexpr double lowestCentre = -0.5;
inline constexpr double highestCentre = 1.5;

// The largest canvas of the format's exact aspect that leaves `margin` free on each side of
// `offered`; neither side is smaller than 1 point.
Geometry::Size canvasSize(const Geometry::Size& offered, GraphicFormat format);

// The placement's unrotated box on a canvas of `bounds`.
Geometry::Rect box(const GraphicLayout& placement, const Geometry::Size& bounds);

// Whether the point lies inside the placement's box rotated about its centre.
bool contains(const GraphicLayout& placement, const Geometry::Size& bounds, Geometry::Point point);

// The front-most visible layer under the point at the design's format, or nothing.
std::optional<QUuid> hitLayer(const GraphicDesign& design, const Geometry::Size& bounds, Geometry::Point point);

// The dashed outline of the selected layer: its unrotated box at the design's format; nothing
// when no visible layer has the id.
std::optional<Geometry::Rect> selectionOutline(const GraphicDesign& design, const std::optional<QUuid>& selected,
                                               const Geometry::Size& bounds);

// The placement of a layer that was at `initial` when the pointer pressed at `start` and is now
// at `pointer`: the centre follows the pointer, each coordinate within lowestCentre to
// highestCentre; size and rotation stay. Nothing when `bounds` has no area.
std::optional<GraphicLayout> dragged(const GraphicLayout& initial, Geometry::Point start, Geometry::Point pointer,
                                     const Geometry::Size& bounds);

} // namespace GraphicCanvasGeometry
