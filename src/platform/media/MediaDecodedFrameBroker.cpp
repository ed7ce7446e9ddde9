#include "MediaDecodedFrameBroker.h"

#include "MediaVideoReader.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

constexpr qint64 notYet = std::numeric_limits<qint64>::min();
// Frame threads of a shared decoder and of a lease's own: each holds a picture of its own, and
// four decode 1080p several times faster than the readers of one export use it.
constexpr int sharedDecoderThreads = 4;
// How long a lease that must not wait indefinitely waits for the slowest before it goes its own way.
constexpr std::chrono::milliseconds patience{200};

// The bytes of the buffers behind a frame.
qint64 bytesOf(const MediaVideoFrame& frame)
{
    qint64 total = 0;
    if (const AVFrame* f = frame.avFrame())
        for (const AVBufferRef* buffer : f->buf)
            if (buffer)
                total += qint64(buffer->size);
    return total;
}

} // namespace

struct MediaDecodedFrameBroker::State {
    Window window;
    std::mutex mutex;
    std::map<std::pair<QString, int>, std::shared_ptr<Decoder>> decoders;
    std::atomic<qint64> decoded{0};
};

struct MediaDecodedFrameBroker::Decoder {
    QString path;
    int videoTrack = 0;
    // Used by the one lease that is decoding; opened before the first lease, closed after the last.
    std::unique_ptr<MediaVideoReader> reader;
    MediaTrackInfo track;

    std::mutex mutex;
    std::condition_variable_any changed;
    // Under the mutex.
    quint64 generation = 0;
    std::map<qint64, MediaVideoFrame> held; // by requested time, none behind the slowest lease
    qint64 heldBytes = 0;
    qint64 frontier = notYet;               // the latest time the shared reader answered
    bool decoding = false;
    int nextLease = 0;
    std::map<int, qint64> positions; // each lease's latest requested time

    void notify()
    {
        ++generation;
        changed.notify_all();
    }

    qint64 slowest(int except = -1) const
    {
        qint64 least = std::numeric_limits<qint64>::max();
        for (const auto& [id, position] : positions)
            if (id != except)
                least = std::min(least, position);
        return least;
    }

    void hold(qint64 time, const MediaVideoFrame& frame)
    {
        if (held.emplace(time, frame).second)
            heldBytes += bytesOf(frame);
    }

    // Frames every lease has passed go.
    void release()
    {
        const auto end = held.lower_bound(slowest());
        for (auto i = held.begin(); i != end; i = held.erase(i))
            heldBytes -= bytesOf(i->second);
    }

    bool full(const Window& window) const
    {
        const int count = int(held.size());
        return count >= window.frames || (count >= window.minimumFrames && heldBytes >= window.bytes);
    }
};

struct MediaDecodedFrameBroker::Lease::State {
    std::shared_ptr<MediaDecodedFrameBroker::State> broker;
    std::shared_ptr<Decoder> decoder;
    int id = 0;
    bool mayWait = true;
    // Gone its own way for the rest of the lease: decodes on its own, holds nobody back.
    bool detached = false;
    std::unique_ptr<MediaVideoReader> own;
    // Frames in a row that came from the shared decoder; a private decoder goes after enough of
    // them, not after one, so a lease whose times only now and then meet the others' keeps it.
    int sharedInARow = 0;

    MediaVideoFrame decodeOwn(MediaTime time)
    {
        sharedInARow = 0;
        if (!own)
            own = std::make_unique<MediaVideoReader>(decoder->path, decoder->videoTrack,
                                                     MediaVideoThreading::sequential(sharedDecoderThreads));
        const qint64 before = own->decodedFrames();
        MediaVideoFrame frame = own->frame(time);
        broker->decoded += own->decodedFrames() - before;
        return frame;
    }

    // Back in step with the others for a while: the private decoder is no longer needed.
    void sharedFrame()
    {
        if (own && ++sharedInARow >= 16)
            own.reset();
    }
};

MediaDecodedFrameBroker::MediaDecodedFrameBroker() : MediaDecodedFrameBroker(Window{}) {}

MediaDecodedFrameBroker::MediaDecodedFrameBroker(Window window) : d(std::make_shared<State>())
{
    d->window = window;
    d->window.frames = std::max(1, d->window.frames);
    d->window.minimumFrames = std::clamp(d->window.minimumFrames, 1, d->window.frames);
}

MediaDecodedFrameBroker::~MediaDecodedFrameBroker() = default;

