/*
 * Decodes one still from a picture or a movie and reports failure as an empty result, so callers
 * need only one check. cost() gives caches the size of what was decoded.
 */
#include "assets/ThumbnailStills.h"

#include "graphics/GraphicRenderer.h"
#include "platform/media/MediaImageGenerator.h"

#include <QUrl>

#include <exception>
#include <limits>

namespace ThumbnailStills {

std::optional<QImage> picture(const QString& path, int maximumEdge)
{
    std::optional<QImage> still = GraphicRenderer::image(QUrl::fromLocalFile(path), maximumEdge, false);
    // An empty optional and a null image both mean failure here, so a returned image is never
    // null.
    if (!still || still->isNull())
        return std::nullopt;
    return still;
}

std::optional<QImage> movieFrame(const QString& path, MediaTime time, Geometry::Size bounds, bool anyTolerance)
{
    try {
        MediaImageGeneratorOptions options;
        options.appliesPreferredTransform = true;
        options.maximumSize = bounds;
        if (anyTolerance) {
            // Wide enough for any movie, far from overflowing when added to the time.
            const MediaTime unlimited{std::numeric_limits<qint64>::max() / 4};
            options.toleranceBefore = unlimited;
            options.toleranceAfter = unlimited;
        }
        MediaImageGenerator generator(path, options);
        QImage image = generator.copyQImage(time);
        if (image.isNull())
            return std::nullopt;
        return image;
    } catch (const std::exception&) {
        // Errors thrown while opening the movie or decoding the frame both end here as an empty
        // result.
        return std::nullopt;
    }
}

qint64 cost(const QImage& image)
{
    // Counts whole lines, padding included: 7680 bytes per line times 1080 lines gives 8294400.
    return qint64(image.bytesPerLine()) * image.height();
}

} // namespace ThumbnailStills
