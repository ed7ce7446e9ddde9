#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

// Turns graphic designs into pixels. For now: the still-image loader that image layers, the render
// planner and the media import share.
namespace GraphicRenderer {

// The preview cache: decoded images for drawing on screen, cost width × height × 4 bytes.
inline constexpr qsizetype previewImageCountLimit = 24;
inline constexpr qint64 previewImageCostLimit = 67'108'864;

// The first frame of the image file, upright, its longer side at most `maxPixels` (smaller images
// are not enlarged), as premultiplied ARGB32 in sRGB; nothing when the file cannot be read as an
// image. With `cachePreview` the preview cache is read first and filled afterwards; without it the
// cache is not touched. Thread-safe; never throws.
std::optional<QImage> image(const QUrl& url, int maxPixels, bool cachePreview);

// The preview cache key: path, "|", maxPixels, "|", the modification date in seconds since
// 2001-01-01 UTC ("0.0" when unknown), "|", the size in bytes (0 when unknown).
QString previewKey(const QString& path, int maxPixels);

} // namespace GraphicRenderer