std::unique_ptr<MediaDecodedFrameBroker::Lease> MediaDecodedFrameBroker::lease(const QString& path, int videoTrack,
                                                                             bool mayWait)
{
    auto state = std::make_unique<Lease::State>();
    state->broker = d;
    state->mayWait = mayWait;
    std::lock_guard lock(d->mutex);
    std::shared_ptr<Decoder>& decoder = d->decoders[{path, videoTrack}];
    if (!decoder) {
        auto opened = std::make_shared<Decoder>();
        opened->path = path;
        opened->videoTrack = videoTrack;
        try {
            opened->reader = std::make_unique<MediaVideoReader>(path, videoTrack,
                                                                MediaVideoThreading::sequential(sharedDecoderThreads));
        } catch (...) {
            d->decoders.erase({path, videoTrack});
            throw;
        }
        opened->track = opened->reader->track();
        decoder = std::move(opened);
    }
    state->decoder = decoder;
    std::lock_guard decoderLock(decoder->mutex);
    state->id = decoder->nextLease++;
    decoder->positions[state->id] = notYet;
    return std::unique_ptr<Lease>(new Lease(std::move(state)));
}

const MediaDecodedFrameBroker::Window& MediaDecodedFrameBroker::window() const
{
    return d->window;
}

int MediaDecodedFrameBroker::openDecoders() const
{
    std::lock_guard lock(d->mutex);
    return int(d->decoders.size());
}

qint64 MediaDecodedFrameBroker::decodedFrames() const
{
    return d->decoded;
}

MediaDecodedFrameBroker::Lease::Lease(std::unique_ptr<State> state) : d(std::move(state)) {}

MediaDecodedFrameBroker::Lease::~Lease()
{
    d->own.reset();
    std::shared_ptr<Decoder> closing;
    {
        std::lock_guard lock(d->broker->mutex);
        std::lock_guard decoderLock(d->decoder->mutex);
        Decoder& decoder = *d->decoder;
        decoder.positions.erase(d->id);
        decoder.release();
        decoder.notify();
        if (decoder.positions.empty()) {
            d->broker->decoders.erase({decoder.path, decoder.videoTrack});
            closing = std::move(d->decoder);
        }
    }
    // The last lease closes the decoder, outside the locks.
    if (closing) {
        closing->held.clear();
        closing->heldBytes = 0;
        closing->reader.reset();
    }
}

const MediaTrackInfo& MediaDecodedFrameBroker::Lease::track() const
{
    return d->decoder->track;
}

std::optional<MediaVideoFrame> MediaDecodedFrameBroker::Lease::frame(MediaTime time, std::stop_token stop)
{
    Decoder& decoder = *d->decoder;
    std::unique_lock lock(decoder.mutex);
    const auto wait = [&] {
        const quint64 generation = decoder.generation;
        decoder.changed.wait(lock, stop, [&] { return decoder.generation != generation; });
        return !stop.stop_requested();
    };
    const auto moveTo = [&] {
        if (d->detached)
            return;
        decoder.positions[d->id] = time.value;
        decoder.release();
        decoder.notify();
    };
    std::optional<std::chrono::steady_clock::time_point> deadline;
    for (;;) {
        if (d->detached)
            break;
        if (const auto found = decoder.held.find(time.value); found != decoder.held.end()) {
            MediaVideoFrame frame = found->second;
            moveTo();
            lock.unlock();
            d->sharedFrame();
            return frame;
        }
        if (time.value <= decoder.frontier)
            break; // behind the shared decoder
        if (decoder.decoding) {
            if (!wait())
                return std::nullopt;
            continue;
        }
        const bool slowest = decoder.positions[d->id] <= decoder.slowest(d->id);
        if (decoder.full(d->broker->window) && !slowest) {
            if (d->mayWait) {
                if (!wait())
                    return std::nullopt;
                continue;
            }
            // Waits a while, then leaves the others: its reader pulls other tracks in lockstep,
            // and waiting on could close a circle through them.
            if (!deadline)
                deadline = std::chrono::steady_clock::now() + patience;
            const quint64 generation = decoder.generation;
            if (decoder.changed.wait_until(lock, stop, *deadline, [&] { return decoder.generation != generation; }))
                continue;
            if (stop.stop_requested())
                return std::nullopt;
            d->detached = true;
            decoder.positions.erase(d->id);
            decoder.release();
            decoder.notify();
            break;
        }
        decoder.decoding = true;
        lock.unlock();
        MediaVideoFrame frame;
        try {
            const qint64 before = decoder.reader->decodedFrames();
            frame = decoder.reader->frame(time);
            d->broker->decoded += decoder.reader->decodedFrames() - before;
        } catch (...) {
            lock.lock();
            decoder.decoding = false;
            decoder.notify();
            throw;
        }
        lock.lock();
        decoder.decoding = false;
        decoder.frontier = time.value;
        decoder.hold(time.value, frame);
        moveTo();
        lock.unlock();
        d->sharedFrame();
        return frame;
    }
    moveTo();
    lock.unlock();
    return d->decodeOwn(time);
}
