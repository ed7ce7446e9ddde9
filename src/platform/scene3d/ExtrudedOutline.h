#pragma once

#include "platform/scene3d/TriangleMesh.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>

// Solid meshes from flat outlines (y up): the filled area extruded along z from 0 to `depth`,
// with 45° chamfers of the given radius along the front and back edges.
namespace ExtrudedOutline {

// The mesh's elements, in this order.
enum Element { frontFace = 0, backFace = 1, sides = 2, frontChamfer = 3, backChamfer = 4, elementCount = 5 };

// Closed polygons of the path, curves flattened to within `flatness` units.
QList<QList<QPointF>> flattened(const QPainterPath& path, double flatness);

// The path filled with the non-zero rule, extruded. The chamfer is limited to half the depth and,
// per piece of outline, shrunk where insetting the outline by it would fold it over.
TriangleMesh extrude(const QPainterPath& outline, double depth, double chamfer, double flatness);

} // namespace ExtrudedOutline
