#pragma once

#include "graphics/GraphicDesign.h"
#include "graphics/GraphicImageFit.h"

#include "base/Geometry.h"
#include "base/UuidSource.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QUrl>

#include <optional>

class QPainter;

// Turns graphic designs into pixels: draws a design on a painter (the canvas, in preview mode),
// renders one canvas size into a bitmap and writes it as a PNG or JPEG file (export mode). Also
// the still-image loader that image layers, the render planner and the media import share.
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

// Where an image of `image` size is drawn in `target`: scaled to lie inside (fit) or to cover
// (fill) the box, centred on it. The zero rectangle for an image without area.
Geometry::Rect imageRect(const Geometry::Size& image, const Geometry::Rect& target, GraphicImageFit fit);

// Draws the design on a canvas of `size` (top-left origin, y down) with the painter, which must be
// active. `strict` false is the preview mode (cached pictures, a red placeholder for a missing
// one); true is the export mode (pictures decoded afresh, a missing one is an error). Throws
// GraphicError; what was drawn before the error stays, and the painter's state is restored.
void draw(QPainter& painter, const GraphicDesign& design, const Geometry::Size& size, bool strict);

// The design at its format's pixel size, drawn in export mode into a cleared premultiplied ARGB32
// sRGB image. Throws GraphicError.
QImage bitmap(const GraphicDesign& design);

// The image as PNG bytes, or JPEG at quality 94. Throws GraphicError when the encoder gives nothing.
QByteArray encode(const QImage& image, bool jpeg);

// Renders the design's format and writes it into `directory` (created when missing) as
// "Graphic-<format>-<8 hex>.png" or ".jpg", through a temporary file in the same folder that is
// never left behind. Returns the file's path. Throws GraphicError or, when the file system fails,
// UserFacingError naming the file.
QString exportImage(const GraphicDesign& design, const QString& directory, bool jpeg,
                    UuidSource& uuids = UuidSource::system());

} // namespace GraphicRenderer
