#include "GraphicRenderer.h"

#include "graphics/GraphicImageFile.h"

#include "base/LruCache.h"
#include "base/NumberText.h"

namespace GraphicRenderer {

namespace {

// Seconds between 1970-01-01 and 2001-01-01 UTC.
constexpr double referenceDateOffset = 978'307'200;

LruCache<QString, QImage>& previewImages()
{
    static LruCache<QString, QImage> cache(previewImageCountLimit, previewImageCostLimit);
    return cache;
}

} // namespace

QString previewKey(const QString& path, int maxPixels)
{
    const std::optional<double> modified = GraphicImageFile::modificationTime(path);
    const std::optional<qint64> size = GraphicImageFile::fileSize(path);
    return path + QLatin1Char('|') + QString::number(maxPixels) + QLatin1Char('|')
        + NumberText::format(modified ? *modified - referenceDateOffset : 0.0) + QLatin1Char('|')
        + QString::number(size.value_or(0));
}

std::optional<QImage> image(const QUrl& url, int maxPixels, bool cachePreview)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QString path = url.toLocalFile();
    QString key;
    if (cachePreview) {
        key = previewKey(path, maxPixels);
        if (std::optional<QImage> cached = previewImages().object(key))
            return cached;
    }
    GraphicImageFile file(path);
    QImage decoded = file.frame(0, maxPixels);
    if (decoded.isNull())
        return std::nullopt;
    if (cachePreview)
        previewImages().insert(key, decoded, qint64(decoded.width()) * decoded.height() * 4);
    return decoded;
}

} // namespace GraphicRenderer
