/*
 * Plays an item against an anchor, which ties an item time to a host time and a rate; the current
 * time is calculated from it. A video run's thread composes frames into a short queue, and
 * present() shows them on the GUI thread as their time comes. An audio run's thread fills the ring
 * shared with the sink, which gets item times from the same anchor. A seek or a new item starts a
 * held run: the clock stands until its first frame is shown, then resume() starts clock and sound.
 * Run generations keep a replaced run's failure from stopping its successor.
 */
#include "MediaPreviewPlayer.h"

#include "MediaAudio.h"
#include "MediaAudioOutputs.h"
#include "MediaAudioSink.h"
#include "MediaAudioStretcher.h"

#include <cmath>
#include <condition_variable>
#include <deque>
#include <thread>

namespace {

const QString frameNotRendered = QStringLiteral("A video frame could not be rendered.");
// Composed frames waiting for their time, beyond the reader's own requests in flight: about a
// quarter of a second at 30 fps, so that a moment's stall of a busy machine costs no frame.
constexpr size_t framesAhead = 8;
// Item time held by the sound ring: half a second.
constexpr qint64 ringFrames = MediaAudio::sampleRate / 2;
// A due frame waits at most about one tick, short beside the 16.7 ms of a frame at 60 fps.
constexpr int tickMilliseconds = 4;
// How far ahead of the clock a run that has fallen behind resumes composing, at most.
constexpr double maximumLead = 1.0;

} // namespace

// One pass of composing, from a start time towards the item's end. The pump thread appends to
// `frames` and the GUI thread takes from the front; `mutex` guards `frames`, `closed` and
// `stopped`.
struct MediaPreviewPlayer::VideoRun {
    quint64 generation = 0;
    MediaTime frameDuration;
    std::unique_ptr<MediaAssetReader> reader;
    std::mutex mutex;
    std::condition_variable space;
    std::deque<MediaCompositedFrame> frames;
    // `closed` is set by the pump when the reader gives no more frames, though some may still wait
    // in the queue. `stopped` is set by the GUI thread to make a waiting pump leave.
    bool closed = false;
    bool stopped = false;
    std::thread pump;
    // On the GUI thread: the time of the last frame taken, and how far ahead of the clock the
    // reader is sent once frames come late (grown by the lateness seen, up to maximumLead).
    std::optional<MediaTime> lastTaken;
    double lead = 0;

    // Returns a copy and leaves the frame queued. As only the GUI thread pops, the next pop()
    // removes this same frame.
    std::optional<MediaCompositedFrame> peek()
    {
        std::lock_guard lock(mutex);
        if (frames.empty())
            return std::nullopt;
        return frames.front();
    }
    void pop()
    {
        std::lock_guard lock(mutex);
        if (!frames.empty()) {
            lastTaken = frames.front().time;
            frames.pop_front();
        }
        space.notify_all();
    }
    // The frames the reader passed over between the last frame taken and `next`.
    qint64 passedOver(const MediaCompositedFrame& next) const
    {
        // With frames of 2000 units, the last taken at 4000 and the next at 10000: 6000 / 2000 - 1
        // = 2 passed over. Before the first frame is taken there is nothing to count from.
        if (!lastTaken || frameDuration.value <= 0)
            return 0;
        return std::max<qint64>(0, (next.time.value - lastTaken->value) / frameDuration.value - 1);
    }
    bool exhausted()
    {
        std::lock_guard lock(mutex);
        return closed && frames.empty();
    }
};

// Has no queue of its own: its pump writes to the player's one ring, so a run must be joined
// before the next one starts.
struct MediaPreviewPlayer::AudioRun {
    quint64 generation = 0;
    std::unique_ptr<MediaAssetReader> reader;
    std::thread pump;
};

MediaPreviewPlayer::MediaPreviewPlayer(std::shared_ptr<MediaHostClock> clock, QObject* parent)
    : MediaPlayer(parent), m_clock(std::move(clock)), m_ring(std::make_shared<MediaAudioRing>(ringFrames))
{
    m_tick.setTimerType(Qt::PreciseTimer);
    m_tick.setInterval(tickMilliseconds);
    connect(&m_tick, &QTimer::timeout, this, &MediaPreviewPlayer::present);
}

