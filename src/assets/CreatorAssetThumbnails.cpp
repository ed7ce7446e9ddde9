/*
 * Serves overlay previews from a memory cache and decodes a file only on a miss. load() hands
 * make() to the serial queue, so lookup, decode and insert for one entry finish before the next
 * begins, and two requests for the same unchanged file don't normally decode it twice.
 */
#include "assets/CreatorAssetThumbnails.h"

#include "assets/ThumbnailStills.h"

#include "base/NumberText.h"

#include <QDateTime>
#include <QFileInfo>

#include <qcoro/qcorofuture.h>

namespace CreatorAssetThumbnails {
namespace {

// Atomic because the queue's work raises it while decodes() may be read from another thread; cache
// hits leave it alone, failed decodes count.
std::atomic<int> decodeCount = 0;

Result make(const CreatorLibraryAsset& asset, const std::shared_ptr<Request>& request)
{
    // A null request can't be cancelled and goes straight on.
    if (request && request->canceled())
        return {};
    const std::optional<QUrl> url = asset.resolve();
    if (!url)
        return {std::nullopt, true};
    const QString path = url->toLocalFile();
    const QString entry = key(path);
    if (std::optional<QImage> held = cache().object(entry))
        return {std::move(held), false};
    ++decodeCount;
    std::optional<QImage> image = asset.kind == CreatorAssetKind::image
        ? ThumbnailStills::picture(path, maximumPixelSize)
        : ThumbnailStills::movieFrame(path, MediaTime::fromSeconds(frameSeconds), Geometry::Size{frameWidth, frameHeight},
                                      true);
    // A failed decode isn't cached, so the next load tries again; it returns no image with
    // `missing` false, unlike an unresolved entry.
    if (image)
        cache().insert(entry, *image, ThumbnailStills::cost(*image));
    return {std::move(image), false};
}

} // namespace

QCoro::Task<Result> load(CreatorLibraryAsset asset, std::shared_ptr<Request> request)
{
    // Made in a statement of its own: g++ 12 destroys temporaries of a co_await expression twice.
    const QFuture<Result> made = queue().async([asset = std::move(asset), request = std::move(request)] {
        // The closure owns the asset and a share of the request, so the queued work needs nothing
        // from the caller.
        return make(asset, request);
    });
    co_return co_await made;
}

QString key(const QString& path)
{
    const QFileInfo file(path);
    const bool exists = file.exists();
    const QDateTime modified = exists ? file.lastModified() : QDateTime();
    // Dividing as double keeps the milliseconds: 1500 ms becomes 1.5, so two saves within one
    // second can still get different keys.
    const QString seconds = modified.isValid() ? NumberText::format(double(modified.toMSecsSinceEpoch()) / 1000.0)
                                               : QStringLiteral("0.0");
    return path + QLatin1Char('|') + seconds + QLatin1Char('|') + QString::number(exists ? file.size() : 0);
}

LruCache<QString, QImage>& cache()
{
    static LruCache<QString, QImage> images(countLimit, costLimit);
    return images;
}

SerialQueue& queue()
{
    // The cache is made first so that it outlives the queue: at exit the queue waits for work
    // that still reads the cache.
    cache();
    static SerialQueue serial(QStringLiteral("com.vellumtide.overlay-thumbnails"));
    return serial;
}

int decodes()
{
    return decodeCount.load();
}

} // namespace CreatorAssetThumbnails
