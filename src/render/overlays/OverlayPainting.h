#pragma once

#include "render/overlays/OverlayRaster.h"

#include "base/Geometry.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <functional>
#include <optional>

// Painting overlays into rasters trimmed to what they cover.
namespace OverlayPainting {

// An image placed in frame coordinates (top left at `origin`).
struct Layer {
    QImage image;
    QPoint origin;

    QRectF rect() const { return image.isNull() ? QRectF() : QRectF(origin, image.size()); }
};

// The whole pixels of a `frame` that `box` grown by `margin` on each side touches. Worked out in
// double before any conversion to int, so a box far outside the frame (or not finite) gives an
// empty rectangle.
QRect coveredPixels(const QRectF& box, QSize frame, double margin = 0);

// Calls `draw` with a painter in frame coordinates (top left, y down), turned by `rotation` degrees
// (clockwise on screen, normalised to -180 ..< 180) about `centre`, over a raster of the part of the
// frame that `content` covers once turned (an empty raster when it misses the frame). Nothing when
// the raster cannot be allocated.
std::optional<OverlayRaster> paint(Geometry::Size size, QPointF centre, double rotation, const QRectF& content,
                                   const std::function<void(QPainter&)>& draw);

} // namespace OverlayPainting