MediaPreviewPlayer::~MediaPreviewPlayer()
{
    // The seek's completion is queued first, then the threads that call back into this player are
    // joined. The sink goes while the anchor and its mutex, which its time function reads, still
    // exist.
    interruptSeek();
    stopRuns();
    m_sink.reset();
}

// Clock

void MediaPreviewPlayer::setAnchor(Anchor anchor)
{
    {
        std::lock_guard lock(m_anchorMutex);
        m_anchor = anchor;
    }
    // The reader is paced only while a moving clock waits for its frames, so m_holding must be up
    // to date before this call.
    if (m_video)
        m_video->reader->setPaced(anchor.rate != 0 && !m_holding);
}

MediaPreviewPlayer::Anchor MediaPreviewPlayer::anchor() const
{
    std::lock_guard lock(m_anchorMutex);
    return m_anchor;
}

double MediaPreviewPlayer::itemSecondsAt(const Anchor& anchor, double hostTime) const
{
    // At an anchor of item 10 s, host 100 s and rate 2, host 101.5 gives 13 s, and host 99, before
    // the start, gives 10 s. The result is not clamped, which lets present() see that the end has
    // passed.
    if (anchor.rate == 0 || hostTime <= anchor.hostTime)
        return anchor.itemTime.seconds();
    return anchor.itemTime.seconds() + (hostTime - anchor.hostTime) * anchor.rate;
}

MediaTime MediaPreviewPlayer::clamped(MediaTime time) const
{
    // Without an item the end is zero, so every time becomes zero. The inner max keeps the upper
    // bound from falling below the lower, which std::clamp requires.
    const MediaTime end = m_item ? m_item->duration() : MediaTime{};
    return std::clamp(time, MediaTime{}, std::max(end, MediaTime{}));
}

MediaTime MediaPreviewPlayer::currentTime() const
{
    const Anchor a = anchor();
    if (a.rate == 0)
        return clamped(a.itemTime);
    const double elapsed = std::max(0.0, m_clock->now() - a.hostTime) * a.rate;
    return clamped({a.itemTime.value + std::llround(elapsed * MediaTime::timescale)});
}

bool MediaPreviewPlayer::hasVideo() const
{
    return m_item && m_item->videoComposition() && !m_item->composition()->tracks(MediaTrackKind::video).isEmpty();
}

std::optional<QString> MediaPreviewPlayer::openAudioOutputID() const
{
    if (!m_sink || !m_sink->isOpen())
        return std::nullopt;
    return QString::fromUtf8(m_sink->device().id());
}

void MediaPreviewPlayer::updateTimers()
{
    // Uses m_rate, the rate asked for, not the anchor's: during a hold the anchor's rate is 0
    // although the player is set to play.
    const bool moving = m_item && m_rate != 0;
    if (moving && !m_tick.isActive())
        m_tick.start();
    else if (!moving)
        m_tick.stop();
    setObserverTimersRunning(moving);
}

// Runs

