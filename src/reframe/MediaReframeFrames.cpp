/*
 * Decodes a video's pictures at a given list of times on a background thread and hands them out
 * one by one. The constructor opens the reader and starts run(), which pushes each upright picture
 * into a small queue, and next() pops them in the same order. A decoding error travels through the
 * queue and is rethrown in next().
 */
#include "reframe/MediaReframeFrames.h"

#include "platform/media/BoundedQueue.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaVideoReader.h"

#include <QFileInfo>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <exception>
#include <thread>

namespace {

// Holds a picture or an error; a sample with an error is the last one pushed.
struct Sample {
    QImage picture;
    std::exception_ptr error;
};

} // namespace

struct MediaReframeFrames::State {
    std::unique_ptr<MediaVideoReader> reader; // used by the reading thread only once it runs
    QString name;                             // the file's name, for messages
    QList<double> times;
    qsizetype taken = 0;
    BoundedQueue<Sample> queue{1};
    // Declared last so that it is destroyed first: the thread is joined before the queue and
    // reader it uses go away.
    std::jthread thread;

    // Scales first and turns afterwards; a quarter turn just swaps the two sides.
    QImage upright(const MediaVideoFrame& frame) const
    {
        const MediaTrackInfo& track = reader->track();
        const QSize size = scaledNaturalSize(frame.width(), frame.height());
        QImage picture = frame.toQImage(size.width(), size.height());
        const Geometry::AffineTransform& t = track.preferredTransform;
        if (!t.isIdentity()) {
            // Only the turn and mirror matter; QImage places the result at the origin itself.
            picture = picture.transformed(QTransform(t.a, t.b, t.c, t.d, 0, 0));
        }
        return picture;
    }

    void run(std::stop_token stop)
    {
        const MediaTrackInfo& track = reader->track();
        // Half of this length is the margin at the end. For a track ending at 10 s with 25 frames
        // a second, times from 9.98 s on are read at 9.98 s.
        const double frameLength = track.frameRate > 0 ? 1 / track.frameRate : 1.0 / 60;
        QImage last;
        for (double time : times) {
            if (stop.stop_requested())
                break;
            Sample sample;
            try {
                double at = time;
                // The reader has no frame at or past the end; the last one stays on screen there.
                if (track.duration > 0 && at >= track.end() - frameLength / 2)
                    at = std::max(track.start, track.end() - frameLength / 2);
                // A frame that cannot be read repeats the previous picture. With no picture yet,
                // or after a stop request, the error goes on to the outer handler.
                try {
                    sample.picture = upright(reader->frame(MediaTime::fromSeconds(at), {}, {}, stop));
                } catch (const MediaError&) {
                    if (last.isNull() || stop.stop_requested())
                        throw;
                    sample.picture = last;
                }
                last = sample.picture;
            } catch (...) {
                // An exception leaving the thread function would end the process.
                sample.error = std::current_exception();
            }
            // Read before the move, which can empty the error.
            const bool failed = bool(sample.error);
            if (!queue.push(std::move(sample)) || failed)
                break;
        }
        queue.close();
    }
};

MediaReframeFrames::MediaReframeFrames(const QString& path, QList<double> times) : d(std::make_unique<State>())
{
    d->reader = std::make_unique<MediaVideoReader>(path, 0, MediaVideoThreading::sequential());
    d->name = QFileInfo(path).fileName();
    d->times = std::move(times);
    // Started last, because run() reads the fields set above without a lock.
    d->thread = std::jthread([state = d.get()](std::stop_token stop) { state->run(stop); });
}

MediaReframeFrames::~MediaReframeFrames()
{
    // Stop first, then abort the queue so that a waiting push() cannot hold up the join.
    d->thread.request_stop();
    d->queue.abort();
    if (d->thread.joinable())
        d->thread.join();
}

// Times must be the listed doubles, exactly equal and in order; a mismatch throws without using up
// an entry.
QImage MediaReframeFrames::next(double time)
{
    const QString& name = d->name;
    if (d->taken >= d->times.size() || d->times.at(d->taken) != time)
        throw MediaError(QStringLiteral("The video of \u201c%1\u201d has no frame at %2 s.").arg(name).arg(time));
    ++d->taken;
    std::optional<Sample> sample = d->queue.pop();
    if (!sample)
        throw MediaError(QStringLiteral("The video of \u201c%1\u201d has no frame at %2 s.").arg(name).arg(time));
    if (sample->error)
        std::rethrow_exception(sample->error);
    return sample->picture;
}

QSize MediaReframeFrames::scaledNaturalSize(double width, double height)
{
    // The factor never exceeds 1, so small pictures keep their size. A width of twice maximumSide
    // gives 0.5.
    const double scale = std::min({1.0, maximumSide / std::max(width, 1.0), maximumSide / std::max(height, 1.0)});
    return QSize(std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale))));
}
