/*
 * Makes small stills from media files, one request at a time for each maker. image() waits in
 * acquire(), looks in the cache, and on a miss has decodeRED or decodeMovie do the work in the
 * background before it stores the result. The busy flag, the queue and the cache are used without
 * a lock, so they must stay out of the background lambdas. Failures and stopped requests both end
 * as a null image.
 */
#include "timeline/TimelineThumbnail.h"

#include "red/NativeREDMedia.h"
#include "red/NativeREDSource.h"
#include "red/REDFrameImage.h"

#include "platform/media/MediaImageGenerator.h"

#include "base/BackgroundWork.h"
#include "base/NumberText.h"
#include "base/ScopeExit.h"
#include "base/StoredJson.h"

#include <QFile>
#include <QFileInfo>
#include <QFuture>

#include <qcoro/qcorofuture.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// Shrinks an image until its longer side is edge, and never enlarges it: 1920 × 1080 at 160 has
// scale 1/12 and becomes 160 × 90. The lower bound of 1 keeps a very thin image from losing a side
// to rounding.
QImage scaledToEdge(const QImage& image, int edge)
{
    if (image.isNull())
        return image;
    const double scale = std::min(double(edge) / std::max(image.width(), image.height()), 1.0);
    if (scale >= 1)
        return image;
    const int width = std::max(1, int(std::lround(image.width() * scale)));
    const int height = std::max(1, int(std::lround(image.height() * scale)));
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The time on the 1/600 s grid of the movie path, never before 0.
qint64 gridTicks(double at)
{
    // Clamping first bounds the product to 6e11, which fits the integer. 1.5 s gives tick 900.
    return std::llround(std::clamp(at, 0.0, 1e9) * 600);
}

} // namespace

TimelineThumbnail::TimelineThumbnail() = default;

TimelineThumbnail& TimelineThumbnail::shared()
{
    // Made on first use and never deleted, so no destructor runs while the process shuts down.
    static TimelineThumbnail* instance = new TimelineThumbnail;
    return *instance;
}

QCoro::Task<QImage> TimelineThumbnail::load(QUrl url, double at, std::optional<REDRawSettings> raw,
                                            std::stop_token stop, int edge)
{
    return shared().image(std::move(url), at, std::move(raw), std::move(stop), edge);
}

QCoro::Task<QImage> TimelineThumbnail::loadExact(QUrl url, double at, std::optional<REDRawSettings> raw,
                                                 std::stop_token stop, int edge)
{
    return shared().image(std::move(url), at, std::move(raw), std::move(stop), edge, true);
}

QString TimelineThumbnail::rawKey(const std::optional<REDRawSettings>& raw)
{
    try {
        const Json value = raw ? raw->toJson() : Json(nullptr);
        return QString::fromLatin1(StoredJson::serialize(value, -1).toBase64());
    } catch (const std::exception&) {
        return {};
    }
}

QString TimelineThumbnail::cacheKey(const QString& path, double at, const std::optional<REDRawSettings>& raw,
                                    int edge, bool exact)
{
    // Size and modification time are part of the key, so a file rewritten in place misses its old
    // entries.
    double modified = 0;
    qint64 size = 0;
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        modified = double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) / 1e9;
        size = qint64(info.st_size);
    }
    // Times within the same tenth share one still: 12.34 and 12.38 both give 123.
    const qint64 tenth = qint64(std::trunc(at * 10));
    QString key = path + QLatin1Char(':') + QString::number(tenth) + QLatin1Char(':') + NumberText::format(modified)
                  + QLatin1Char(':') + QString::number(size) + QLatin1Char(':') + rawKey(raw);
    if (edge != maximumEdge)
        key += QLatin1Char(':') + QString::number(edge);
    // A tenth is too coarse for exact stills: 2.00 and 2.04 s both give 20, but their ticks are
    // 1200 and 1224. decodeMovie asks for the same tick, so the key names the time that is
    // decoded.
    if (exact)
        key += QStringLiteral(":@") + QString::number(gridTicks(at));
    return key;
}

QCoro::Task<> TimelineThumbnail::acquire()
{
    // A free turn is taken at once. Otherwise the request queues a promise and stays suspended
    // until release() finishes it.
    if (!m_busy) {
        m_busy = true;
        co_return;
    }
    auto turn = std::make_shared<QPromise<void>>();
    turn->start();
    // Taken before the promise moves into the queue, since turn is empty after that.
    const QFuture<void> granted = turn->future();
    m_waiting.push_back(std::move(turn));
    co_await granted;
}

