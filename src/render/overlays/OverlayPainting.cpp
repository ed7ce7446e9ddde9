#include "OverlayPainting.h"

#include "base/Numeric.h"

#include <QTransform>

namespace OverlayPainting {

std::optional<OverlayRaster> paint(Geometry::Size size, QPointF centre, double rotation, const QRectF& content,
                                   const std::function<void(QPainter&)>& draw)
{
    const QSize frame(static_cast<int>(size.width), static_cast<int>(size.height));
    QTransform turn;
    turn.translate(centre.x(), centre.y());
    turn.rotate(Numeric::wrapAngle(rotation));
    turn.translate(-centre.x(), -centre.y());

    OverlayRaster raster{{}, {}, frame};
    // One pixel more on each side for the antialiased edges.
    const QRect covered
        = turn.mapRect(content).toAlignedRect().adjusted(-1, -1, 1, 1).intersected(QRect(QPoint(0, 0), frame));
    if (content.isEmpty() || covered.isEmpty())
        return raster;
    raster.image = QImage(covered.size(), QImage::Format_ARGB32_Premultiplied);
    if (raster.image.isNull())
        return std::nullopt;
    raster.image.fill(Qt::transparent);
    raster.origin = covered.topLeft();
    QPainter painter(&raster.image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    painter.translate(-covered.topLeft());
    painter.setTransform(turn, true);
    draw(painter);
    return raster;
}

} // namespace OverlayPainting
