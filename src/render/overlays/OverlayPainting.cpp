/*
 * Finds which pixels of a frame some turned content can touch, allocates just those and lets a
 * callback draw into them. The callback works in unturned frame coordinates, as the painter's
 * transform adds both the rotation and the shift to the raster's corner. Content outside the frame
 * gives a raster with a null image, which callers must tell apart from the empty optional of a
 * failed allocation.
 */
#include "OverlayPainting.h"

#include "base/Numeric.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace OverlayPainting {

QRect coveredPixels(const QRectF& box, QSize frame, double margin)
{
    const double left = box.left() - margin, top = box.top() - margin;
    const double right = box.right() + margin, bottom = box.bottom() + margin;
    // Rounds outwards, then clips to the frame: 10.4 to 15.6 with margin 1 becomes 9.4 to 16.6, so
    // pixels 9 up to 17, 8 wide.
    const double x0 = std::max(std::floor(left), 0.0), y0 = std::max(std::floor(top), 0.0);
    const double x1 = std::min(std::ceil(right), double(frame.width()));
    const double y1 = std::min(std::ceil(bottom), double(frame.height()));
    // Also false for a box that is not finite.
    if (!(right > left) || !(bottom > top) || !(x1 > x0) || !(y1 > y0))
        return {};
    return QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

std::optional<OverlayRaster> paint(Geometry::Size size, QPointF centre, double rotation, const QRectF& content,
                                   const std::function<void(QPainter&)>& draw)
{
    const QSize frame(static_cast<int>(size.width), static_cast<int>(size.height));
    QTransform turn;
    // QTransform applies the last call first: the centre moves to the origin, the turn happens
    // there, and the centre moves back.
    turn.translate(centre.x(), centre.y());
    turn.rotate(Numeric::wrapAngle(rotation));
    turn.translate(-centre.x(), -centre.y());

    OverlayRaster raster{{}, {}, frame};
    // One pixel more on each side for the antialiased edges.
    const QRect covered = coveredPixels(turn.mapRect(content), frame, 1);
    if (content.isEmpty() || covered.isEmpty())
        return raster;
    raster.image = QImage(covered.size(), QImage::Format_ARGB32_Premultiplied);
    if (raster.image.isNull())
        return std::nullopt;
    // A new QImage holds uninitialised pixels.
    raster.image.fill(Qt::transparent);
    raster.origin = covered.topLeft();
    QPainter painter(&raster.image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    // Set before the turn is combined in, so points are turned first and then shifted into the
    // raster.
    painter.translate(-covered.topLeft());
    painter.setTransform(turn, true);
    draw(painter);
    return raster;
}

} // namespace OverlayPainting
