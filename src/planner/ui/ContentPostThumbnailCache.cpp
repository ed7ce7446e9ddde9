#include "planner/ui/ContentPostThumbnailCache.h"

#include "platform/media/MediaImageGenerator.h"

#include <QFileInfo>
#include <QImageReader>

namespace {

std::optional<QImage> stillOfPicture(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return std::nullopt;
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > ContentPostThumbnailCache::maximumEdge)
        reader.setScaledSize(size.scaled(ContentPostThumbnailCache::maximumEdge, ContentPostThumbnailCache::maximumEdge,
                                         Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

std::optional<QImage> stillOfMovie(const QString& path)
{
    try {
        MediaImageGeneratorOptions options;
        options.appliesPreferredTransform = true;
        options.maximumSize = Geometry::Size{double(ContentPostThumbnailCache::maximumEdge),
                                             double(ContentPostThumbnailCache::maximumEdge)};
        MediaImageGenerator generator(path, options);
        QImage image = generator.copyQImage(MediaTime());
        if (image.isNull())
            return std::nullopt;
        return image;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

ContentPostThumbnailCache& ContentPostThumbnailCache::shared()
{
    static ContentPostThumbnailCache cache;
    return cache;
}

ContentPostThumbnailCache::ContentPostThumbnailCache() : m_cache(countLimit, costLimit) {}

std::optional<QImage> ContentPostThumbnailCache::image(const QUrl& url, const std::function<bool()>& cancelled)
{
    const auto isCancelled = [&] { return cancelled && cancelled(); };
    if (!url.isLocalFile())
        return std::nullopt;
    const QFileInfo file(url.toLocalFile());
    if (!file.isFile())
        return std::nullopt;
    const QString key = QStringLiteral("%1|%2|%3")
                            .arg(file.absoluteFilePath())
                            .arg(file.lastModified().toMSecsSinceEpoch())
                            .arg(file.size());
    if (auto held = m_cache.object(key))
        return isCancelled() ? std::nullopt : held;
    std::optional<QImage> still = stillOfPicture(file.absoluteFilePath());
    if (!still)
        still = stillOfMovie(file.absoluteFilePath());
    if (!still)
        return std::nullopt;
    m_cache.insert(key, *still, still->sizeInBytes());
    if (isCancelled())
        return std::nullopt;
    return still;
}
