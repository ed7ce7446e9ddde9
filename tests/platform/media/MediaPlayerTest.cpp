/*
 * Drives the preview player with a one-second movie and checks its seeks, clock, observers, item
 * status and sound output, and also the audio ring and the fake player. Movie builds a composition
 * and wraps it in a player item whose frames are drawn by Compositor, which can invert, fail or
 * log its requests. Pictures come back as frames carrying a painted index, read by shownIndex().
 * Much of the player's work arrives through the event loop, so the tests wait with waitUntil() or
 * spin() instead of sleeping. A fake host clock stands in for the system one where exact times
 * matter.
 */
#include "platform/media/MediaAudioOutputs.h"
#include "platform/media/MediaAudioRing.h"
#include "platform/media/MediaPreviewPlayer.h"
#include "platform/media/VideoCompositionRequest.h"
#include "platform/media/VideoRenderContext.h"

#include "support/EventLoopWait.h"
#include "support/FakeHostClock.h"
#include "support/FakeMediaPlayer.h"
#include "support/MediaFixtures.h"
#include "support/PulseAudioServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

using namespace MediaFixtures;

namespace {

MediaTime seconds(double value)
{
    return MediaTime::fromSeconds(value);
}

// Lets time pass while waitUntil() keeps the event loop going, so queued calls and timers still
// arrive. Used mostly to show that something does not happen. The limit is a second longer than
// the wait, so the end time is what stops it.
void spin(double forSeconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(forSeconds);
    waitUntil([&] { return std::chrono::steady_clock::now() >= end; }, forSeconds + 1);
}

// Every frame of one slice, drawn from track `trackID`; inverted when `invert` is set.
class Instruction : public VideoCompositionInstruction {
public:
    Instruction(MediaTimeRange range, qint32 trackID, bool invert = false)
        : m_range(range), m_track(trackID), m_invert(invert)
    {
    }
    MediaTimeRange timeRange() const override { return m_range; }
    // Names the one track whose frame the compositor will ask the request for.
    QList<qint32> requiredSourceTrackIDs() const override { return {m_track}; }
    qint32 trackID() const { return m_track; }
    bool invert() const { return m_invert; }

private:
    MediaTimeRange m_range;
    qint32 m_track;
    bool m_invert;
};

// The composition times a compositor was asked for, from its callers' threads.
struct RequestLog {
    // Guards `times`, which compositor threads append to while the test reads.
    std::mutex mutex;
    QList<MediaTime> times;

    // Returns a copy made under the lock, so the caller can go through it while more requests come
    // in.
    QList<MediaTime> taken()
    {
        std::lock_guard lock(mutex);
        return times;
    }
};

// Copies the source frame into the output frame, or fails every request with `failure`.
class Compositor : public VideoCompositing {
public:
    explicit Compositor(QString failure = {}, std::shared_ptr<RequestLog> log = {})
        : m_failure(std::move(failure)), m_log(std::move(log))
    {
    }

    MediaPixelBufferAttributes sourcePixelBufferAttributes() const override { return {}; }
    MediaPixelBufferAttributes requiredPixelBufferAttributesForRenderContext() const override
    {
        // Four bytes per pixel in a single plane; the inversion in startRequest() depends on this
        // layout.
        return {{MediaPixelFormat::bgra}};
    }
    void renderContextChanged(std::shared_ptr<VideoRenderContext>) override {}
    void startRequest(std::shared_ptr<VideoCompositionRequest> request) override
    {
        // Logged before anything can fail, so the log holds the requests made and not only the
        // frames delivered. The lock ends before the drawing starts.
        if (m_log) {
            std::lock_guard lock(m_log->mutex);
            m_log->times.append(request->compositionTime());
        }
        if (!m_failure.isEmpty()) {
            // A request is finished once, either with an error or with a buffer, hence the return.
            request->finishWithError(m_failure);
            return;
        }
        // The cast holds because Movie::videoComposition() puts nothing but Instruction objects
        // into the composition.
        const auto* instruction = static_cast<const Instruction*>(request->instruction().get());
        MediaPixelBuffer buffer = request->renderContext()->newPixelBuffer();
        if (const auto source = request->sourceFrame(instruction->trackID()))
            buffer.copyFrom(*source);
        else
            buffer.fillBlack();
        if (instruction->invert()) {
            for (int y = 0; y < buffer.height(); ++y) {
                // Steps by bytesPerLine(), since a row may be padded beyond width × 4 bytes. The
                // qsizetype keeps the offset from being computed in int.
                std::uint8_t* row = buffer.mutablePlane(0) + qsizetype(y) * buffer.bytesPerLine(0);
                for (int x = 0; x < buffer.width() * 4; ++x)
                    row[x] = std::uint8_t(255 - row[x]);
            }
        }
        request->finish(buffer);
    }
    // Nothing to do: startRequest() finishes its request before it returns, so this class keeps
    // none pending.
    void cancelAllPendingRequests() override {}

private:
    QString m_failure;
    std::shared_ptr<RequestLog> m_log;
};

// A second of 320 × 180 video at 30 fps whose frames carry their index, and a second of tone.
struct Files {
    // Must come before the paths, whose initialisers use it. It is also destroyed after them.
    QTemporaryDir folder;
    QString video = folder.filePath("video.mp4");
    QString tone = folder.filePath("tone.wav");