void TimelineThumbnail::release()
{
    // The flag drops only when nobody waits. During a handover it stays set, so a request arriving
    // before the next one resumes has to queue behind it.
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    // The turn passes straight to the first waiting request.
    const std::shared_ptr<QPromise<void>> next = m_waiting.front();
    // Off the queue before it is granted, so the same turn cannot be granted twice; the local
    // pointer keeps the promise alive through finish().
    m_waiting.pop_front();
    next->finish();
}

// Tasks and futures are made in statements of their own: g++ 12 destroys a temporary of a
// co_await expression twice.
QCoro::Task<QImage> TimelineThumbnail::image(QUrl url, double at, std::optional<REDRawSettings> raw,
                                             std::stop_token stop, int edge, bool exact)
{
    // Raised before the key and cost are computed, so both use the edge that is really decoded.
    edge = std::max(edge, 1);
    // Leaves before acquire(), so there is no turn to give back.
    if (!std::isfinite(at) || stop.stop_requested())
        co_return QImage();
    QCoro::Task<> waiting = acquire();
    co_await std::move(waiting);
    // Set up only once the turn is held, and covers each exit below. An exit that kept the turn
    // would leave the queued requests waiting for good.
    ScopeExit turn([this] { release(); });
    if (stop.stop_requested())
        co_return QImage();

    const QString path = url.toLocalFile();
    const QString key = cacheKey(path, at, raw, edge, exact);
    if (const std::optional<QImage> cached = m_cache.object(key))
        co_return *cached;

    ++m_decodes;
    QImage still;
    if (QFileInfo(path).suffix().toLower() == QLatin1String("r3d")) {
        QCoro::Task<QImage> decoding = decodeRED(url, at, raw.value_or(REDRawSettings()), stop, edge);
        still = co_await std::move(decoding);
    } else {
        QCoro::Task<QImage> decoding = decodeMovie(path, at, stop, edge, exact);
        still = co_await std::move(decoding);
    }
    // Null stills stay out of the cache, so a later request for the same key tries the file again.
    if (still.isNull() || stop.stop_requested())
        co_return QImage();
    m_cache.insert(key, still, cost(edge));
    co_return still;
}

QCoro::Task<QImage> TimelineThumbnail::decodeRED(QUrl url, double at, REDRawSettings raw, std::stop_token stop,
                                                 int edge)
{
    std::shared_ptr<NativeREDSource> source;
    // A failure to open the clip becomes a null image here, so image() handles it like a clip
    // without a still.
    try {
        QCoro::Task<std::shared_ptr<NativeREDSource>> opening = NativeREDMedia::source(url, stop);
        source = co_await std::move(opening);
    } catch (const std::exception&) {
        co_return QImage();
    }
    if (!source || stop.stop_requested())
        co_return QImage();
    // The lambda holds its own copies, and its shared pointer keeps the source alive until the
    // background work is over.
    const QFuture<BackgroundWork::Outcome<QImage>> decoding =
        BackgroundWork::start<QImage>([source, at, raw, stop, edge]() -> QImage {
            if (stop.stop_requested())
                return {};
            // A time past the end uses the clip's duration. The inner max keeps the upper bound
            // from falling below 0, which std::clamp does not allow.
            const double t = std::clamp(at, 0.0, std::max(source->duration(), 0.0));
            const QImage still = scaledToEdge(REDFrameImage::premultiplied(source->frame(t, raw, 16)), edge);
            return stop.stop_requested() ? QImage() : still;
        });
    const BackgroundWork::Outcome<QImage> outcome = co_await decoding;
    co_return outcome.value.value_or(QImage());
}

QCoro::Task<QImage> TimelineThumbnail::decodeMovie(QString path, double at, std::stop_token stop, int edge,
                                                   bool exact)
{
    const QFuture<BackgroundWork::Outcome<QImage>> decoding =
        BackgroundWork::start<QImage>([path, at, stop, edge, exact]() -> QImage {
            MediaImageGeneratorOptions options;
            options.appliesPreferredTransform = true;
            options.maximumSize = Geometry::Size{double(edge), double(edge)};
            // Without a window the generator answers the frame shown at the time itself.
            const MediaTime window = exact ? MediaTime() : MediaTime::fromSeconds(0.5);
            options.toleranceBefore = window;
            options.toleranceAfter = window;
            MediaImageGenerator generator(path, options);
            // The time on the 1/600 s grid, as ticks of the media clock.
            const MediaTime time{gridTicks(at) * (MediaTime::timescale / 600)};
            return generator.copyQImage(time, nullptr, stop);
        });
    const BackgroundWork::Outcome<QImage> outcome = co_await decoding;
    co_return outcome.value.value_or(QImage());
}
