#pragma once

#include "render/overlays/OverlayRaster.h"

#include "model/VideoTitle.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <optional>

// Titles and pixel reads for the overlay suites.
namespace OverlayTestSupport {

inline VideoTitle title(const QString& text, double size = 48)
{
    VideoTitle t;
    t.text = text;
    t.font = QStringLiteral("DejaVu Sans");
    t.size = size;
    t.color = QStringLiteral("FFFFFF");
    return t;
}

// The raster laid into its whole frame.
inline QImage frame(const std::optional<OverlayRaster>& raster)
{
    return raster ? raster->frameImage() : QImage();
}

// The bounding rectangle of the pixels whose alpha exceeds `threshold`.
inline QRect inkRect(const QImage& image, int threshold = 0)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > threshold)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// How many pixels of the image are near this opaque colour.
inline int countNear(const QImage& image, QColor color, int tolerance = 30)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = QColor::fromRgba(image.pixel(x, y));
            if (p.alpha() > 240 && std::abs(p.red() - color.red()) <= tolerance
                && std::abs(p.green() - color.green()) <= tolerance && std::abs(p.blue() - color.blue()) <= tolerance)
                ++count;
        }
    return count;
}

} // namespace OverlayTestSupport
