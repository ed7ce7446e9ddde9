#include "MediaDecodedFrameBroker.h"

#include "MediaVideoReader.h"

#include "base/Cancellation.h"
#include "base/ScopeExit.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <limits>
#include <list>
#include <map>
#include <thread>
#include <mutex>
#include <set>
#include <tuple>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

constexpr qint64 notYet = std::numeric_limits<qint64>::min();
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

struct MediaDecodedFrameBroker::Decoder {
    // Used by the one lease that is decoding; opened by the first decoding (the source's first
    // decoder with the first lease).
    std::unique_ptr<MediaVideoReader> reader;
    // A frame the reader answered, and the last time it is known to show.
    struct Held {
        MediaVideoFrame frame;
        qint64 through = 0;
    };
    // Under the source's mutex.
    // By the first time each is known to show (its presentation time, or an earlier time asked
    // before the first frame), a short history behind the slowest lease; the spans do not overlap.
    std::map<qint64, Held> held;
    qint64 frontier = notYet; // the latest time the reader answered
    bool decoding = false;
    std::map<int, qint64> positions; // the leases on this decoder, each at its latest requested time
    // Where the leases that gave up waiting here went: the others that give up on the same lease
    // follow them there rather than each opening a decoder of its own.
    std::weak_ptr<Decoder> leftFor;

    qint64 slowest(int except = -1) const
    {
        qint64 least = std::numeric_limits<qint64>::max();
        for (const auto& [id, position] : positions)
            if (id != except)
                least = std::min(least, position);
        return least;
    }

    // The frame held for `time`.
    const MediaVideoFrame* find(qint64 time) const
    {
        auto found = held.upper_bound(time);
        if (found == held.begin())
            return nullptr;
        --found;
        return found->second.through >= time ? &found->second.frame : nullptr;
    }

    // Holds the reader's answer for `time`, with what the reader knows of the times it shows and
    // of the picture before it, which then shows up to it.
    void hold(qint64 time, const MediaVideoFrame& frame, const MediaVideoReader::Shown& shown)
    {
        const auto showing = [&](qint64 at) {
            return std::find_if(held.begin(), held.end(),
                                [&](const auto& entry) { return entry.second.frame.time().value == at; });
        };
        const qint64 through = std::max(time, shown.through.value);
        qint64 first = std::min(time, frame.time().value);
        if (const auto same = showing(frame.time().value); same != held.end()) {
            // Answered before, for another time.
            first = std::min(first, same->first);
            const qint64 known = std::max(through, same->second.through);
            held.erase(same);
            held.insert_or_assign(first, Held{frame, known});
        } else {
            held.insert_or_assign(first, Held{frame, through});
        }
        if (shown.previous)
            if (const auto previous = showing(shown.previous->first.value); previous != held.end())
                previous->second.through = std::max(previous->second.through, shown.previous->second.value);
    }

    // The first frame held that shows at or after `time`.
    std::map<qint64, Held>::iterator from(qint64 time)
    {
        return std::find_if(held.begin(), held.end(), [&](const auto& entry) { return entry.second.through >= time; });
    }

    // Frames every lease on it has passed go, but for the window's history of the latest of them.
    void release(const Window& window)
    {
        const auto end = from(slowest());
        int behind = int(std::distance(held.begin(), end));
        qint64 behindBytes = 0;
        for (auto i = held.begin(); i != end; ++i)
            behindBytes += bytesOf(i->second.frame);
        for (auto i = held.begin(); i != end && (behind > window.history || behindBytes > window.bytes);) {
            behindBytes -= bytesOf(i->second.frame);
            --behind;
            i = held.erase(i);
        }
    }

    // Whether the frames ahead of the slowest lease fill the window.
    bool full(const Window& window) const
    {
        const qint64 least = slowest();
        int count = 0;
        qint64 bytes = 0;
        for (const auto& entry : held) {
            if (entry.second.through >= least) {
                ++count;
                bytes += bytesOf(entry.second.frame);
            }
        }
        return count >= window.frames || (count >= window.minimumFrames && bytes >= window.bytes);
    }
};

struct MediaDecodedFrameBroker::Source {
    QString path;
    int videoTrack = 0;
    int shortEdgeLimit = 0;
    Window window;
    MediaTrackInfo track;
    // The file's streams as its first reader found them: its further readers open without a probe.
    std::shared_ptr<const MediaInput::Probed> probed;