    Files()
    {
        VideoSpec spec;
        spec.width = 320;
        spec.height = 180;
        // 30 frames at 30 fps and 48000 sound frames at 48000 Hz both last exactly one second, the
        // length used for each range below.
        spec.frames = 30;
        writeVideo(video, spec);
        writeAudioFile(tone, AudioFileType::wav, 48000, 2, MediaFixtures::tone(48000, 2));
    }
};

Files& files()
{
    // Encoded once on first use. Tests that need to damage a file make their own copy.
    static Files shared;
    return shared;
}

// A one-second composition with a picture track, a sound track or both, from which any number of
// player items can be made.
struct Movie {
    std::shared_ptr<MediaComposition> composition = MediaComposition::create();
    // 0 means no picture track. It cannot clash with a real one, because the composition gives out
    // positive IDs.
    qint32 videoTrack = 0;

    explicit Movie(bool video = true, bool audio = true, const QString& videoPath = files().video)
    {
        const MediaTimeRange second{{}, seconds(1)};
        if (video) {
            MediaCompositionTrack* track = composition->addTrack(MediaTrackKind::video);
            track->insertTimeRange(second, videoPath, 0, {});
            videoTrack = track->trackID();
        }
        if (audio)
            composition->addTrack(MediaTrackKind::audio)->insertTimeRange(second, files().tone, 0, {});
    }

    std::shared_ptr<const MediaVideoComposition> videoComposition(bool invert = false, QString failure = {},
                                                                  std::shared_ptr<RequestLog> log = {}) const
    {
        auto result = std::make_shared<MediaVideoComposition>();
        result->renderSize = QSize(160, 90);
        // One thirtieth of a second in ticks, so composed frames fall on the source frames and
        // index n is shown at n / 30 s.
        result->frameDuration = MediaTime{MediaTime::timescale / 30};
        // A single instruction covers the whole second, so each frame is drawn the same way.
        result->instructions = {std::make_shared<Instruction>(MediaTimeRange{{}, seconds(1)}, videoTrack, invert)};
        // Captures by value, because the factory may run after the Movie is gone, as with
        // `Movie().item()`.
        result->customVideoCompositor = [failure, log] { return std::make_shared<Compositor>(failure, log); };
        return result;
    }

    std::shared_ptr<MediaPlayerItem> item(QString failure = {}, std::shared_ptr<RequestLog> log = {}) const
    {
        return std::make_shared<MediaPlayerItem>(*composition,
                                                 videoTrack ? videoComposition(false, failure, log) : nullptr);
    }
};

// -1 stands for no frame. It is below every real index, so a wait for an index of at least n
// simply goes on.
int shownIndex(const MediaPlayer& player)
{
    const MediaCompositedFrame& frame = player.videoFrame();
    return frame.buffer.isNull() ? -1 : readIndex(frame.buffer.toQImage());
}

bool isReady(const MediaPlayerItem& item)
{
    return item.status() == MediaPlayerItem::Status::readyToPlay;
}

// A muted player that has shown the first frame of its item.
struct ReadyPlayer {
    std::unique_ptr<MediaPreviewPlayer> player;
    std::shared_ptr<MediaPlayerItem> item;

    explicit ReadyPlayer(std::shared_ptr<MediaHostClock> clock = MediaHostClock::system(), const Movie& movie = Movie(),
                         std::shared_ptr<RequestLog> log = {})
        : player(std::make_unique<MediaPreviewPlayer>(std::move(clock))), item(movie.item({}, std::move(log)))
    {
        // Muted before the item arrives, so that no sound output is opened on its behalf.
        player->setMuted(true);
        player->replaceCurrentItem(item);
        // EXPECT and not ASSERT, because a fatal gtest assertion returns from its function and
        // cannot be used in a constructor.
        EXPECT_TRUE(waitUntil([&] { return isReady(*item); }));
    }
};

// Records seek completions and checks none runs inside seek().
struct Completions {
    QList<bool> results;
    // True only while seek() is on the stack; a completion that sees it set was called directly
    // and not queued.
    bool inside = false;
    bool ranInside = false;

