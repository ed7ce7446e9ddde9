#pragma once

#include "model/CreatorMaskPoint.h"

#include "base/Geometry.h"

#include <QList>

#include <array>
#include <optional>

// Maps normalised source coordinates of a clip (y from the top) to positions over the preview
// (view coordinates, y down) and back, through the projective map that places the source's corners.
struct CreatorMaskGeometry {
    // Preview positions of the source's top-left, top-right, bottom-right and bottom-left corners.
    QList<Geometry::Point> corners;
    // a, b, c, d, e, f, g, h, 1 with X = (a u + b v + c) / (g u + h v + 1) and
    // Y = (d u + e v + f) / (g u + h v + 1); absent when the corners cannot define the map.
    std::optional<std::array<double, 9>> matrix;

    CreatorMaskGeometry() = default;
    // The matrix is made only from exactly four finite corners that span a usable quadrilateral.
    explicit CreatorMaskGeometry(const QList<Geometry::Point>& corners);
    // The corners of `rect`: min-x/min-y, max-x/min-y, max-x/max-y, min-x/max-y.
    explicit CreatorMaskGeometry(const Geometry::Rect& rect);

    bool operator==(const CreatorMaskGeometry&) const = default;

    // The matrix is present and the centre of the corners maps back to a source point.
    bool valid() const;

    std::optional<Geometry::Point> viewPoint(const CreatorMaskPoint& point) const;
    // With `clamped`, both coordinates are limited to 0 ... 1.
    std::optional<CreatorMaskPoint> sourcePoint(Geometry::Point position, bool clamped) const;
};