    std::mutex mutex;
    std::condition_variable_any changed;
    // Under the mutex.
    quint64 generation = 0;
    std::list<std::shared_ptr<Decoder>> decoders;
    int nextLease = 0;
    int leases = 0; // and leases waiting for it to open
    bool opening = false; // its first reader opens
    // Its last lease went and its reader is on its way to rest, where the next lease of the file
    // finds it: such a lease waits until it is there. Under the broker's mutex.
    bool closing = false;
    bool rested = false; // under the mutex
    std::exception_ptr failure; // of that opening
    // Each lease's latest step between two times it asked (0: not known, or not forward).
    std::map<int, qint64> steps;
    // The leases that ask at the pace of playback (see MediaVideoReader::setPaced).
    std::set<int> paced;

    // Whether decoders may leave out pictures: unless two leases ask at different steps (a 30 and
    // a 60 fps preview of 60 fps footage), when one of them is shown what the other's step passes.
    bool stepsAgree() const
    {
        qint64 step = 0;
        for (const auto& [id, each] : steps) {
            if (each != 0 && step != 0 && each != step)
                return false;
            step = each != 0 ? each : step;
        }
        return true;
    }

    // Whether every lease on `decoder` asks at the pace of playback.
    bool pacedOn(const Decoder& decoder) const
    {
        return std::all_of(decoder.positions.cbegin(), decoder.positions.cend(),
                           [&](const auto& position) { return paced.contains(position.first); });
    }

    void notify()
    {
        ++generation;
        changed.notify_all();
    }

    // Takes lease `id` off `decoder`; answers the decoder when that leaves it unused and another
    // remains (taken out of the list, to be closed outside the lock).
    std::shared_ptr<Decoder> leave(const std::shared_ptr<Decoder>& decoder, int id)
    {
        decoder->positions.erase(id);
        decoder->release(window);
        notify();
        if (!decoder->positions.empty() || decoder->decoding || decoders.size() < 2)
            return {};
        decoders.remove(decoder);
        return decoder;
    }

    // Reduced frames reuse the buffers of those every lease has let go.
    // Spread over several threads: the leases sharing the frame wait for it.
    MediaVideoFrame reduced(const MediaVideoFrame& frame) const
    {
        return frame.reducedTo(shortEdgeLimit, pool.get(), true);
    }
    std::unique_ptr<MediaFramePool> pool = std::make_unique<MediaFramePool>();

    // The reader of a decoder that went, for the next decoder the source needs; closed with the
    // source.
    std::mutex spareMutex;
    std::condition_variable spareParked;
    std::unique_ptr<MediaVideoReader> spare;
};

struct MediaDecodedFrameBroker::State : std::enable_shared_from_this<MediaDecodedFrameBroker::State> {
    Window window;
    MediaVideoThreading threading = MediaVideoThreading::sequential(defaultDecoderThreads);
    mutable std::mutex mutex;
    std::map<std::tuple<QString, int, int>, std::shared_ptr<Source>> sources;
    std::atomic<qint64> decoded{0};
    std::atomic<int> ownDecoders{0};
    std::atomic<int> opened{0};
    std::atomic<qint64> contexts{0};
    std::atomic<qint64> handOvers{0};
    std::atomic<qint64> detached{0};

    bool skipUnshown = false;

    // Readers of sources whose last lease went, newest first; under their own lock.
    struct Resting {
        QString path;
        int videoTrack = 0;
        std::unique_ptr<MediaVideoReader> reader;
        std::chrono::steady_clock::time_point since;
    };
    std::mutex restingMutex;
    std::list<Resting> resting;

    // Closes the readers that rested for the window's rest time (on the application's thread).
    void reap()
    {
        using namespace std::chrono;
        std::list<Resting> closing;
        {
            std::lock_guard lock(restingMutex);
            const steady_clock::time_point now = steady_clock::now();
            const auto rest = milliseconds(window.restMilliseconds);
            while (!resting.empty() && resting.back().since + rest <= now)
                closing.splice(closing.end(), resting, std::prev(resting.end()));
            // A timer that came a moment early comes again.
            if (!resting.empty())
                reapLater(int(ceil<milliseconds>(resting.back().since + rest - now).count()));
        }
        if (closing.empty())
            return;
        // A decoder's threads and buffers take a moment to close: not on the application's thread.
        if (closer.joinable())
            closer.join();
        closer = std::jthread([closing = std::move(closing)]() mutable { closing.clear(); });
    }
    // Closes the readers whose rest is over; joined with the broker.
    std::jthread closer;