    MediaPlayer::SeekCompletion next()
    {
        // Captures `this`, so the object has to stay in place until the completions it handed out
        // have run.
        return [this](bool finished) {
            // Once set it stays set, so one check at the end covers all the completions.
            ranInside = ranInside || inside;
            results.append(finished);
        };
    }
    void seek(MediaPlayer& player, MediaTime time, MediaTime tolerance = {})
    {
        inside = true;
        player.seek(time, tolerance, tolerance, next());
        inside = false;
    }
};

} // namespace

TEST(MediaPreviewPlayer, SeekCompletionsRunOnceQueuedAndSayWhetherTheFrameIsThere)
{
    // Outside the block below, because the last completion arrives after the player has been
    // destroyed.
    Completions log;
    {
        ReadyPlayer ready;
        MediaPreviewPlayer& player = *ready.player;
        log.seek(player, seconds(0.2));
        log.seek(player, seconds(0.5));
        EXPECT_TRUE(log.results.isEmpty()) << "never inside seek()";
        ASSERT_TRUE(waitUntil([&] { return log.results.size() == 2; }));
        // The second seek replaces the first before its frame is there, so the first reports
        // false. Results come in the order of the seeks.
        EXPECT_EQ(log.results, (QList<bool>{false, true}));
        EXPECT_EQ(player.currentTime(), seconds(0.5));
        // 0.5 s × 30 fps is frame 15.
        EXPECT_EQ(shownIndex(player), 15);

        // A loose seek takes the frame at hand.
        log.seek(player, seconds(0.52), seconds(0.05));
        ASSERT_TRUE(waitUntil([&] { return log.results.size() == 3; }));
        EXPECT_TRUE(log.results.last());
        // The time is the one asked for, not the start of the frame: frame 15 covers 0.5 to about
        // 0.533 s and is near enough to serve.
        EXPECT_EQ(player.currentTime(), seconds(0.52));

        log.seek(player, seconds(0.9));
        // Removing the item ends the pending seek with false and also clears the frame on show.
        player.replaceCurrentItem(nullptr);
        ASSERT_TRUE(waitUntil([&] { return log.results.size() == 4; }));
        EXPECT_FALSE(log.results.last()) << "item replaced";
        EXPECT_TRUE(player.videoFrame().buffer.isNull());

        // A seek without an item cannot succeed, but its completion still runs, and still from the
        // queue.
        log.seek(player, seconds(0.1));
        ASSERT_TRUE(waitUntil([&] { return log.results.size() == 5; }));
        EXPECT_FALSE(log.results.last()) << "no item";

        player.replaceCurrentItem(Movie().item());
        // Left pending on purpose: the end of the block destroys the player before its completion
        // has run.
        log.seek(player, seconds(0.3));
    }
    ASSERT_TRUE(waitUntil([&] { return log.results.size() == 6; }));
    EXPECT_FALSE(log.results.last()) << "player destroyed";
    // Gives a second call of some completion the time to turn up before the count is checked
    // again.
    spin(0.05);
    EXPECT_EQ(log.results.size(), 6) << "each completion runs once";
    EXPECT_FALSE(log.ranInside);
}

