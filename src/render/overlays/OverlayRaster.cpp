/*
 * Converts a trimmed raster to a full-frame bitmap and to and from a linear-light frame. The
 * vertical axis flips between the last two, since rasters count rows from the top and frames from
 * the bottom.
 */
#include "OverlayRaster.h"

#include "platform/image/ImageConversion.h"

#include <QPainter>

QImage OverlayRaster::frameImage() const
{
    QImage frame(frameSize, QImage::Format_ARGB32_Premultiplied);
    if (frame.isNull())
        return frame;
    frame.fill(Qt::transparent);
    if (!image.isNull()) {
        QPainter painter(&frame);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(origin, image);
    }
    return frame;
}

FrameImage OverlayRaster::toFrame() const
{
    // A null image becomes an empty frame.
    if (image.isNull())
        return {};
    // In a 1080-high frame, a 50-high image at y 100 gets its bottom edge at 1080 - 100 - 50 =
    // 930.
    return ImageConversion::fromQImage(image).translated(origin.x(),
                                                         frameSize.height() - origin.y() - image.height());
}

OverlayRaster OverlayRaster::fromFrame(const FrameImage& frame, QSize frameSize)
{
    OverlayRaster raster{{}, {}, frameSize};
    const PixelRect inside = frame.extent().intersected({0, 0, frameSize.width(), frameSize.height()});
    if (inside.isEmpty())
        return raster;
    raster.image = ImageConversion::toQImage(frame.cropped(inside));
    // The inverse flip: a top edge at 980 from the bottom gives y = 1080 - 980 = 100.
    raster.origin = QPoint(inside.x, frameSize.height() - inside.maxY());
    return raster;
}
