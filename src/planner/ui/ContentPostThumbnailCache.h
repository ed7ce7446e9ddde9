#pragma once

#include "base/LruCache.h"
#include "base/SerialQueue.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// Small stills of media files for rows and thumbnails: at most 320 pixels on the long edge, keyed by
// path, modification time and size, so a changed file is read again. Pictures go through the
// still-image loader, everything else through the movie frame at time zero. All lookups and decodes
// run one at a time on the cache's own queue; nothing is written to disk.
class ContentPostThumbnailCache {
public:
    static constexpr int maximumEdge = 320;
    static constexpr qsizetype countLimit = 64;
    static constexpr qint64 costLimit = 25'165'824;

    using Cancelled = std::function<bool()>;

    static ContentPostThumbnailCache& shared();

    ContentPostThumbnailCache();
    ContentPostThumbnailCache(const ContentPostThumbnailCache&) = delete;
    ContentPostThumbnailCache& operator=(const ContentPostThumbnailCache&) = delete;

    // "<standard path>|<modification seconds since 1970>|<size in bytes>", 0 for a part that
    // cannot be read.
    static QString key(const QUrl& url);

    // The still of a local file, made on the cache's queue and awaited on the caller's thread;
    // none when it cannot be decoded. `cancelled` is asked on the queue before decoding.
    QCoro::Task<std::optional<QImage>> image(QUrl url, Cancelled cancelled = {});

    // Stills held now, and decodes tried so far.
    qsizetype count() const { return m_cache.count(); }
    int decodes() const { return m_decodes.load(); }

private:
    std::optional<QImage> lookUp(const QUrl& url, const Cancelled& cancelled);

    // Declared before the queue, so that they outlive it: the queue's destructor waits for work
    // that still reads them.
    LruCache<QString, QImage> m_cache;
    std::atomic<int> m_decodes = 0;
    SerialQueue m_queue;
};