// A seek starts its run at once, whatever the run it replaces is doing: here that run's compositor
// is stuck on a frame ahead, and the seek's frame still comes.
TEST(MediaPreviewPlayer, ASeekDoesNotWaitForTheRunItReplaces)
{
    // Shared by the test and the compositor threads; both flags are read and written under the
    // mutex. `reached` tells the test that a request is being held, and `open` lets it go.
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        bool reached = false;
    };
    // Holds the requests of frames 3 to 5 until the gate opens (10 s at most).
    class GatedCompositor : public Compositor {
    public:
        explicit GatedCompositor(std::shared_ptr<Gate> gate) : m_gate(std::move(gate)) {}
        void startRequest(std::shared_ptr<VideoCompositionRequest> request) override
        {
            const double t = request->compositionTime().seconds();
            // Frames 3 to 5 start at 0.1, 0.133 and 0.167 s. The bounds lie between frames, so
            // rounding of the time cannot move one in or out.
            if (t > 0.09 && t < 0.19) {
                std::unique_lock lock(m_gate->mutex);
                m_gate->reached = true;
                // The predicate covers a gate that is already open as well as stray wake-ups. The
                // time limit keeps a failing test from hanging.
                m_gate->opened.wait_for(lock, std::chrono::seconds(10), [&] { return m_gate->open; });
            }
            Compositor::startRequest(std::move(request));
        }

    private:
        std::shared_ptr<Gate> m_gate;
    };
    const auto gate = std::make_shared<Gate>();
    const Movie movie;
    // A copy of the usual composition in which only the compositor factory is changed.
    auto composition = std::make_shared<MediaVideoComposition>(*movie.videoComposition());
    composition->customVideoCompositor = [gate] { return std::make_shared<GatedCompositor>(gate); };
    MediaPreviewPlayer player(MediaHostClock::system());
    player.setMuted(true);
    const auto item = std::make_shared<MediaPlayerItem>(*movie.composition, composition);
    player.replaceCurrentItem(item);
    ASSERT_TRUE(waitUntil([&] { return isReady(*item); }));
    // Frames 0 to 2 pass freely, so the item gets ready. The paused player then reads ahead and
    // runs into the gate, and the seek must not start before that.
    ASSERT_TRUE(waitUntil([&] {
        std::lock_guard lock(gate->mutex);
        return gate->reached;
    }));

    Completions log;
    QElapsedTimer timer;
    timer.start();
    log.seek(player, seconds(0.5));
    // Two seconds is far below the ten for which the gate may hold a request, so a seek that
    // waited for it would be noticed.
    EXPECT_LT(timer.elapsed(), 2000) << "the seek waited for the run it replaced";
    ASSERT_TRUE(waitUntil([&] { return log.results.size() == 1; }));
    EXPECT_TRUE(log.results.last());
    // Frame 15 lies beyond the held frames, so the new run never meets the gate itself.
    EXPECT_EQ(shownIndex(player), 15);
    {
        std::lock_guard lock(gate->mutex);
        // Still closed, which proves that the frame arrived while the old run was stuck.
        EXPECT_FALSE(gate->open);
        gate->open = true;
    }
    // Lets the held request finish now instead of waiting out its ten seconds.
    gate->opened.notify_all();
}

TEST(MediaPreviewPlayer, ASeekBeyondTheEndShowsTheLastFrameAtTheDuration)
{
    ReadyPlayer ready;
    Completions log;
    log.seek(*ready.player, seconds(5));
    ASSERT_TRUE(waitUntil([&] { return log.results.size() == 1; }));
    EXPECT_TRUE(log.results.first());
    // The time is limited to the duration, where no frame starts; the last one, 29, begins at
    // 29/30 s and stays on show.
    EXPECT_EQ(ready.player->currentTime(), seconds(1));
    EXPECT_EQ(shownIndex(*ready.player), 29);
}

TEST(MediaPreviewPlayer, PlayersStartedAtOneHostTimeShowTheSameFrame)
{
    const auto clock = MediaHostClock::system();
    std::vector<std::unique_ptr<ReadyPlayer>> players;
    for (int i = 0; i < 3; ++i)
        players.push_back(std::make_unique<ReadyPlayer>());
    // A little in the future, so that all three setRate() calls are made before the common start.
    // A player started late would otherwise have to catch up.
    const double start = clock->now() + 0.08;
    for (const auto& ready : players)
        ready->player->setRate(1, std::nullopt, start);
    ASSERT_TRUE(waitUntil([&] { return players[0]->player->currentTime() >= seconds(0.6); }));
    QList<int> shown;
    for (const auto& ready : players)
        shown.append(shownIndex(*ready->player));
    for (int index : shown) {
        // One frame of difference is allowed, because each player takes its frames from its own
        // pipeline.
        EXPECT_NEAR(index, shown[0], 1) << shown[0] << " " << shown[1] << " " << shown[2];
        // At 0.6 s frame 18 is due. Up to six frames of lag pass; a picture that stands still does
        // not.
        EXPECT_GE(index, 12) << "the frames follow the clock";
    }
    // They end together and stay at the end.
    for (const auto& ready : players)
        EXPECT_TRUE(waitUntil([&] { return ready->player->rate() == 0; }));
    for (const auto& ready : players) {
        EXPECT_EQ(ready->player->currentTime(), seconds(1));
        // The last frame may arrive after the rate has dropped to 0, so this has to be waited for
        // as well.
        EXPECT_TRUE(waitUntil([&] { return shownIndex(*ready->player) == 29; })) << shownIndex(*ready->player);
    }
}