void MediaPreviewPlayer::startVideoRun(MediaTime from, bool hold)
{
    retireVideoRun();
    auto run = std::make_unique<VideoRun>();
    run->generation = ++m_generation;
    // Set after retireVideoRun(), which clears it, and before setPaced() and setAnchor() depend on
    // it.
    m_holding = hold;
    m_staleFrames = false;
    const quint64 generation = run->generation;
    // Queued even from the GUI thread: fail() joins the pump, so it must not run on it, and
    // startVideoRun() must have returned before its run is stopped.
    const auto failLater = [this, generation](const QString& sentence) {
        QMetaObject::invokeMethod(this, [this, generation, sentence] { fail(generation, sentence); },
                                  Qt::QueuedConnection);
    };
    // A copy whose factory hands back the item's own compositor, so each run uses that instance
    // instead of making another.
    MediaVideoComposition composition = *m_item->videoComposition();
    const std::shared_ptr<VideoCompositing> compositor = m_item->customVideoCompositor();
    composition.customVideoCompositor = [compositor] { return compositor; };
    run->frameDuration = composition.frameDuration;
    const MediaTime end = m_item->duration();
    const qint64 step = std::max<qint64>(1, composition.frameDuration.value);
    // The run starts at the frame that shows `from`; at the end, the last frame.
    const qint64 last = std::max<qint64>(0, end.value - 1);
    // With frames of 2000 units and an item of 60000, `from` 5000 gives 4000, and 60000 is first
    // cut to 59999 and gives 58000. An empty item gives 0.
    const MediaTime start{std::min(from.value, last) / step * step};
    run->reader = std::make_unique<MediaAssetReader>(*m_item->composition());
    run->reader->setTimeRange(MediaTimeRange::fromStartEnd(start, std::max(start, end)));
    run->reader->setFrameBroker(m_item->frameBroker());
    run->reader->setSourceShortEdgeLimit(m_item->sourceShortEdgeLimit());
    run->reader->setPaced(!hold && anchor().rate != 0);
    // Stored before anything can fail, because fail() ignores a generation it does not find in
    // m_video or m_audio.
    m_video = std::move(run);
    // The reference stays valid for the pump: retiring moves only the pointer, and the run is
    // freed after the pump is joined.
    VideoRun& r = *m_video;
    if (!compositor || !r.reader->addVideoCompositionOutput(composition, MediaPixelFormat::bgra)) {
        failLater(frameNotRendered);
        return;
    }
    if (!r.reader->startReading()) {
        const QString error = r.reader->error();
        failLater(error.isEmpty() ? frameNotRendered : error);
        return;
    }
    r.pump = std::thread([this, &r, failLater] {
        while (std::optional<MediaCompositedFrame> frame = r.reader->copyNextVideoFrame()) {
            {
                std::unique_lock lock(r.mutex);
                // With the queue full the pump waits here, one composed frame in hand, and asks
                // the reader for no more. pop() and retireVideoRun() wake it.
                r.space.wait(lock, [&] { return r.frames.size() < framesAhead || r.stopped; });
                if (r.stopped)
                    return;
                r.frames.push_back(std::move(*frame));
            }
            // Each arrival calls present(), since at rate 0 no tick runs to show the first frame
            // of a held run.
            QMetaObject::invokeMethod(this, &MediaPreviewPlayer::present, Qt::QueuedConnection);
        }
        {
            // Closed before the last present() is queued, so that call can see an exhausted run
            // and end a hold that got no frame.
            std::lock_guard lock(r.mutex);
            r.closed = true;
        }
        if (r.reader->status() == MediaAssetReader::Status::failed)
            failLater(r.reader->error());
        else
            QMetaObject::invokeMethod(this, &MediaPreviewPlayer::present, Qt::QueuedConnection);
    });
}

void MediaPreviewPlayer::stopVideoRun()
{
    // Unlike retireVideoRun() alone, this returns only once every retired pump has ended.
    retireVideoRun();
    for (std::future<void>& retiring : m_retiring)
        retiring.wait();
    m_retiring.clear();
}