    // Has the application's thread reap in `milliseconds`; without an application, resting
    // readers close with the broker or as newer ones take their place.
    void reapLater(int milliseconds)
    {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application)
            return;
        QMetaObject::invokeMethod(
            application,
            [application, milliseconds, weak = weak_from_this()] {
                QTimer::singleShot(milliseconds, Qt::PreciseTimer, application, [weak] {
                    if (const std::shared_ptr<State> state = weak.lock())
                        state->reap();
                });
            },
            Qt::QueuedConnection);
    }

    // A reader for a decoder of the source: its spare, else a resting one, else a new one.
    // `awaitSpare`: another decoder's leases may be about to leave it, which parks its reader as
    // the spare; waited for a moment.
    std::unique_ptr<MediaVideoReader> open(Source& source, bool awaitSpare = false)
    {
        std::unique_ptr<MediaVideoReader> spare;
        {
            std::unique_lock lock(source.spareMutex);
            if (awaitSpare)
                source.spareParked.wait_for(lock, std::chrono::milliseconds(window.spareMilliseconds),
                                            [&] { return source.spare != nullptr; });
            spare = std::move(source.spare);
        }
        if (spare && spare->fileUnchanged())
            return spare;
        if (std::unique_ptr<MediaVideoReader> reader = wake(source.path, source.videoTrack))
            return reader;
        ++opened;
        auto reader = std::make_unique<MediaVideoReader>(source.path, source.videoTrack, threading, source.probed);
        contexts += reader->decoderOpenings();
        reader->setSkipsUnshownFrames(skipUnshown);
        return reader;
    }

    // A resting reader of the file and track, unless the file changed since it was opened.
    std::unique_ptr<MediaVideoReader> wake(const QString& path, int videoTrack)
    {
        std::unique_ptr<MediaVideoReader> reader;
        {
            std::lock_guard lock(restingMutex);
            const auto found = std::find_if(resting.begin(), resting.end(), [&](const Resting& entry) {
                return entry.path == path && entry.videoTrack == videoTrack;
            });
            if (found == resting.end())
                return nullptr;
            reader = std::move(found->reader);
            resting.erase(found);
        }
        return reader->fileUnchanged() ? std::move(reader) : nullptr;
    }

    // Keeps the reader of a source whose last lease went, its decoder closed; called outside the
    // locks.
    void rest(const QString& path, int videoTrack, std::unique_ptr<MediaVideoReader> reader)
    {
        if (!reader)
            return;
        reader->letGo();
        std::list<Resting> dropped;
        std::lock_guard lock(restingMutex);
        for (auto i = resting.begin(); i != resting.end();) {
            const auto next = std::next(i);
            if (i->path == path && i->videoTrack == videoTrack)
                dropped.splice(dropped.end(), resting, i);
            i = next;
        }
        resting.push_front({path, videoTrack, std::move(reader), std::chrono::steady_clock::now()});
        while (int(resting.size()) > restingReaders)
            dropped.splice(dropped.end(), resting, std::prev(resting.end()));
        reapLater(window.restMilliseconds);
    }

    // Keeps the reader of a decoder that goes as the source's spare, unless it has one; called
    // outside the source's lock. The next decoder of the source seeks it in a moment: the
    // pictures in flight empty beside it (counted with the decoders opened).
    void park(Source& source, std::unique_ptr<MediaVideoReader> reader)
    {
        if (!reader)
            return;
        const qint64 before = reader->decoderOpenings();
        reader->letGo(true);
        contexts += reader->decoderOpenings() - before;
        std::lock_guard lock(source.spareMutex);
        if (!source.spare) {
            source.spare = std::move(reader);
            source.spareParked.notify_all();
        }
    }

    // Closes decoders taken out of their source, outside its lock, keeping a reader for the next.
    void close(Source& source, std::vector<std::shared_ptr<Decoder>>& decoders)
    {
        for (std::shared_ptr<Decoder>& decoder : decoders) {
            if (decoder.use_count() == 1)
                park(source, std::move(decoder->reader));
            decoder.reset();
        }
        decoders.clear();
    }

    // The reader's frame at `time`, reduced; none when `stop` ends the decoding.
    std::optional<MediaVideoFrame> decode(MediaVideoReader& reader, const Source& source, MediaTime time,
                                          const std::stop_token& stop)
    {
        const qint64 before = reader.decodedFrames();
        const qint64 openingsBefore = reader.decoderOpenings();
        const qint64 handOversBefore = reader.handOvers();
        ScopeExit count([&] {
            decoded += reader.decodedFrames() - before;
            contexts += reader.decoderOpenings() - openingsBefore;
            handOvers += reader.handOvers() - handOversBefore;
        });
        std::optional<MediaVideoFrame> frame;
        try {
            frame = source.reduced(reader.frame(time, {}, {}, stop));
        } catch (const CancellationError&) {
        }
        return frame;
    }
};