TEST(MediaPreviewPlayer, AnExplicitItemTimeStartsThere)
{
    ReadyPlayer ready;
    MediaPreviewPlayer& player = *ready.player;
    player.setRate(1, seconds(0.5), MediaHostClock::system()->now());
    ASSERT_TRUE(waitUntil([&] { return shownIndex(player) >= 15; }));
    // Shows that playback began near 0.5 s and did not run straight to the last frame.
    EXPECT_LT(shownIndex(player), 29);
    player.pause();
    const MediaTime paused = player.currentTime();
    EXPECT_GE(paused, seconds(0.5));
    // The system clock goes on during this wait, but the item time of a paused player must not.
    spin(0.1);
    EXPECT_EQ(player.currentTime(), paused);
}

TEST(MediaPreviewPlayer, TheClockFollowsRateItemTimeAndHostTime)
{
    // Moves only through advance(), which makes the exact comparisons of item time below possible.
    const auto clock = std::make_shared<FakeHostClock>();
    ReadyPlayer ready(clock);
    MediaPreviewPlayer& player = *ready.player;
    int ended = 0;
    QObject::connect(ready.item.get(), &MediaPlayerItem::ended, [&] { ++ended; });

    // Expected time is item time + rate × (host time now − host start), and not less than the item
    // time. Second case: 0.25 + 1 × (0.75 − 0.5) = 0.5. Third: 0.1 + 2 × 0.2 = 0.5.
    const struct {
        float rate;
        std::optional<double> itemTime;
        double hostOffset; // host time of the start, from now
        double advance;    // host time passed after the call
        double expected;
    } cases[] = {
        {1, 0.25, 0.5, 0.25, 0.25}, // not started yet
        {1, 0.25, 0.5, 0.75, 0.5},
        {2, 0.1, 0, 0.2, 0.5},
        {1, 0, -0.25, 0, 0.25},        // a start already past counts from it
        {0.5, std::nullopt, 0, 0.4, 0.45}, // from the current time (0.25)
    };
    // The cases run in order on one player and the last depends on the one before: it goes on from
    // 0.25, and 0.25 + 0.5 × 0.4 = 0.45.
    for (const auto& c : cases) {
        player.setRate(c.rate, c.itemTime ? std::optional(seconds(*c.itemTime)) : std::nullopt,
                       clock->now() + c.hostOffset);
        clock->advance(c.advance);
        EXPECT_EQ(player.currentTime(), seconds(c.expected)) << c.rate << " " << c.expected;
    }
    EXPECT_EQ(player.rate(), 0.5f);

    // Ten seconds at half speed is five seconds of item time, far beyond the end, so the player
    // has to stop at the duration.
    clock->advance(10);
    ASSERT_TRUE(waitUntil([&] { return player.rate() == 0; }));
    EXPECT_EQ(player.currentTime(), seconds(1));
    clock->advance(1);
    spin(0.05);
    EXPECT_EQ(player.currentTime(), seconds(1));
    // Further clock time after the end must not announce it again.
    EXPECT_EQ(ended, 1);
    // The last frame comes from the pipeline on its own time; a loaded machine may take a while.
    EXPECT_TRUE(waitUntil([&] { return shownIndex(player) == 29; })) << shownIndex(player);
}

TEST(MediaPreviewPlayer, APlayerBehindTheClockComposesNoFrameThatIsAlreadyLate)
{
    const auto clock = std::make_shared<FakeHostClock>();
    const auto log = std::make_shared<RequestLog>();
    ReadyPlayer ready(clock, Movie(), log);
    MediaPreviewPlayer& player = *ready.player;
    const MediaTime step{MediaTime::timescale / 30};
    player.setRate(1, MediaTime{}, clock->now());
    // The reader can only be a few frames ahead of the first one while the clock stands.
    QList<MediaTime> before;
    // Waits until 0.1 s has passed without a new request. Starting from -1 makes the loop run at
    // least once, even while the log is empty.
    for (qsizetype count = -1; count != before.size();) {
        count = before.size();
        spin(0.1);
        before = log->taken();
    }
    ASSERT_FALSE(before.isEmpty());
    // Frames up to here were composed before the jump, when they were not late, so the check below
    // accepts them.
    const MediaTime readAhead = before.last();
    // Without a gap between the read-ahead and the jump there would be no late frames to skip, and
    // the test would prove nothing.
    ASSERT_LT(readAhead, seconds(0.8));

    // The clock jumps far past what was composed, as on a machine too busy to keep up.
    clock->advance(0.98);
    ASSERT_TRUE(waitUntil([&] { return shownIndex(player) == 29; })) << shownIndex(player);
    for (const MediaTime& time : log->taken()) {
        // A frame is late once its end has passed. At 0.98 s frame 28 ended at about 0.967 and
        // must not be composed, while frame 29 lasts until 1.0 and may be.
        EXPECT_TRUE(time <= readAhead || time + step > seconds(0.98))
            << "frame at " << time.seconds() << " composed after its time had passed";
    }
    // Takes the clock to 1.08 s, past the end, so that playback stops and the counts are final.
    clock->advance(0.1);
    ASSERT_TRUE(waitUntil([&] { return player.rate() == 0; }));
    EXPECT_EQ(shownIndex(player), 29);
    // Each of the 30 frames is counted once, as shown or as dropped, including those that were
    // never composed.
    EXPECT_EQ(player.presentedFrames() + player.droppedFrames(), 30) << "frames passed over count as dropped";
}

