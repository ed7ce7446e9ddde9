#pragma once

#include "base/LruCache.h"

#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

// Small stills of media files for rows and thumbnails: at most 320 pixels on the long edge, keyed by
// path, modification time and size, so a changed file is read again. Movies give their upright frame
// at time zero. Safe to call from any thread.
class ContentPostThumbnailCache {
public:
    static constexpr int maximumEdge = 320;
    static constexpr qsizetype countLimit = 64;
    static constexpr qint64 costLimit = 24 * 1024 * 1024;

    static ContentPostThumbnailCache& shared();

    ContentPostThumbnailCache();

    // The still of a local file; none when it cannot be read, or when `cancelled` says so once the
    // still is made.
    std::optional<QImage> image(const QUrl& url, const std::function<bool()>& cancelled = {});

    // Stills held now.
    qsizetype count() const { return m_cache.count(); }

private:
    LruCache<QString, QImage> m_cache;
};
