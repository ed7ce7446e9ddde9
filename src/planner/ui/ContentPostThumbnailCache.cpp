/*
 * Finds or makes the small still of a media file. image() hands each request to the serial queue,
 * where lookUp() checks the cache under key() and decodes on a miss; the awaiting coroutine then
 * returns the result. Because requests run one after another, a second request for the same
 * unchanged file normally finds the still the first one made.
 */
#include "planner/ui/ContentPostThumbnailCache.h"

#include "planner/ContentAttachment.h"

#include "assets/ThumbnailStills.h"

#include <QFileInfo>

#include <qcoro/qcorofuture.h>

ContentPostThumbnailCache& ContentPostThumbnailCache::shared()
{
    static ContentPostThumbnailCache cache;
    return cache;
}

ContentPostThumbnailCache::ContentPostThumbnailCache()
    : m_cache(countLimit, costLimit), m_queue(QStringLiteral("vellumtide.post-thumbnails"))
{
}

QString ContentPostThumbnailCache::key(const QUrl& url)
{
    const QString path = url.adjusted(QUrl::NormalizePathSegments).toLocalFile();
    const QFileInfo file(path);
    const bool readable = file.exists();
    const QDateTime modified = readable ? file.lastModified() : QDateTime();
    const qint64 seconds = modified.isValid() ? modified.toSecsSinceEpoch() : 0;
    const qint64 size = readable ? file.size() : 0;
    // A 2048-byte /a/b.png modified at second 1700000000 gives /a/b.png|1700000000|2048; once the
    // file is gone it gives /a/b.png|0|0.
    return path + QLatin1Char('|') + QString::number(seconds) + QLatin1Char('|') + QString::number(size);
}

QCoro::Task<std::optional<QImage>> ContentPostThumbnailCache::image(QUrl url, Cancelled cancelled)
{
    // Made in a statement of its own: g++ 12 destroys temporaries of a co_await expression twice.
    const QFuture<std::optional<QImage>> still
        = m_queue.async([this, url, cancelled] { return lookUp(url, cancelled); });
    co_return co_await still;
}

std::optional<QImage> ContentPostThumbnailCache::lookUp(const QUrl& url, const Cancelled& cancelled)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QString key = ContentPostThumbnailCache::key(url);
    if (std::optional<QImage> held = m_cache.object(key))
        return held;
    // Asked only after a miss, so a still already held is returned even to a cancelled request.
    if (cancelled && cancelled())
        return std::nullopt;
    ++m_decodes;
    const QString path = url.adjusted(QUrl::NormalizePathSegments).toLocalFile();
    const bool picture = ContentAttachment::imageExtensions().contains(QFileInfo(path).suffix().toLower());
    const Geometry::Size bounds{double(maximumEdge), double(maximumEdge)};
    std::optional<QImage> still = picture ? ThumbnailStills::picture(path, maximumEdge)
                                          : ThumbnailStills::movieFrame(path, MediaTime(), bounds, false);
    // A failure is not cached, so the next request for the file tries the decode again.
    if (!still)
        return std::nullopt;
    m_cache.insert(key, *still, ThumbnailStills::cost(*still));
    return still;
}