TEST(MediaPreviewPlayer, PeriodicObserversReportWhileMovingAfterSeeksAndRateChanges)
{
    const auto clock = std::make_shared<FakeHostClock>();
    ReadyPlayer ready(clock);
    auto& player = *ready.player;
    QList<MediaTime> reports;
    const auto token = player.addPeriodicTimeObserver(seconds(0.01), [&](MediaTime time) { reports.append(time); });
    spin(0.1);
    EXPECT_TRUE(reports.isEmpty()) << "paused";

    Completions log;
    log.seek(player, seconds(0.4));
    ASSERT_TRUE(waitUntil([&] { return log.results.size() == 1; }));
    spin(0.05);
    // The interval is 0.01 s, so five reports would fit into this wait. A paused player gives just
    // the one for the seek.
    EXPECT_EQ(reports, (QList<MediaTime>{seconds(0.4)})) << "one report follows a completed seek";

    reports.clear();
    player.setRate(1);
    // The fake clock stands still here, so reports depend on the player being set to move and not
    // on item time going forward.
    ASSERT_TRUE(waitUntil([&] { return reports.size() >= 3; })) << "every interval while moving";
    player.pause();
    spin(0.05);
    // Cleared after the wait, so that reports still on their way from playing are not taken for
    // new ones.
    reports.clear();
    player.setRate(2);
    // Removed directly after a rate change, so a report which that change may have queued must be
    // dropped too.
    player.removeTimeObserver(token);
    spin(0.1);
    EXPECT_TRUE(reports.isEmpty()) << "removed";

    int late = 0;
    player.addPeriodicTimeObserver(seconds(0.01), [&](MediaTime) { ++late; });
    player.setRate(1);
    // `player` refers to the object destroyed here and must not be used below. Its observer must
    // stay silent, although it was set to move a moment ago.
    ready.player.reset();
    spin(0.1);
    EXPECT_EQ(late, 0) << "destroyed";
}

TEST(MediaPreviewPlayer, StatusIsAnsweredAtOnceAndFailsWithTheSentence)
{
    QTemporaryDir folder;
    const QString doomed = folder.filePath("doomed.mp4");
    QFile::copy(files().video, doomed);
    const Movie missing(true, true, doomed);
    // Removed only after the Movie was built, because inserting a range from a file that is not
    // there throws. The loss must show up when the item is loaded.
    QFile::remove(doomed);

    const struct {
        const char* name;
        std::shared_ptr<MediaPlayerItem> item;
        QString expected; // empty: ready
    } cases[] = {
        {"playable", Movie().item(), {}},
        {"sound only", Movie(false, true).item(), {}},
        {"missing source", missing.item(), "doomed.mp4"},
        {"compositor error", Movie().item("The compositor gave up."), "The compositor gave up."},
    };
    for (const auto& c : cases) {
        QList<MediaPlayerItem::Status> seen;
        QString error;
        // Destroyed before `seen` and `error`, which the observer writes to through references.
        QObject context;
        c.item->observeStatus(&context, [&](MediaPlayerItem::Status status, const QString& sentence) {
            seen.append(status);
            error = sentence;
        });
        // The observer is called during observeStatus() itself with the present status, before any
        // player has the item.
        EXPECT_EQ(seen, QList{MediaPlayerItem::Status::unknown}) << c.name;
        MediaPreviewPlayer player;
        player.setMuted(true);
        player.replaceCurrentItem(c.item);
        // One change is expected, from unknown to ready or failed, so the list ends with two
        // entries.
        ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; })) << c.name;
        if (c.expected.isEmpty()) {
            EXPECT_EQ(seen.last(), MediaPlayerItem::Status::readyToPlay) << c.name;
        } else {
            EXPECT_EQ(seen.last(), MediaPlayerItem::Status::failed) << c.name;
            // The missing file is looked for by name and the compositor's error by its own
            // sentence, so the reason reaches the observer and not just the failed status.
            EXPECT_TRUE(error.contains(c.expected)) << c.name << ": " << error.toStdString();
        }
    }
}