void MediaPreviewPlayer::retireVideoRun()
{
    // The destructor of a future from std::async waits for its task, so only finished ones are
    // erased here; others would block the GUI thread.
    std::erase_if(m_retiring, [](const std::future<void>& retiring) {
        return retiring.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (!m_video)
        return;
    {
        std::lock_guard lock(m_video->mutex);
        m_video->stopped = true;
        m_video->space.notify_all();
    }
    m_video->reader->requestCancellation();
    // The GUI thread only asks for the end and leaves the waiting to this task, so a new run can
    // start while the old one winds down. The pump must be joined before the run is destroyed, as
    // it uses the run's mutex, queue and reader.
    m_retiring.push_back(std::async(std::launch::async, [run = std::move(m_video)]() mutable {
        run->reader->cancelReading();
        if (run->pump.joinable())
            run->pump.join();
        run.reset();
    }));
    m_holding = false;
}

void MediaPreviewPlayer::startAudioRun(MediaTime from)
{
    stopAudioRun();
    // Sound plays forwards only, so at rate 0 or in reverse the old run is stopped and none takes
    // its place.
    if (!m_item || !m_sink || !m_sink->isOpen() || m_rate <= 0)
        return;
    const QList<qint32> ids = m_item->composition()->trackIDs(MediaTrackKind::audio);
    if (ids.isEmpty())
        return;
    auto run = std::make_unique<AudioRun>();
    run->generation = ++m_generation;
    run->reader = std::make_unique<MediaAssetReader>(*m_item->composition());
    run->reader->setTimeRange(MediaTimeRange::fromStartEnd(from, std::max(from, m_item->duration())));
    const std::shared_ptr<const MediaAudioMix> mix = m_item->audioMix();
    // A mix that cannot be set up leaves the player silent without failing the item, whereas an
    // error during reading goes to fail().
    if (!run->reader->addAudioMixOutput(ids, mix ? *mix : MediaAudioMix{}) || !run->reader->startReading())
        return;
    m_ring->reset();
    const double rate = m_rate;
    MediaAssetReader* reader = run->reader.get();
    const quint64 generation = run->generation;
    // The rate is captured by value, so a run keeps the rate it began with; setRate() starts a new
    // run for another.
    run->pump = std::thread([this, reader, rate, generation, ring = m_ring] {
        std::unique_ptr<MediaAudioStretcher> stretcher;
        if (rate != 1)
            stretcher = std::make_unique<MediaAudioStretcher>(rate);
        const double step = 1.0 / MediaAudio::sampleRate;
        double first = -1;
        qint64 stretched = 0;
        while (std::optional<MediaAudioBuffer> block = reader->copyNextAudioBlock()) {
            const double start = MediaAudio::seconds(block->start);
            if (!stretcher) {
                if (!ring->write(std::move(block->samples), start, step))
                    return;
                continue;
            }
            if (first < 0)
                first = start;
            std::vector<float> out = stretcher->process(block->samples);
            const qint64 frames = qint64(out.size()) / MediaAudioRing::channels;
            // Times come from the count of frames written, as the stretcher's output need not
            // match its input block by block. At rate 2, 1000 frames written cover 2000 steps of
            // item time, so the next piece starts at first + 2000 * step.
            if (frames > 0 && !ring->write(std::move(out), first + double(stretched) * rate * step, rate * step))
                return;
            stretched += frames;
        }
        if (reader->status() == MediaAssetReader::Status::failed) {
            const QString error = reader->error();
            // Queued to the GUI thread, because fail() joins this very thread.
            QMetaObject::invokeMethod(this, [this, generation, error] { fail(generation, error); },
                                      Qt::QueuedConnection);
        }
    });
    m_audio = std::move(run);
}

void MediaPreviewPlayer::stopAudioRun()
{
    if (!m_audio)
        return;
    // Both the ring and the reader are told to stop before the join, as the pump may be inside a
    // call to either. The ring is reset only afterwards, when nothing writes to it.
    m_ring->abort();
    m_audio->reader->cancelReading();
    if (m_audio->pump.joinable())
        m_audio->pump.join();
    m_audio.reset();
    m_ring->reset();
}

void MediaPreviewPlayer::stopRuns()
{
    stopAudioRun();
    stopVideoRun();
}

void MediaPreviewPlayer::restartAudio()
{
    // Asks the anchor, not m_rate: during a hold the clock stands, and resume() starts the sound
    // later.
    if (anchor().rate > 0)
        startAudioRun(currentTime());
    else
        stopAudioRun();
}

void MediaPreviewPlayer::fail(quint64 generation, const QString& sentence)
{
    // A run replaced since the call was queued no longer matches. Video and audio runs draw on one
    // counter, so their numbers do not collide.
    const bool current = (m_video && m_video->generation == generation) || (m_audio && m_audio->generation == generation);
    if (!current || !m_item)
        return;
    interruptSeek();
    stopRuns();
    m_rate = 0;
    // The old anchor is still in force while currentTime() is evaluated, so the clock stops at the
    // place it had reached.
    setAnchor({currentTime(), m_clock->now(), 0});
    updateTimers();
    m_item->reportStatus(MediaPlayerItem::Status::failed, sentence.isEmpty() ? frameNotRendered : sentence);
}

void MediaPreviewPlayer::interruptSeek()
{
    if (!m_seek)
        return;
    // complete() only queues the callback, so it cannot start another seek before m_seek is
    // cleared.
    complete(std::move(m_seek->completion), false);
    m_seek.reset();
}

// Transport

void MediaPreviewPlayer::replaceCurrentItem(std::shared_ptr<MediaPlayerItem> item)
{
    if (item == m_item)
        return;
    interruptSeek();
    stopRuns();
    for (const QMetaObject::Connection& connection : std::as_const(m_itemConnections))
        disconnect(connection);
    m_itemConnections.clear();
    // m_rate is kept, so a player already set to play goes on with the new item once resume() is
    // reached.
    m_item = std::move(item);
    setAnchor({});
    if (!videoFrame().buffer.isNull())
        showVideoFrame({});
    updateAudioOutput();
    updateTimers();
    if (!m_item)
        return;
    MediaPlayerItem* raw = m_item.get();
    m_itemConnections.append(
        connect(raw, &MediaPlayerItem::videoCompositionChanged, this, &MediaPreviewPlayer::videoCompositionChanged));
    m_itemConnections.append(connect(raw, &MediaPlayerItem::audioMixChanged, this, &MediaPreviewPlayer::restartAudio));
    if (hasVideo()) {
        startVideoRun({}, true);
        return;
    }
    // Without video the item is ready at once.
    QMetaObject::invokeMethod(
        this,
        [this, item = std::weak_ptr<MediaPlayerItem>(m_item)] {
            // By the time this runs the item may have been replaced or destroyed, so only the one
            // still current is reported.
            if (const auto current = item.lock(); current && current == m_item)
                current->reportStatus(MediaPlayerItem::Status::readyToPlay);
        },
        Qt::QueuedConnection);
    resume({});
}

void MediaPreviewPlayer::videoCompositionChanged()
{
    // Keeps setRate() and seek() from reusing frames drawn with the old composition. While paused
    // no run starts here, so the frame on show stays until one of them is called.
    m_staleFrames = true;
    if (!hasVideo()) {
        stopVideoRun();
        return;
    }
    if (m_holding) {
        // The held run starts again at its target and a pending seek stays pending, to complete
        // with the new run's first frame.
        startVideoRun(anchor().itemTime, true);
    } else if (anchor().rate != 0) {
        // While playing, the new frames start a little ahead so that they arrive in time.
        const MediaTime lead{3 * m_item->videoComposition()->frameDuration.value};
        startVideoRun(clamped(currentTime() + lead), false);
    }
}

void MediaPreviewPlayer::setRate(float rate, std::optional<MediaTime> itemTime, std::optional<double> hostTime)
{
    const float old = m_rate;
    // A given item time moves the player elsewhere, so a seek under way ends with false.
    if (itemTime)
        interruptSeek();
    if (!m_item || (m_holding && !itemTime)) {
        // Without an item nothing moves; during a seek the clock starts from its frame.
        m_rate = rate;
        updateTimers();
        if (rate != old)
            reportTimeLater();
        return;
    }
    const MediaTime from = itemTime ? clamped(*itemTime) : currentTime();
    stopAudioRun();
    m_rate = rate;
    if (hasVideo()) {
        const MediaCompositedFrame& shown = videoFrame();
        const MediaTime step = m_video ? m_video->frameDuration : MediaTime{};
        // The run goes on if the frame on show covers `from`: with frames of 2000 units and 4000
        // on show, from 4000 to 6000. Otherwise a new run starts, held at rate 0 so that its first
        // frame is shown while paused.
        const bool continues = m_video && !m_staleFrames && !shown.buffer.isNull() && shown.time <= from
                               && from <= shown.time + step;
        if (!continues)
            startVideoRun(from, rate == 0);
    }
    // In a hold the anchor stands at rate 0, and resume() later applies m_rate.
    setAnchor({from, hostTime.value_or(m_clock->now()), m_holding ? 0.0f : rate});
    if (!m_holding)
        startAudioRun(from);
    updateTimers();
    if (rate != old)
        reportTimeLater();
}

void MediaPreviewPlayer::seek(MediaTime time, MediaTime toleranceBefore, MediaTime toleranceAfter,
                              SeekCompletion completion)
{
    if (!m_item) {
        complete(std::move(completion), false);
        return;
    }
    interruptSeek();
    stopAudioRun();
    const MediaTime target = clamped(time);
    // Set before any frame arrives, so currentTime() gives the target while the seek is pending.
    setAnchor({target, m_clock->now(), 0});
    if (hasVideo()) {
        // With a tolerance, a frame at hand inside the window will do.
        const MediaTime low = target - std::max(toleranceBefore, MediaTime{});
        const MediaTime high = target + std::max(toleranceAfter, MediaTime{});
        const bool loose = low < target || target < high;
        if (loose && m_video && !m_holding && !m_staleFrames) {
            const MediaTime step = m_video->frameDuration;
            const auto inside = [&](const MediaCompositedFrame& frame) {
                // True if the frame's span meets the window. For target 60000, 3000 tolerance
                // before and frames of 2000, low is 57000: a frame at 56000 lasts to 58000 and
                // fits, one at 54000 does not.
                return !frame.buffer.isNull() && frame.time <= high && low < frame.time + step;
            };
            bool found = inside(videoFrame());
            // Takes queued frames in order, dropping those before the window, and stops at the
            // first one past it. The dropped ones are not missed: if none fits, a new run starts
            // anyway.
            while (!found) {
                const std::optional<MediaCompositedFrame> next = m_video->peek();
                if (!next || high < next->time)
                    break;
                m_video->pop();
                if (inside(*next)) {
                    showVideoFrame(*next);
                    found = true;
                }
            }
            if (found) {
                complete(std::move(completion), true);
                reportTimeLater();
                // The clock takes the target, not the time of the frame that was accepted.
                resume(target);
                return;
            }
        }
        startVideoRun(target, true);
        // May follow the start of the run, because present() comes only from the event loop and so
        // not before seek() returns.
        m_seek = PendingSeek{std::move(completion)};
        return;
    }
    complete(std::move(completion), true);
    reportTimeLater();
    resume(target);
}

void MediaPreviewPlayer::resume(MediaTime from)
{
    // Cleared before setAnchor(), which reads it to decide whether the reader is paced.
    m_holding = false;
    setAnchor({from, m_clock->now(), m_rate});
    if (m_rate > 0)
        startAudioRun(from);
    updateTimers();
}

// Presentation

void MediaPreviewPlayer::present()
{
    if (!m_item)
        return;
    if (m_video && m_holding) {
        // The first frame of the run shows the target, however late it comes.
        const std::optional<MediaCompositedFrame> frame = m_video->peek();
        // A run that ends without a frame also releases the hold, else the clock would never
        // start.
        if (!frame && !m_video->exhausted())
            return;
        const MediaTime target = anchor().itemTime;
        if (frame) {
            m_video->pop();
            ++m_presented;
            showVideoFrame(*frame);
        }
        m_item->reportStatus(MediaPlayerItem::Status::readyToPlay);
        if (m_seek) {
            complete(std::move(m_seek->completion), true);
            m_seek.reset();
            reportTimeLater();
        }
        resume(target);
        return;
    }
    const Anchor a = anchor();
    if (a.rate == 0)
        return;
    const double now = m_clock->now();
    const double t = itemSecondsAt(a, now);
    const double end = m_item->duration().seconds();
    if (m_video) {
        VideoRun& run = *m_video;
        const double step = run.frameDuration.seconds();
        // A run that has fallen behind composes nothing the clock has already passed.
        if (a.rate > 0)
            run.reader->skipVideoFramesBefore(MediaTime::fromSeconds(t + run.lead));
        // Takes every frame already due. At 30 fps with t = 1.01 s, frames at 0.933 and 0.967 are
        // over and dropped, the one at 1.0 is shown and the one at 1.033 stays queued.
        bool late = false;
        while (const std::optional<MediaCompositedFrame> frame = run.peek()) {
            const double start = frame->time.seconds();
            if (start > t)
                break;
            // Counted before pop(), which moves lastTaken to this frame. m_dropped thus covers
            // both frames the reader passed over and frames that came too late.
            m_dropped += run.passedOver(*frame);
            run.pop();
            // A frame whose time has passed before it could be shown is dropped; the item's
            // last frame always shows.
            if (start + step <= t && start + step < end - 1e-9) {
                ++m_dropped;
                // However many frames one pass drops, the lead grows by a single step: at 30 fps,
                // 30 such passes reach the limit of 1 s. It starts again from 0 with a new run.
                late = true;
                continue;
            }
            ++m_presented;
            showVideoFrame(*frame);
        }
        // Late frames move the reader a frame further ahead each time, until they come in time.
        if (late)
            run.lead = std::min(maximumLead, run.lead + step);
    }
    if ((a.rate > 0 && t >= end) || (a.rate < 0 && t <= 0))
        presentEnd();
}

void MediaPreviewPlayer::presentEnd()
{
    // Read before setAnchor() below replaces the rate with 0. That 0 also makes later calls of
    // present() return early, so an arrival is handled once.
    const bool forward = anchor().rate > 0;
    stopAudioRun();
    m_rate = 0;
    setAnchor({forward ? m_item->duration() : MediaTime{}, m_clock->now(), 0});
    updateTimers();
    reportTimeLater();
    if (forward) {
        // Frames dropped on the way leave the last one to fetch.
        const MediaCompositedFrame& shown = videoFrame();
        // For an item of 60000 and frames of 2000, 58000 on show is the last frame and nothing is
        // fetched; with 56000 on show a held run fetches it.
        if (m_video && (shown.buffer.isNull() || shown.time + m_video->frameDuration < m_item->duration()))
            startVideoRun(m_item->duration(), true);
        // Emitted last, so a handler that seeks or sets a rate finds the player already stopped.
        emit m_item->ended();
    }
}

// Sound

void MediaPreviewPlayer::audioSettingsChanged()
{
    // Comes first, since it may create the sink that the volume is then set on.
    updateAudioOutput();
    if (m_sink)
        m_sink->setVolume(volume());
}

void MediaPreviewPlayer::updateAudioOutput()
{
    const bool audible = !isMuted() && m_item && !m_item->composition()->trackIDs(MediaTrackKind::audio).isEmpty();
    if (!audible) {
        stopAudioRun();
        if (m_sink)
            m_sink->close();
        return;
    }
    if (!m_sink) {
        m_sink = std::make_unique<MediaAudioSink>(m_clock, m_ring, [this](double hostTime) -> std::optional<double> {
            const Anchor a = anchor();
            // No item time while the clock stands, runs backwards or has a start still to come, so
            // the sink has nothing to place at that host time.
            if (a.rate <= 0 || hostTime < a.hostTime)
                return std::nullopt;
            return itemSecondsAt(a, hostTime);
        });
        m_sink->setVolume(volume());
    }
    const QAudioDevice device = MediaAudioOutputs::device(audioOutputDeviceID());
    // A mere change of volume ends here, without interrupting the sound.
    if (m_sink->isOpen() && m_sink->device().id() == device.id())
        return;
    stopAudioRun();
    // No device, or a sink that fails: the player stays silent and its clock runs.
    m_sink->open(device);
    // Starts from the current time, so sound on the new device joins the clock where it is.
    restartAudio();
}
