#pragma once

#include "assets/CreatorLibraryAsset.h"

#include "base/LruCache.h"
#include "base/SerialQueue.h"

#include <QImage>
#include <QString>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>
#include <optional>

// The small preview images of overlay library entries: stills scaled down to 320 pixels, video
// overlays as their frame at half a second within 320 × 180. All file access and decoding runs on
// one serial queue, one entry at a time; images are kept in a process-wide memory cache keyed by
// the file's path, modification time and size.
namespace CreatorAssetThumbnails {

inline constexpr qsizetype countLimit = 64;
inline constexpr qint64 costLimit = 25'165'824;
inline constexpr int maximumPixelSize = 320;
inline constexpr double frameWidth = 320;
inline constexpr double frameHeight = 180;
inline constexpr double frameSeconds = 0.5;

struct Result {
    std::optional<QImage> image;
    bool missing = false; // the entry's file was not found

    bool operator==(const Result&) const = default;
};

// Shared between the waiting caller and the queued work; the work reads it once, before it starts.
class Request {
public:
    void cancel() { m_canceled.store(true); }
    bool canceled() const { return m_canceled.load(); }

private:
    std::atomic<bool> m_canceled = false;
};

// The thumbnail of the entry, awaited on the caller's thread; never throws. A request cancelled
// before the queue reaches it gives no image and `missing` false without touching the file; one
// cancelled later still finishes and caches its image.
QCoro::Task<Result> load(CreatorLibraryAsset asset, std::shared_ptr<Request> request = {});

// "<path>|<modification seconds since 1970>|<size in bytes>", "0.0" and 0 for parts that cannot
// be read.
QString key(const QString& path);

SerialQueue& queue();
LruCache<QString, QImage>& cache();
// Decodes tried so far in this process.
int decodes();

} // namespace CreatorAssetThumbnails