TEST(MediaPreviewPlayer, APausedSwapShowsNothingNewUntilASeek)
{
    ReadyPlayer ready;
    MediaPreviewPlayer& player = *ready.player;
    Completions log;
    log.seek(player, seconds(0.5));
    ASSERT_TRUE(waitUntil([&] { return log.results.size() == 1; }));
    const QImage before = player.videoFrame().buffer.toQImage();
    int changes = 0;
    // Connected after the first seek, so only frames that follow the swap are counted.
    QObject::connect(&player, &MediaPlayer::videoFrameChanged, [&] { ++changes; });

    const Movie movie;
    // The inverted version makes a redrawn frame differ visibly from the old one.
    ready.item->setVideoComposition(movie.videoComposition(true));
    spin(0.2);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(player.videoFrame().buffer.toQImage(), before);

    // Same time as before and no tolerance: the frame on show belongs to the old composition, so
    // the seek has to compose it anew.
    log.seek(player, seconds(0.5));
    ASSERT_TRUE(waitUntil([&] { return log.results.size() == 2; }));
    EXPECT_TRUE(log.results.last());
    EXPECT_EQ(changes, 1);
    const QImage after = player.videoFrame().buffer.toQImage();
    // One pixel at the left edge, halfway down the 90 rows, is enough to tell: a value v has
    // become 255 − v.
    EXPECT_EQ(qRed(after.pixel(0, 45)), 255 - qRed(before.pixel(0, 45)));
}

TEST(MediaPreviewPlayer, WithoutASoundServerItPlaysSilently)
{
    // The test needs a process without outputs, so it is skipped where there are some.
    if (!MediaAudioOutputs::list().isEmpty())
        GTEST_SKIP() << "this process has sound outputs";
    const auto clock = MediaHostClock::system();
    MediaPreviewPlayer player(clock);
    player.setAudioOutputDeviceID(QStringLiteral("no such output"));
    const auto item = Movie().item();
    player.replaceCurrentItem(item);
    ASSERT_TRUE(waitUntil([&] { return isReady(*item); }));
    EXPECT_FALSE(player.openAudioOutputID());
    player.setRate(1);
    // Time must go on at the pace of the host clock although no sound device takes any samples.
    ASSERT_TRUE(waitUntil([&] { return player.currentTime() >= seconds(0.3); }));
    EXPECT_TRUE(item->error().isEmpty());
}

TEST(MediaAudioRing, FollowsTheClockByDroppingOrPadding)
{
    // Stereo samples in which both channels hold the number of the frame, so a value read back
    // tells which frame it was.
    const auto frames = [](qint64 count, float first) {
        std::vector<float> samples;
        for (qint64 i = 0; i < count; ++i)
            samples.insert(samples.end(), {first + float(i), first + float(i)});
        return samples;
    };
    const double step = 1.0 / 48000;
    // The ring holds 4800 frames starting at item time 1.0 and is asked for 64 with a tolerance of
    // 10 frames. Being 100 frames late drops frames 0 to 99, so 100 comes out first. Being 30
    // early gives 30 silent frames and then frame 0. A difference of 5 is left alone.
    const struct {
        const char* name;
        std::optional<double> itemTime;
        float firstOut;     // value of the first non-silent frame
        qint64 silentFrames; // padded before it
    } cases[] = {
        {"on time", 1.0, 0, 0},
        {"within the tolerance", 1.0 + 5 * step, 0, 0},
        {"late: dropped", 1.0 + 100 * step, 100, 0},
        {"early: padded", 1.0 - 30 * step, 0, 30},
        {"paused", std::nullopt, 0, 64},
    };
    for (const auto& c : cases) {
        MediaAudioRing ring(48000);
        ASSERT_TRUE(ring.write(frames(4800, 0), 1.0, step));
        // Filled with -1 so that silence has to be written; samples left untouched would not read
        // as 0.
        std::vector<float> out(64 * 2, -1.0f);
        ring.read(out.data(), 64, c.itemTime, 10 * step);
        for (qint64 i = 0; i < c.silentFrames; ++i)
            EXPECT_EQ(out[size_t(i) * 2], 0.0f) << c.name;
        // In the paused case all 64 frames are silent, and reading the next one would go past the
        // end of `out`.
        if (c.silentFrames < 64) {
            EXPECT_NEAR(out[size_t(c.silentFrames) * 2], c.firstOut, 1.0f) << c.name;
        }
        // Only frames played or dropped leave the ring. Late: 4800 − 64 − 100 = 4636. Early: 4800
        // − 34 = 4766. Paused: all 4800 stay.
        EXPECT_EQ(ring.bufferedFrames(), c.itemTime ? 4800 - (64 - c.silentFrames) - qint64(c.firstOut) : 4800)
            << c.name;
    }
    MediaAudioRing ring(100);
    ring.abort();
    // There is room for these 10 frames, so the refusal comes from the abort and not from a full
    // ring.
    EXPECT_FALSE(ring.write(frames(10, 0), 0, step));
}

