/*
 * Picks a clip and decodes one still from it. frame() is the asynchronous path: it resolves the
 * media on a worker thread, then either hands an ordinary file to fileFrame or opens a RED clip
 * and hands it to redFrame, each on a worker too. Exceptions are caught within each stage and
 * become an empty result, so callers handle a single kind of failure.
 */
#include "library/VideoCoverExtraction.h"

#include "red/NativeREDMedia.h"
#include "red/NativeREDSource.h"
#include "red/REDFrameImage.h"

#include "platform/media/MediaImageGenerator.h"

#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace VideoCoverExtraction {

std::optional<VideoClip> coverClip(const VideoDesign& design)
{
    if (design.clips.isEmpty())
        return std::nullopt;
    QList<VideoClip> clips = design.clips;
    // The sort must be stable for ties to keep their stored order: positions 4, 0, 0 give the
    // second stored clip.
    std::stable_sort(clips.begin(), clips.end(),
                     [](const VideoClip& a, const VideoClip& b) { return a.position < b.position; });
    return clips.first();
}

std::optional<QImage> fileFrame(const QUrl& file, double inPoint)
{
    // llround has no defined result for NaN or infinity, so these are turned away first.
    if (!std::isfinite(inPoint))
        return std::nullopt;
    try {
        MediaImageGeneratorOptions options;
        options.appliesPreferredTransform = true;
        options.maximumSize = Geometry::Size{double(maximumWidth), double(maximumHeight)};
        MediaImageGenerator generator(file.toLocalFile(), options);
        // The in point on the 1/600 s grid, as ticks of the media clock.
        const MediaTime time{std::llround(inPoint * 600) * (MediaTime::timescale / 600)};
        // An in point of 1.001 s lands on grid step 601, as 1.001 * 600 = 600.6 rounds up. The
        // ticks per step come from an integer division, so the grid is exact only while the
        // timescale is a multiple of 600.
        QImage image = generator.copyQImage(time);
        if (image.isNull())
            return std::nullopt;
        return image;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<QImage> redFrame(const NativeREDSource& source, double inPoint, const REDRawSettings& raw)
{
    try {
        const int divisor = source.divisor(redShortEdge, false);
        const QImage decoded = REDFrameImage::premultiplied(source.frame(inPoint, raw, divisor));
        if (decoded.isNull())
            return std::nullopt;
        const double scale = std::min(double(maximumWidth) / decoded.width(), 1.0);
        if (scale >= 1)
            return decoded;
        // Only the width sets the scale: 960 x 540 becomes 480 x 270, while a tall frame may stay
        // higher than 300. The lower bound of 1 keeps a very flat frame from rounding to height 0.
        const int width = std::max(1, qRound(decoded.width() * scale));
        const int height = std::max(1, qRound(decoded.height() * scale));
        return decoded.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Futures and tasks are made in statements of their own: g++ 12 destroys a temporary of a
// co_await expression twice.
QCoro::Task<std::optional<QImage>> frame(VideoClip clip)
{
    // The worker gets its own copy of the source and so never reads the coroutine's clip.
    const QFuture<std::optional<QUrl>> resolving = QtConcurrent::run([source = clip.source]() -> std::optional<QUrl> {
        try {
            return source.resolve();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    });
    const std::optional<QUrl> file = co_await resolving;
    if (!file)
        co_return std::nullopt;

    if (!clip.source.isRED()) {
        const QFuture<std::optional<QImage>> copying =
            QtConcurrent::run([url = *file, inPoint = clip.inPoint] { return fileFrame(url, inPoint); });
        co_return co_await copying;
    }

    std::shared_ptr<NativeREDSource> source;
    try {
        auto opening = NativeREDMedia::source(*file);
        source = co_await std::move(opening);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
    if (!source)
        co_return std::nullopt;
    // Capturing the shared pointer keeps the RED clip open until decoding ends.
    const QFuture<std::optional<QImage>> decoding =
        QtConcurrent::run([source, inPoint = clip.inPoint, raw = clip.raw] { return redFrame(*source, inPoint, raw); });
    co_return co_await decoding;
}

} // namespace VideoCoverExtraction
