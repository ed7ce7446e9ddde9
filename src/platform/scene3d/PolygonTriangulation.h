#pragma once

#include <QList>
#include <QPointF>

#include <array>
#include <vector>

// Triangulation of a polygon with holes by ear clipping; holes are joined to the outline by
// bridges first. The contours must not cross each other.
namespace PolygonTriangulation {

// `outline` runs counter-clockwise (y up) and each hole clockwise, all inside the outline.
// Returns triangles as indices into the points of the outline followed by those of each hole in
// order, every triangle counter-clockwise. Degenerate input gives fewer triangles, never a hang.
std::vector<std::array<int, 3>> triangulate(const QList<QPointF>& outline, const QList<QList<QPointF>>& holes);

} // namespace PolygonTriangulation