TEST(MediaPreviewPlayer, SoundPlaysOnTheChosenOutputAndMovesWithTheID)
{
    // Declared before the player, so it is still running when the player is destroyed.
    PulseAudioServer server;
    if (!server.isRunning())
        GTEST_SKIP() << "no private PulseAudio server";
    QStringList ids;
    for (const MediaAudioOutput& output : MediaAudioOutputs::list())
        ids.append(output.id);
    if (!ids.contains("one") || !ids.contains("two"))
        GTEST_SKIP() << "this process's sound outputs came from elsewhere: " << ids.join(", ").toStdString();

    MediaPreviewPlayer player;
    player.setMuted(true);
    const auto item = Movie().item();
    player.replaceCurrentItem(item);
    ASSERT_TRUE(waitUntil([&] { return isReady(*item); }));
    EXPECT_TRUE(server.streamSinks().isEmpty()) << "a muted player opens no sink";

    player.setAudioOutputDeviceID(QStringLiteral("two"));
    // The output was chosen while muted, which opens nothing; unmuting is what opens the stream,
    // on the chosen sink.
    player.setMuted(false);
    EXPECT_TRUE(waitUntil([&] { return server.streamSinks() == QStringList{"two"}; }, 10)) << server.streamSinks().join(", ").toStdString();
    player.setRate(2);
    // Changed while playing, so the stream has to move to the other sink. The checks after it show
    // that playback still reaches the end without an error.
    player.setAudioOutputDeviceID(QStringLiteral("one"));
    EXPECT_TRUE(waitUntil([&] { return server.streamSinks() == QStringList{"one"}; }, 10)) << server.streamSinks().join(", ").toStdString();
    ASSERT_TRUE(waitUntil([&] { return player.rate() == 0; }));
    EXPECT_EQ(player.currentTime(), seconds(1));
    EXPECT_TRUE(item->error().isEmpty());

    player.setAudioOutputDeviceID(QStringLiteral("unplugged"));
    const QString fallback = QString::fromUtf8(QMediaDevices::defaultAudioOutput().id());
    // An ID that matches no output falls back to the default one, and the player reports the
    // output really opened.
    EXPECT_EQ(player.openAudioOutputID(), fallback);
    player.setMuted(true);
    EXPECT_TRUE(waitUntil([&] { return server.streamSinks().isEmpty(); }, 10)) << server.streamSinks().join(", ").toStdString();
}

TEST(FakeMediaPlayer, HoldsSeeksUntilReleasedAndReportsTimeByHand)
{
    FakeMediaPlayer player;
    Completions log;
    // No item yet, so this one reports false, as the real player does.
    log.seek(player, seconds(1));
    player.replaceCurrentItem(Movie().item());
    log.seek(player, seconds(0.2));
    log.seek(player, seconds(0.4));
    EXPECT_TRUE(player.hasPendingSeek());
    // Only the newest seek is still held: the one to 0.2 was replaced by the one to 0.4 and
    // reports false, and the release completes the latter with true.
    player.releaseSeek();
    ASSERT_TRUE(waitUntil([&] { return log.results.size() == 3; }));
    EXPECT_EQ(log.results, (QList<bool>{false, false, true}));
    EXPECT_FALSE(log.ranInside);
    EXPECT_EQ(player.currentTime(), seconds(0.4));

    QList<MediaTime> reports;
    player.addPeriodicTimeObserver(seconds(1.0 / 30), [&](MediaTime time) { reports.append(time); });
    player.setRate(2);
    player.advance(0.1);
    // 0.4 + 2 × 0.1 = 0.6. One call of advance() gives one report, even though several intervals
    // of 1/30 s fit into the step.
    EXPECT_EQ(reports, QList{seconds(0.6)});
}