struct MediaDecodedFrameBroker::Lease::State {
    std::shared_ptr<MediaDecodedFrameBroker::State> broker;
    std::shared_ptr<Source> source;
    // The one it sits on: from the start the source's first, where it holds back the others until
    // its first frame (so that leases started together share from their first frame).
    std::shared_ptr<Decoder> decoder;
    bool fresh = true; // no frame asked yet
    // The decoder it fell behind, which it still holds back (within the window) so that it
    // catches up there and shares again.
    std::shared_ptr<Decoder> ahead;
    int id = 0;
    bool mayWait = true;
    bool lateHoldsBack = true; // starting behind the others, it holds them back
    bool joining = false; // see lease(): holds them back starting a little behind them
    qint64 lastTime = notYet; // the time it asked last
    // Gone its own way for the rest of the lease: decodes on its own, holds nobody back.
    bool detached = false;
    std::unique_ptr<MediaVideoReader> own;
};

MediaDecodedFrameBroker::MediaDecodedFrameBroker() : MediaDecodedFrameBroker(Window{}) {}

MediaDecodedFrameBroker::MediaDecodedFrameBroker(Window window, MediaVideoThreading threading, bool skipUnshownFrames)
    : d(std::make_shared<State>())
{
    d->skipUnshown = skipUnshownFrames;
    d->threading = threading;
    d->threading.threads = std::max(0, d->threading.threads);
    d->window = window;
    d->window.frames = std::max(1, d->window.frames);
    d->window.minimumFrames = std::clamp(d->window.minimumFrames, 1, d->window.frames);
    d->window.history = std::max(0, d->window.history);
    d->window.restMilliseconds = std::max(0, d->window.restMilliseconds);
    d->window.spareMilliseconds = std::max(0, d->window.spareMilliseconds);
}

MediaDecodedFrameBroker::~MediaDecodedFrameBroker() = default;

