#pragma once

#include "render/overlays/OverlayRaster.h"

#include "base/Geometry.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRectF>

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

// Calls `draw` with a painter in frame coordinates (top left, y down), turned by `rotation` degrees
// (clockwise on screen, normalised to -180 ..< 180) about `centre`, over a raster of the part of the
// frame that `content` covers once turned. Nothing when the raster cannot be allocated.
std::optional<OverlayRaster> paint(Geometry::Size size, QPointF centre, double rotation, const QRectF& content,
                                   const std::function<void(QPainter&)>& draw);

} // namespace OverlayPainting