std::unique_ptr<MediaDecodedFrameBroker::Lease> MediaDecodedFrameBroker::lease(const QString& path, int videoTrack,
                                                                             bool mayWait, int shortEdgeLimit,
                                                                             bool joining)
{
    auto state = std::make_unique<Lease::State>();
    state->broker = d;
    state->mayWait = mayWait;
    state->lateHoldsBack = d->window.lateLeasesHoldBack;
    state->joining = joining;
    shortEdgeLimit = std::max(0, shortEdgeLimit);
    const std::tuple<QString, int, int> key{path, videoTrack, shortEdgeLimit};
    std::shared_ptr<Source> source;
    bool opens = false;
    while (!source) {
        std::shared_ptr<Source> closing;
        {
            std::lock_guard lock(d->mutex);
            std::shared_ptr<Source>& entry = d->sources[key];
            if (entry && entry->closing) {
                closing = entry;
            } else {
                if (!entry) {
                    entry = std::make_shared<Source>();
                    entry->path = path;
                    entry->videoTrack = videoTrack;
                    entry->shortEdgeLimit = shortEdgeLimit;
                    entry->window = d->window;
                    entry->opening = true;
                    opens = true;
                }
                source = entry;
                std::lock_guard sourceLock(source->mutex);
                ++source->leases; // listed while it opens
            }
        }
        if (closing) {
            // A moment, for its reader to rest, open: this lease wakes it.
            std::unique_lock lock(closing->mutex);
            closing->changed.wait(lock, [&] { return closing->rested; });
        }
    }
    if (opens) {
        // The first reader opens (a probe of the file) outside the broker's lock: the leases of
        // other sources come and go meanwhile; those of this one wait for it.
        auto first = std::make_shared<Decoder>();
        std::exception_ptr failure;
        try {
            first->reader = d->open(*source);
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(d->mutex);
        std::lock_guard sourceLock(source->mutex);
        source->opening = false;
        if (failure) {
            source->failure = failure;
            --source->leases;
            if (const auto found = d->sources.find(key); found != d->sources.end() && found->second == source)
                d->sources.erase(found);
            source->notify();
            std::rethrow_exception(failure);
        }
        source->probed = first->reader->probed();
        source->track = first->reader->track();
        source->decoders.push_back(std::move(first));
        source->notify();
    }
    state->source = source;
    std::unique_lock sourceLock(source->mutex);
    source->changed.wait(sourceLock, [&] { return !source->opening; });
    if (source->failure) {
        --source->leases;
        std::rethrow_exception(source->failure);
    }
    state->id = source->nextLease++;
    state->decoder = source->decoders.front();
    state->decoder->positions[state->id] = notYet;
    return std::unique_ptr<Lease>(new Lease(std::move(state)));
}

const MediaDecodedFrameBroker::Window& MediaDecodedFrameBroker::window() const
{
    return d->window;
}

int MediaDecodedFrameBroker::openDecoders() const
{
    std::lock_guard lock(d->mutex);
    int count = d->ownDecoders;
    for (const auto& [key, source] : d->sources) {
        std::lock_guard sourceLock(source->mutex);
        for (const auto& decoder : source->decoders)
            count += decoder->reader ? 1 : 0;
    }
    return count;
}

int MediaDecodedFrameBroker::heldFrames() const
{
    std::lock_guard lock(d->mutex);
    int count = 0;
    for (const auto& [key, source] : d->sources) {
        std::lock_guard sourceLock(source->mutex);
        for (const auto& decoder : source->decoders)
            count += int(decoder->held.size());
    }
    return count;
}

qint64 MediaDecodedFrameBroker::decodedFrames() const
{
    return d->decoded;
}

int MediaDecodedFrameBroker::openedReaders() const
{
    return d->opened;
}

qint64 MediaDecodedFrameBroker::openedDecoderContexts() const
{
    return d->contexts;
}

qint64 MediaDecodedFrameBroker::handOvers() const
{
    return d->handOvers;
}

qint64 MediaDecodedFrameBroker::detaches() const
{
    return d->detached;
}

MediaDecodedFrameBroker::Lease::Lease(std::unique_ptr<State> state) : d(std::move(state)) {}

MediaDecodedFrameBroker::Lease::~Lease()
{
    if (d->own) {
        d->broker->park(*d->source, std::move(d->own));
        --d->broker->ownDecoders;
    }
    std::shared_ptr<Source> closingSource;
    std::vector<std::shared_ptr<Decoder>> closing;
    {
        std::lock_guard lock(d->broker->mutex);
        Source& source = *d->source;
        std::lock_guard sourceLock(source.mutex);
        source.steps.erase(d->id);
        source.paced.erase(d->id);
        for (std::shared_ptr<Decoder>* used : {&d->decoder, &d->ahead}) {
            if (*used)
                if (std::shared_ptr<Decoder> unused = source.leave(*used, d->id))
                    closing.push_back(std::move(unused));
            used->reset();
        }
        if (--source.leases == 0) {
            // It stays listed, closing, until its reader rests: the next lease of the file waits
            // for that reader rather than opening another.
            source.closing = true;
            closingSource = std::move(d->source);
            closing.insert(closing.end(), source.decoders.begin(), source.decoders.end());
            source.decoders.clear();
        }
    }
    // The last lease closes the decoders, outside the locks; a reader rests for the next lease.
    if (closingSource) {
        std::unique_ptr<MediaVideoReader> reader;
        {
            std::lock_guard lock(closingSource->spareMutex);
            reader = std::move(closingSource->spare);
        }
        for (const std::shared_ptr<Decoder>& decoder : closing)
            if (!reader && decoder.use_count() == 1)
                reader = std::move(decoder->reader);
        closing.clear();
        d->broker->rest(closingSource->path, closingSource->videoTrack, std::move(reader));
        std::lock_guard lock(d->broker->mutex);
        const auto found = d->broker->sources.find(
            {closingSource->path, closingSource->videoTrack, closingSource->shortEdgeLimit});
        if (found != d->broker->sources.end() && found->second == closingSource)
            d->broker->sources.erase(found);
        std::lock_guard sourceLock(closingSource->mutex);
        closingSource->rested = true;
        closingSource->notify();
    } else {
        d->broker->close(*d->source, closing);
    }
}

const MediaTrackInfo& MediaDecodedFrameBroker::Lease::track() const
{
    return d->source->track;
}

std::optional<MediaVideoFrame> MediaDecodedFrameBroker::Lease::frame(MediaTime time, std::stop_token stop, bool paced)
{
    MediaDecodedFrameBroker::State& broker = *d->broker;
    Source& source = *d->source;
    // Decoders this call left unused, closed once the lock is released.
    std::vector<std::shared_ptr<Decoder>> closing;
    std::unique_lock lock(source.mutex);
    if (d->lastTime != notYet)
        source.steps[d->id] = std::max<qint64>(0, time.value - d->lastTime);
    d->lastTime = time.value;
    if (paced)
        source.paced.insert(d->id);
    else
        source.paced.erase(d->id);
    const auto wait = [&] {
        const quint64 generation = source.generation;
        source.changed.wait(lock, stop, [&] { return source.generation != generation; });
        return !stop.stop_requested();
    };
    const auto leave = [&](std::shared_ptr<Decoder>& decoder) {
        if (decoder)
            if (std::shared_ptr<Decoder> unused = source.leave(decoder, d->id))
                closing.push_back(std::move(unused));
        decoder.reset();
    };
    // Sits on `decoder`; `holdBack`: still holds back the one it leaves, being behind it.
    const auto sitOn = [&](const std::shared_ptr<Decoder>& decoder, bool holdBack = false) {
        if (d->decoder == decoder)
            return;
        if (decoder == d->ahead) {
            d->ahead.reset(); // caught up: it sits there again
        } else if (holdBack && d->decoder && !d->ahead) {
            d->ahead = std::move(d->decoder);
        } else if (!holdBack) {
            leave(d->ahead);
        }
        leave(d->decoder);
        d->decoder = decoder;
        decoder->positions.try_emplace(d->id, notYet);
    };
    const auto passed = [&] {
        d->fresh = false;
        for (const std::shared_ptr<Decoder>& used : {d->decoder, d->ahead}) {
            if (used) {
                used->positions[d->id] = time.value;
                used->release(broker.window);
            }
        }
        source.notify();
    };
    const auto answer = [&](MediaVideoFrame frame) {
        passed();
        lock.unlock();
        broker.close(source, closing);
        return std::optional<MediaVideoFrame>(std::move(frame));
    };
    std::optional<std::chrono::steady_clock::time_point> deadline;
    qint64 waitedFor = notYet; // the slowest position the patience runs for
    for (;;) {
        if (d->detached)
            break;
        for (const std::shared_ptr<Decoder>& decoder : source.decoders) {
            if (const MediaVideoFrame* found = decoder->find(time.value)) {
                sitOn(decoder);
                return answer(*found);
            }
        }
        if (time.value <= d->decoder->frontier) {
            // Behind its decoder: the decoder nearest behind the time, else a new one.
            std::shared_ptr<Decoder> behind;
            for (const std::shared_ptr<Decoder>& decoder : source.decoders)
                if (decoder->frontier < time.value && (!behind || decoder->frontier > behind->frontier))
                    behind = decoder;
            if (!behind)
                behind = source.decoders.emplace_back(std::make_shared<Decoder>());
            // A lease joining within the window and history of the others, as readers with other
            // leads do; one further behind (a preview sought alone) would hold them back for long.
            const double frameRate = source.track.frameRate > 0 ? source.track.frameRate : 30;
            const bool joinsNear =
                d->joining
                && d->decoder->frontier - time.value
                       <= MediaTime::fromSeconds((broker.window.frames + broker.window.history) / frameRate).value;
            sitOn(behind, !d->fresh || d->lateHoldsBack || joinsNear);
            source.notify();
        }
        const std::shared_ptr<Decoder> decoder = d->decoder;
        if (decoder->decoding) {
            if (!wait())
                return std::nullopt;
            continue;
        }
        const qint64 others = decoder->slowest(d->id);
        if (decoder->full(broker.window) && decoder->positions[d->id] > others) {
            if (d->mayWait && broker.window.patience < 0) {
                if (!wait())
                    return std::nullopt;
                continue;
            }
            if (d->mayWait) {
                // Patience runs while the slowest stands still.
                if (!deadline || others != waitedFor)
                    deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(broker.window.patience);
                waitedFor = others;
                const quint64 generation = source.generation;
                if (source.changed.wait_until(lock, stop, *deadline,
                                              [&] { return source.generation != generation; }))
                    continue;
                if (stop.stop_requested())
                    return std::nullopt;
                // Goes on without it: to where the others that gave up on it went, else to the
                // decoder nearest behind the time where no lease is behind it (which could stand
                // still too), else a new one.
                deadline.reset();
                ++broker.detached;
                std::shared_ptr<Decoder> elsewhere = decoder->leftFor.lock();
                if (elsewhere && std::find(source.decoders.cbegin(), source.decoders.cend(), elsewhere)
                                     == source.decoders.cend())
                    elsewhere.reset();
                if (!elsewhere) {
                    for (const std::shared_ptr<Decoder>& other : source.decoders)
                        if (other != decoder && other->frontier < time.value && other->slowest() >= time.value
                            && (!elsewhere || other->frontier > elsewhere->frontier))
                            elsewhere = other;
                }
                if (!elsewhere)
                    elsewhere = source.decoders.emplace_back(std::make_shared<Decoder>());
                decoder->leftFor = elsewhere;
                sitOn(elsewhere);
                source.notify();
                continue;
            }
            // Waits a while, then leaves the others: its reader pulls other tracks in lockstep,
            // and waiting on could close a circle through them.
            if (!deadline)
                deadline = std::chrono::steady_clock::now() + patience;
            const quint64 generation = source.generation;
            if (source.changed.wait_until(lock, stop, *deadline, [&] { return source.generation != generation; }))
                continue;
            if (stop.stop_requested())
                return std::nullopt;
            d->detached = true;
            ++broker.detached;
            leave(d->decoder);
            leave(d->ahead);
            break;
        }
        decoder->decoding = true;
        const bool skips = broker.skipUnshown && source.stepsAgree();
        const bool pacedOn = source.pacedOn(*decoder);
        // A first frame (a seek) on a new decoder while another decoder keeps leases: those of
        // the previews the seek has not reached yet (one may still be decoding ahead), which
        // leave it in a moment. A decoder that is decoding has its reader.
        const bool awaitSpare =
            d->fresh && !decoder->reader
            && std::any_of(source.decoders.cbegin(), source.decoders.cend(), [&](const std::shared_ptr<Decoder>& other) {
                   return other != decoder && other != d->ahead && (other->decoding || other->reader)
                          && !other->positions.empty();
               });
        lock.unlock();
        broker.close(source, closing);
        std::optional<MediaVideoFrame> frame;
        MediaVideoReader::Shown shown;
        try {
            if (!decoder->reader) {
                // Opened outside the lock, set under it: openDecoders() reads it meanwhile.
                std::unique_ptr<MediaVideoReader> opened = broker.open(source, awaitSpare);
                lock.lock();
                decoder->reader = std::move(opened);
                lock.unlock();
            }
            decoder->reader->setSkipsUnshownFrames(skips);
            decoder->reader->setPaced(pacedOn);
            frame = broker.decode(*decoder->reader, source, time, stop);
            shown = decoder->reader->lastShown();
        } catch (...) {
            lock.lock();
            decoder->decoding = false;
            source.notify();
            throw;
        }
        lock.lock();
        decoder->decoding = false;
        if (!frame) {
            source.notify();
            return std::nullopt;
        }
        decoder->frontier = time.value;
        decoder->hold(time.value, *frame, shown);
        return answer(std::move(*frame));
    }
    lock.unlock();
    broker.close(source, closing);
    if (!d->own) {
        d->own = broker.open(source);
        ++broker.ownDecoders;
    }
    d->own->setPaced(paced);
    return broker.decode(*d->own, source, time, stop);
}
