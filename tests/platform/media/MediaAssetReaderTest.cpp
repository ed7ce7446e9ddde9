#include "support/EventLoopWait.h"
#include "support/MediaFixtures.h"

#include "platform/media/MediaAssetReader.h"
#include "platform/media/MediaDecodedFrameBroker.h"
#include "platform/media/MediaError.h"
#include "platform/media/MediaVideoReader.h"
#include "platform/media/VideoCompositionRequest.h"
#include "platform/media/VideoRenderContext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

using namespace MediaFixtures;
using namespace std::chrono_literals;

namespace {

MediaTime sec(double seconds)
{
    return MediaTime::fromSeconds(seconds);
}

MediaTimeRange span(double start, double duration)
{
    return {sec(start), sec(duration)};
}

int frameIndex(MediaTime time)
{
    return int(std::llround(time.seconds() * 30));
}

class Instruction : public VideoCompositionInstruction {
public:
    Instruction(MediaTimeRange range, QList<qint32> required, qint32 passthrough = 0)
        : m_range(range), m_required(std::move(required)), m_passthrough(passthrough)
    {
    }
    MediaTimeRange timeRange() const override { return m_range; }
    QList<qint32> requiredSourceTrackIDs() const override { return m_required; }
    qint32 passthroughTrackID() const override { return m_passthrough; }

private:
    MediaTimeRange m_range;
    QList<qint32> m_required;
    qint32 m_passthrough;
};

// What a request brought: the index painted in each required source frame (-1 for none).
struct Seen {
    MediaTime time;
    QMap<qint32, int> sources;
};

// Composes on its own thread, in batches of up to three requests finished newest first, so the
// reader gets its frames out of order. Each frame carries its output index painted with
// paintIndex. Requests from output index `holdFrom` on are held: they are not finished until
// cancelAllPendingRequests ends them as cancelled.
class TestCompositor : public VideoCompositing {
public:
    struct Log {
        std::mutex mutex;
        std::condition_variable changed;
        QList<Seen> seen;
        int received = 0;
        int cancelled = 0;
        int renderContexts = 0;
        int finished = 0;
        // Per request started: whether it came alone, and the requests finished by then.
        QList<bool> alone;
        QList<int> finishedBefore;
    };

    std::shared_ptr<Log> log = std::make_shared<Log>();
    int holdFrom = -1; // set before the first request; -1: none held
    int failAt = -1; // output index that finishes with an error
    MediaPixelBufferAttributes sources;

    TestCompositor() : m_worker([this] { run(); }) {}
    ~TestCompositor() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_worker.join();
    }

    MediaPixelBufferAttributes sourcePixelBufferAttributes() const override { return sources; }
    MediaPixelBufferAttributes requiredPixelBufferAttributesForRenderContext() const override
    {
        return {{MediaPixelFormat::bgra, MediaPixelFormat::yuv420p}};
    }
    void renderContextChanged(std::shared_ptr<VideoRenderContext> context) override
    {
        std::lock_guard lock(m_mutex);
        m_context = std::move(context);
        std::lock_guard logLock(log->mutex);
        ++log->renderContexts;
    }
    void startRequest(std::shared_ptr<VideoCompositionRequest> request) override
    {
        const bool alone = request->isAlone();
        {
            std::lock_guard lock(m_mutex);
            m_pending.push_back(std::move(request));
            m_wake.notify_all();
        }
        {
            std::lock_guard lock(log->mutex);
            ++log->received;
            log->alone.append(alone);
            log->finishedBefore.append(log->finished);
        }
        log->changed.notify_all();
    }
    void cancelAllPendingRequests() override
    {
        std::deque<std::shared_ptr<VideoCompositionRequest>> pending;
        {
            std::lock_guard lock(m_mutex);
            pending.swap(m_pending);
        }
        for (const auto& request : pending) {
            request->finishCancelled();
            std::lock_guard lock(log->mutex);
            ++log->cancelled;
        }
        log->changed.notify_all();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            const auto held = [&](const std::shared_ptr<VideoCompositionRequest>& request) {
                return holdFrom >= 0 && frameIndex(request->compositionTime()) >= holdFrom;
            };
            const auto ready = [&] { return m_pending.size() - std::count_if(m_pending.begin(), m_pending.end(), held); };
            m_wake.wait_for(lock, 20ms, [&] { return m_stop || ready() >= 3; });
            if (ready() == 0)
                continue;
            std::deque<std::shared_ptr<VideoCompositionRequest>> batch, kept;
            for (auto& request : m_pending)
                (held(request) ? kept : batch).push_back(std::move(request));
            m_pending.swap(kept);
            const std::shared_ptr<VideoRenderContext> context = m_context;
            lock.unlock();
            std::reverse(batch.begin(), batch.end());
            for (const auto& request : batch)
                compose(*request, *context);
            lock.lock();
        }
    }

    void compose(VideoCompositionRequest& request, VideoRenderContext& context)
    {
        const int index = frameIndex(request.compositionTime());
        Seen seen{request.compositionTime(), {}};
        for (qint32 id : request.instruction()->requiredSourceTrackIDs()) {
            const std::optional<MediaVideoFrame> frame = request.sourceFrame(id);
            seen.sources[id] = frame ? readIndex(frame->toQImage()) : -1;
            if (frame && !sources.accepts(frame->pixelFormat()))
                seen.sources[id] = -2;
        }
        {
            std::lock_guard lock(log->mutex);
            log->seen.append(seen);
        }
        if (index == failAt) {
            request.finishWithError(QStringLiteral("A video frame could not be rendered."));
            return;
        }
        MediaPixelBuffer buffer = context.newPixelBuffer();
        if (buffer.pixelFormat() == MediaPixelFormat::bgra) {
            QImage picture(buffer.mutablePlane(0), buffer.width(), buffer.height(), buffer.bytesPerLine(0),
                           QImage::Format_ARGB32);
            paintIndex(picture, index);
        } else {
            QImage picture(buffer.width(), buffer.height(), QImage::Format_ARGB32);
            paintIndex(picture, index);
            // Through a frame, the way a compositor would fill the encoder's layout.
            AVFrame* bgra = av_frame_alloc();
            bgra->format = AV_PIX_FMT_BGRA;
            bgra->width = picture.width();
            bgra->height = picture.height();
            av_frame_get_buffer(bgra, 0);
            for (int y = 0; y < picture.height(); ++y)
                std::memcpy(bgra->data[0] + y * bgra->linesize[0], picture.constScanLine(y), picture.width() * 4);
            buffer.copyFrom(MediaVideoFrame::adopt(bgra, request.compositionTime()));
            av_frame_free(&bgra);
        }
        {
            // Counted before it is finished, which may start the next request.
            std::lock_guard lock(log->mutex);
            ++log->finished;
        }
        request.finish(buffer);
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<VideoCompositionRequest>> m_pending;
    std::shared_ptr<VideoRenderContext> m_context;
    bool m_stop = false;
    std::thread m_worker;
};

// Runs `work` on another thread; a reader that does not answer within the bound is cancelled,
// which ends every blocking call, and the test fails.
template <typename Work>
auto bounded(MediaAssetReader& reader, Work work)
{
    auto future = std::async(std::launch::async, work);
    if (future.wait_for(60s) != std::future_status::ready) {
        ADD_FAILURE() << "the reader did not answer in time";
        reader.cancelReading();
    }
    return future.get();
}

QList<MediaCompositedFrame> readAllFrames(MediaAssetReader& reader)
{
    return bounded(reader, [&] {
        QList<MediaCompositedFrame> frames;
        while (std::optional<MediaCompositedFrame> frame = reader.copyNextVideoFrame())
            frames.append(*frame);
        return frames;
    });
}

// Fixture movies, made once: A is 3 s and B 160 frames at 30 fps, every frame carrying its index;
// a mono 44.1 kHz sound at 0.25 and a stereo 48 kHz one at (0.1, 0.3).
struct Files {
    QTemporaryDir folder;
    QString a = folder.filePath("a.mp4");
    QString b = folder.filePath("b.mov");
    QString mono = folder.filePath("mono.wav");
    QString stereo = folder.filePath("stereo.caf");

    Files()
    {
        VideoSpec spec;
        spec.width = 64;
        spec.height = 32;
        spec.frames = 90;
        writeVideo(a, spec);
        spec.frames = 160;
        writeVideo(b, spec);
        writeAudioFile(mono, AudioFileType::wav, 44100, 1, constant(44100 * 3, {0.25f}));
        writeAudioFile(stereo, AudioFileType::caf, 48000, 2, constant(48000 * 4, {0.1f, 0.3f}));
    }
};

Files& files()
{
    static Files shared;
    return shared;
}

// Makes plain test compositors, keeping the latest one's log in `log`.
std::function<std::shared_ptr<VideoCompositing>()> loggedIn(std::shared_ptr<TestCompositor::Log>& log)
{
    return [&log] {
        auto compositor = std::make_shared<TestCompositor>();
        log = compositor->log;
        return compositor;
    };
}

// Two video tracks over 8 s: V1 plays A from 0 to 2 s, is empty to 6 s and plays 2 s of A from
// 2 s (which ends at 3 s) from 6 s; V2 is empty to 4 s, then plays B from 1 s at speed 2 to 6 s.
struct Timeline {
    std::shared_ptr<MediaComposition> composition = MediaComposition::create();
    qint32 v1 = 0;
    qint32 v2 = 0;

    Timeline()
    {
        MediaCompositionTrack* first = composition->addTrack(MediaTrackKind::video);
        MediaCompositionTrack* second = composition->addTrack(MediaTrackKind::video);
        v1 = first->trackID();
        v2 = second->trackID();
        first->insertTimeRange(span(0, 2), files().a, 0, sec(0));
        first->insertTimeRange(span(2, 2), files().a, 0, sec(6));
        second->insertTimeRange(span(1, 4), files().b, 0, sec(4));
        second->scaleTimeRange(span(4, 4), sec(2));
        composition->insertEmptyTimeRange(MediaTimeRange::fromStartEnd(composition->duration(), sec(8)));
    }

    MediaVideoComposition videoComposition(std::function<std::shared_ptr<VideoCompositing>()> factory) const
    {
        MediaVideoComposition result;
        result.instructions = {std::make_shared<Instruction>(span(0, 4), QList<qint32>{v1}),
                               std::make_shared<Instruction>(span(4, 2), QList<qint32>{v1, v2}),
                               std::make_shared<Instruction>(span(6, 2), QList<qint32>{v1})};
        result.renderSize = QSize(64, 32);
        result.frameDuration = MediaTime{2000};
        result.customVideoCompositor = std::move(factory);
        return result;
    }
};

} // namespace

TEST(MediaAssetReader, ComposesEveryFrameInOrderWithTheMappedSources)
{
    for (MediaPixelFormat format : {MediaPixelFormat::bgra, MediaPixelFormat::yuv420p}) {
        SCOPED_TRACE(format == MediaPixelFormat::bgra ? "bgra" : "yuv420p");
        Timeline timeline;
        std::shared_ptr<TestCompositor::Log> log;
        const auto factory = loggedIn(log);
        MediaAssetReader reader(*timeline.composition);
        ASSERT_TRUE(reader.addVideoCompositionOutput(timeline.videoComposition(factory), format));
        EXPECT_FALSE(reader.addVideoCompositionOutput(timeline.videoComposition(factory), format));
        ASSERT_TRUE(reader.startReading());
        EXPECT_EQ(reader.status(), MediaAssetReader::Status::reading);

        const QList<MediaCompositedFrame> frames = readAllFrames(reader);
        ASSERT_EQ(frames.size(), 240) << reader.error().toStdString();
        EXPECT_EQ(reader.videoFrameCount(), 240);
        for (int k = 0; k < frames.size(); ++k) {
            EXPECT_EQ(frames[k].time, MediaTime{2000 * k});
            EXPECT_EQ(frames[k].buffer.size(), QSize(64, 32));
            EXPECT_EQ(frames[k].buffer.pixelFormat(), format);
            EXPECT_EQ(frames[k].buffer.colorTags().matrix, MediaColorMatrix::bt709);
            EXPECT_EQ(readIndex(frames[k].buffer.toQImage()), k);
        }
        EXPECT_EQ(reader.status(), MediaAssetReader::Status::completed);
        EXPECT_FALSE(reader.copyNextVideoFrame());

        std::lock_guard lock(log->mutex);
        EXPECT_EQ(log->renderContexts, 1);
        ASSERT_EQ(log->seen.size(), 240);
        QList<Seen> seen = log->seen;
        std::sort(seen.begin(), seen.end(), [](const Seen& x, const Seen& y) { return x.time < y.time; });
        for (int k = 0; k < 240; ++k) {
            EXPECT_EQ(seen[k].time, MediaTime{2000 * k});
            QMap<qint32, int> expected;
            if (k < 60)
                expected[timeline.v1] = k; // A from 0
            else if (k < 120)
                expected[timeline.v1] = -1; // empty
            else if (k < 180)
                expected = {{timeline.v1, -1}, {timeline.v2, 30 + 2 * (k - 120)}}; // B from 1 s at speed 2
            else
                expected[timeline.v1] = std::min(60 + (k - 180), 89); // A from 2 s, its last frame past 3 s
            EXPECT_EQ(seen[k].sources, expected) << "frame " << k;
        }
    }
}

TEST(MediaAssetReader, SeveralCompositorsComposeConsecutiveFramesInTurn)
{
    Timeline timeline;
    std::vector<std::shared_ptr<TestCompositor::Log>> logs;
    const auto factory = [&] {
        auto compositor = std::make_shared<TestCompositor>();
        logs.push_back(compositor->log);
        return compositor;
    };
    MediaAssetReader reader(*timeline.composition);
    EXPECT_EQ(reader.compositorInstances(), 1);
    reader.setCompositorInstances(0);
    EXPECT_EQ(reader.compositorInstances(), 1);
    reader.setCompositorInstances(3);
    ASSERT_TRUE(reader.addVideoCompositionOutput(timeline.videoComposition(factory), MediaPixelFormat::yuv420p));
    ASSERT_TRUE(reader.startReading());
    reader.setCompositorInstances(5); // too late
    EXPECT_EQ(reader.compositorInstances(), 3);

    const QList<MediaCompositedFrame> frames = readAllFrames(reader);
    ASSERT_EQ(frames.size(), 240) << reader.error().toStdString();
    for (int k = 0; k < frames.size(); ++k) {
        EXPECT_EQ(frames[k].time, MediaTime{2000 * k});
        EXPECT_EQ(readIndex(frames[k].buffer.toQImage()), k);
    }
    ASSERT_EQ(logs.size(), 3u);
    for (size_t i = 0; i < logs.size(); ++i) {
        std::lock_guard lock(logs[i]->mutex);
        EXPECT_EQ(logs[i]->renderContexts, 1);
        ASSERT_EQ(logs[i]->seen.size(), 80);
        for (const Seen& seen : logs[i]->seen)
            EXPECT_EQ(frameIndex(seen.time) % 3, int(i));
    }
}

TEST(MediaAssetReader, ReadsATimeRangeAndConvertsSourcesTheCompositorCannotRead)
{
    Timeline timeline;
    std::shared_ptr<TestCompositor::Log> log;
    MediaAssetReader reader(*timeline.composition);
    reader.setTimeRange(span(1, 0.5));
    ASSERT_TRUE(reader.addVideoCompositionOutput(timeline.videoComposition([&] {
        auto compositor = std::make_shared<TestCompositor>();
        compositor->sources = {{MediaPixelFormat::bgra}};
        log = compositor->log;
        return compositor;
    }),
                                                 MediaPixelFormat::bgra));
    ASSERT_TRUE(reader.startReading());
    const QList<MediaCompositedFrame> frames = readAllFrames(reader);
    ASSERT_EQ(frames.size(), 15);
    EXPECT_EQ(frames.first().time, sec(1));
    std::lock_guard lock(log->mutex);
    for (const Seen& seen : log->seen)
        EXPECT_EQ(seen.sources.value(timeline.v1), frameIndex(seen.time)); // converted to BGRA, same picture
}

TEST(MediaAssetReader, FramesPassedOverAreNeitherComposedNorHandedOut)
{
    const struct {
        double skipBefore;
        int first; // the first frame handed out, of 15 from 1 s
        int count;
    } cases[] = {{0, 0, 15}, {1.2, 6, 9}, {1.21, 6, 9}, {9, 14, 1} /* the last frame always comes */};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skipBefore);
        Timeline timeline;
        std::shared_ptr<TestCompositor::Log> log;
        MediaAssetReader reader(*timeline.composition);
        reader.setTimeRange(span(1, 0.5));
        ASSERT_TRUE(reader.addVideoCompositionOutput(timeline.videoComposition(loggedIn(log)), MediaPixelFormat::bgra));
        reader.skipVideoFramesBefore(sec(c.skipBefore));
        ASSERT_TRUE(reader.startReading());
        const QList<MediaCompositedFrame> frames = readAllFrames(reader);
        EXPECT_EQ(reader.status(), MediaAssetReader::Status::completed);
        ASSERT_EQ(frames.size(), c.count);
        for (int k = 0; k < c.count; ++k)
            EXPECT_EQ(frames[k].time, MediaTime{sec(1).value + (c.first + k) * (MediaTime::timescale / 30)});
        std::lock_guard lock(log->mutex);
        EXPECT_EQ(log->seen.size(), c.count) << "only the frames handed out are composed";
    }
}

TEST(MediaAssetReader, PassesThroughATrackWithoutTheCompositor)
{
    Timeline timeline;
    MediaVideoComposition composition = timeline.videoComposition([] { return std::make_shared<TestCompositor>(); });
    composition.instructions = {std::make_shared<Instruction>(span(0, 8), QList<qint32>{}, timeline.v1)};
    MediaAssetReader reader(*timeline.composition);
    reader.setTimeRange(span(1.5, 1));
    ASSERT_TRUE(reader.addVideoCompositionOutput(composition, MediaPixelFormat::yuv420p));
    ASSERT_TRUE(reader.startReading());
    const QList<MediaCompositedFrame> frames = readAllFrames(reader);
    ASSERT_EQ(frames.size(), 30);
    for (int k = 0; k < 30; ++k) {
        const QImage picture = frames[k].buffer.toQImage();
        if (k < 15)
            EXPECT_EQ(readIndex(picture), 45 + k);
        else
            EXPECT_EQ(qGreen(picture.pixel(8, 8)), 0) << "empty track: black";
    }
}

TEST(MediaAssetReader, ACompositorErrorFailsTheReaderWordForWord)
{
    Timeline timeline;
    MediaAssetReader reader(*timeline.composition);
    ASSERT_TRUE(reader.addVideoCompositionOutput(timeline.videoComposition([] {
        auto compositor = std::make_shared<TestCompositor>();
        compositor->failAt = 10;
        return compositor;
    }),
                                                 MediaPixelFormat::bgra));
    ASSERT_TRUE(reader.startReading());
    const QList<MediaCompositedFrame> frames = readAllFrames(reader);
    EXPECT_LE(frames.size(), 10);
    EXPECT_EQ(reader.status(), MediaAssetReader::Status::failed);
    EXPECT_EQ(reader.error(), "A video frame could not be rendered.");
}

TEST(MediaAssetReader, FailsOnADecodingFailureAndOnAFrameNoInstructionCovers)
{
    {
        Timeline timeline;
        QTemporaryDir folder;
        const QString broken = folder.filePath("broken.mp4");
        ASSERT_TRUE(QFile::copy(files().a, broken));
        timeline.composition->track(timeline.v1)->insertTimeRange(span(0, 1), broken, 0, sec(1));
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
        file.close();

        MediaAssetReader reader(*timeline.composition);
        ASSERT_TRUE(reader.addVideoCompositionOutput(
            timeline.videoComposition([] { return std::make_shared<TestCompositor>(); }), MediaPixelFormat::bgra));
        ASSERT_TRUE(reader.startReading());
        const QList<MediaCompositedFrame> frames = readAllFrames(reader);
        EXPECT_LE(frames.size(), 30);
        EXPECT_EQ(reader.status(), MediaAssetReader::Status::failed);
        EXPECT_TRUE(reader.error().contains("broken.mp4")) << reader.error().toStdString();
    }
    {
        Timeline timeline;
        MediaVideoComposition composition =
            timeline.videoComposition([] { return std::make_shared<TestCompositor>(); });
        composition.instructions.removeLast(); // nothing from 6 s
        MediaAssetReader reader(*timeline.composition);
        ASSERT_TRUE(reader.addVideoCompositionOutput(composition, MediaPixelFormat::bgra));
        ASSERT_TRUE(reader.startReading());
        EXPECT_EQ(readAllFrames(reader).size(), 180);
        EXPECT_EQ(reader.status(), MediaAssetReader::Status::failed);
        EXPECT_EQ(reader.error(), "The video composition has no instruction at 6 s.");
    }
}

TEST(MediaAssetReader, CancellingEndsPendingRequestsAsCancelled)
{
    Timeline timeline;
    std::shared_ptr<TestCompositor::Log> log;
    MediaAssetReader reader(*timeline.composition);
    ASSERT_TRUE(reader.addVideoCompositionOutput(timeline.videoComposition([&] {
        auto compositor = std::make_shared<TestCompositor>();
        compositor->holdFrom = 1; // the first frame, which goes alone, is composed
        log = compositor->log;
        return compositor;
    }),
                                                 MediaPixelFormat::bgra));
    ASSERT_TRUE(reader.startReading());
    ASSERT_TRUE(reader.copyNextVideoFrame());
    // The frames after the first, as many as may be in flight, all held.
    const int started = MediaAssetReader::requestsInFlight + 1;
    {
        std::unique_lock lock(log->mutex);
        ASSERT_TRUE(log->changed.wait_for(lock, 30s, [&] { return log->received == started; }));
    }
    auto waiting = std::async(std::launch::async, [&] { return reader.copyNextVideoFrame(); });
    reader.cancelReading();
    ASSERT_EQ(waiting.wait_for(30s), std::future_status::ready);
    EXPECT_FALSE(waiting.get());
    EXPECT_EQ(reader.status(), MediaAssetReader::Status::cancelled);
    EXPECT_TRUE(reader.error().isEmpty());
    std::lock_guard lock(log->mutex);
    EXPECT_EQ(log->received, started); // nothing started after the cancellation
    EXPECT_EQ(log->cancelled, started - 1);
}

// A run's first frame (a seek's) goes to the compositor alone, marked so, and the next frames
// follow once it is finished, as many at once as may be in flight.
TEST(MediaAssetReader, TheFirstFrameGoesAloneAndTheRestFollowIt)
{
    Timeline timeline;
    std::shared_ptr<TestCompositor::Log> log;
    MediaAssetReader reader(*timeline.composition);
    reader.setTimeRange(span(2, 1));
    ASSERT_TRUE(reader.addVideoCompositionOutput(timeline.videoComposition(loggedIn(log)), MediaPixelFormat::bgra));
    ASSERT_TRUE(reader.startReading());
    const QList<MediaCompositedFrame> frames = readAllFrames(reader);
    ASSERT_EQ(frames.size(), 30);
    EXPECT_EQ(reader.status(), MediaAssetReader::Status::completed);
    for (int k = 0; k < 30; ++k)
        EXPECT_EQ(readIndex(frames[k].buffer.toQImage()), 60 + k);
    std::lock_guard lock(log->mutex);
    ASSERT_EQ(log->alone.size(), 30);
    EXPECT_TRUE(log->alone.front());
    EXPECT_EQ(log->alone.count(true), 1);
    EXPECT_EQ(log->finishedBefore[1], 1);
}

TEST(MediaAssetReader, MixesTracksOfOtherRatesAndChannelCountsTo48kStereo)
{
    auto composition = MediaComposition::create();
    MediaCompositionTrack* mono = composition->addTrack(MediaTrackKind::audio);
    MediaCompositionTrack* stereo = composition->addTrack(MediaTrackKind::audio);
    MediaCompositionTrack* unread = composition->addTrack(MediaTrackKind::audio);
    mono->insertTimeRange(span(0, 2), files().mono, 0, sec(1));     // 1 s to 3 s
    stereo->insertTimeRange(span(1, 3), files().stereo, 0, sec(2)); // 2 s to 5 s
    unread->insertTimeRange(span(0, 2), files().stereo, 0, sec(0));
    composition->insertEmptyTimeRange(MediaTimeRange::fromStartEnd(composition->duration(), sec(6)));

    MediaAudioMix mix;
    MediaAudioMixInputParameters fadeIn(mono->trackID());
    fadeIn.setVolumeRamp(0, 1, span(1, 1));
    MediaAudioMixInputParameters half(stereo->trackID());
    half.setVolume(0.5f, sec(0));
    mix.inputParameters = {fadeIn, half};

    MediaAssetReader reader(*composition);
    EXPECT_FALSE(reader.addAudioMixOutput({}, mix));
    EXPECT_FALSE(reader.addAudioMixOutput({mono->trackID(), 99}, mix));
    ASSERT_TRUE(reader.addAudioMixOutput({mono->trackID(), stereo->trackID()}, mix));
    ASSERT_TRUE(reader.startReading());
    EXPECT_FALSE(reader.addAudioMixOutput({mono->trackID()}, mix));

    const std::vector<float> samples = bounded(reader, [&] {
        std::vector<float> all;
        qint64 expectedStart = 0;
        while (std::optional<MediaAudioBuffer> block = reader.copyNextAudioBlock()) {
            EXPECT_EQ(block->start, expectedStart);
            EXPECT_EQ(block->channels, 2);
            EXPECT_LE(block->frames(), MediaAssetReader::audioBlockFrames);
            expectedStart += block->frames();
            all.insert(all.end(), block->samples.begin(), block->samples.end());
        }
        return all;
    });
    ASSERT_EQ(samples.size(), size_t(6 * 48000 * 2)) << reader.error().toStdString();
    EXPECT_EQ(reader.status(), MediaAssetReader::Status::completed);

    const auto at = [&](double seconds, int channel) { return samples[size_t(std::llround(seconds * 48000)) * 2 + channel]; };
    const struct {
        double seconds;
        float left;
        float right;
    } cases[] = {
        {0.5, 0, 0},                        // nothing yet
        {1.5, 0.125f, 0.125f},              // mono on both channels, halfway up its fade
        {1.75, 0.1875f, 0.1875f},
        {2.5, 0.25f + 0.05f, 0.25f + 0.15f}, // both tracks summed
        {4.0, 0.05f, 0.15f},
        {5.5, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(at(c.seconds, 0), c.left, 2e-3) << c.seconds;
        EXPECT_NEAR(at(c.seconds, 1), c.right, 2e-3) << c.seconds;
    }
    // The unresampled track starts and ends on its exact frame.
    EXPECT_FLOAT_EQ(at(5.0, 0) + 1, 1.0f);
    EXPECT_NEAR(at(5.0 - 1.0 / 48000, 0), 0.05f, 1e-6);
}

TEST(MediaAssetReader, RefusesOutputsItCannotRead)
{
    Timeline timeline;
    MediaVideoComposition composition = timeline.videoComposition([] { return std::make_shared<TestCompositor>(); });
    MediaAssetReader reader(*timeline.composition);
    EXPECT_FALSE(reader.startReading()); // no output
    MediaVideoComposition noSize = composition;
    noSize.renderSize = QSize();
    MediaVideoComposition noCompositor = composition;
    noCompositor.customVideoCompositor = nullptr;
    MediaVideoComposition noDuration = composition;
    noDuration.frameDuration = MediaTime{};
    EXPECT_FALSE(reader.addVideoCompositionOutput(noSize, MediaPixelFormat::bgra));
    EXPECT_FALSE(reader.addVideoCompositionOutput(noCompositor, MediaPixelFormat::bgra));
    EXPECT_FALSE(reader.addVideoCompositionOutput(noDuration, MediaPixelFormat::bgra));
    EXPECT_FALSE(reader.addVideoCompositionOutput(composition, MediaPixelFormat::nv12));
    EXPECT_FALSE(reader.addAudioMixOutput({timeline.v1}, {})); // a video track
}

namespace {

// One video track playing B from `sourceStart` for `seconds`, composed by a TestCompositor.
struct SharedRead {
    std::shared_ptr<MediaComposition> composition = MediaComposition::create();
    std::shared_ptr<TestCompositor::Log> log;
    std::unique_ptr<MediaAssetReader> reader;
    int failAt = -1;

    SharedRead(double sourceStart, double seconds, const std::shared_ptr<MediaDecodedFrameBroker>& broker,
               int failAtFrame = -1, MediaTime frameDuration = MediaTime{2000})
        : failAt(failAtFrame)
    {
        MediaCompositionTrack* track = composition->addTrack(MediaTrackKind::video);
        track->insertTimeRange(span(sourceStart, seconds), files().b, 0, sec(0));
        MediaVideoComposition video;
        video.instructions = {std::make_shared<Instruction>(span(0, seconds), QList<qint32>{track->trackID()})};
        video.renderSize = QSize(64, 32);
        video.frameDuration = frameDuration;
        video.customVideoCompositor = [this] {
            auto compositor = std::make_shared<TestCompositor>();
            compositor->failAt = failAt;
            log = compositor->log;
            return compositor;
        };
        reader = std::make_unique<MediaAssetReader>(*composition);
        reader->setFrameBroker(broker);
        EXPECT_TRUE(reader->addVideoCompositionOutput(video, MediaPixelFormat::bgra));
    }

    // The source index seen for each output frame, in output order.
    QList<int> sources() const
    {
        std::lock_guard lock(log->mutex);
        QList<Seen> seen = log->seen;
        std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.time < b.time; });
        QList<int> indexes;
        for (const Seen& one : seen)
            indexes.append(one.sources.isEmpty() ? -1 : one.sources.first());
        return indexes;
    }
};

// Reads every reader on a thread of its own, side by side; answers the frames each handed out.
QList<qsizetype> readSideBySide(const QList<SharedRead*>& reads, int cancelAfter = -1, int cancelled = -1)
{
    std::vector<std::future<qsizetype>> runs;
    for (qsizetype i = 0; i < reads.size(); ++i) {
        MediaAssetReader& reader = *reads[i]->reader;
        EXPECT_TRUE(reader.startReading());
        runs.push_back(std::async(std::launch::async, [&reader, i, cancelAfter, cancelled] {
            qsizetype count = 0;
            while (reader.copyNextVideoFrame()) {
                if (++count == cancelAfter && i == cancelled)
                    reader.cancelReading();
            }
            return count;
        }));
    }
    QList<qsizetype> counts;
    for (auto& run : runs) {
        if (run.wait_for(60s) != std::future_status::ready) {
            ADD_FAILURE() << "a reader did not answer in time";
            for (SharedRead* read : reads)
                read->reader->cancelReading();
        }
        counts.append(run.get());
    }
    return counts;
}

} // namespace

TEST(MediaDecodedFrameBroker, ReadersOfOverlappingRangesDecodeTheOverlapOnceWithTheSameFrames)
{
    // 0–4 s and 1–5 s of B: 90 frames in common.
    qint64 alone = 0;
    QList<QList<int>> expected;
    for (double start : {0.0, 1.0}) {
        const auto broker = std::make_shared<MediaDecodedFrameBroker>();
        SharedRead read(start, 4, broker);
        EXPECT_EQ(readSideBySide({&read}), QList<qsizetype>{120});
        expected.append(read.sources());
        alone += broker->decodedFrames();
    }
    ASSERT_EQ(expected[0].size(), 120);
    EXPECT_EQ(expected[0].front(), 0);
    EXPECT_EQ(expected[1].front(), 30);

    const auto broker = std::make_shared<MediaDecodedFrameBroker>();
    {
        SharedRead first(0, 4, broker);
        SharedRead second(1, 4, broker);
        EXPECT_EQ(readSideBySide({&first, &second}), (QList<qsizetype>{120, 120}));
        EXPECT_EQ(first.sources(), expected[0]);
        EXPECT_EQ(second.sources(), expected[1]);
        EXPECT_EQ(first.reader->status(), MediaAssetReader::Status::completed);
        EXPECT_EQ(second.reader->status(), MediaAssetReader::Status::completed);
    }
    // The 150 frames both cover, plus a key-frame interval or two decoded twice where one reader
    // caught up with the other on a decoder of its own (more often on a loaded machine).
    EXPECT_GE(broker->decodedFrames(), 150);
    EXPECT_LE(broker->decodedFrames(), 150 + 40);
    EXPECT_LT(broker->decodedFrames(), alone - 60);
    EXPECT_EQ(broker->openDecoders(), 0);
}

TEST(MediaDecodedFrameBroker, ReadersAtAnotherFrameRateGetTheirOwnFramesWithoutReopening)
{
    // 30 and 24 frames per second over the same 4 s: their times meet every 1/6 s only.
    QList<QList<int>> expected;
    qint64 alone = 0;
    for (const MediaTime step : {MediaTime{2000}, MediaTime{2500}}) {
        const auto broker = std::make_shared<MediaDecodedFrameBroker>();
        SharedRead read(0, 4, broker, -1, step);
        readSideBySide({&read});
        expected.append(read.sources());
        alone += broker->decodedFrames();
    }
    ASSERT_EQ(expected[1].size(), 96);
    const auto broker = std::make_shared<MediaDecodedFrameBroker>();
    {
        SharedRead thirty(0, 4, broker);
        SharedRead twentyFour(0, 4, broker, -1, MediaTime{2500});
        EXPECT_EQ(readSideBySide({&thirty, &twentyFour}), (QList<qsizetype>{120, 96}));
        EXPECT_EQ(thirty.sources(), expected[0]);
        EXPECT_EQ(twentyFour.sources(), expected[1]);
    }
    // Each decodes what it needs, without opening its own decoder again at every shared time (24
    // times here, each from a key frame): a loaded machine adds a few frames, reopening far more.
    EXPECT_LE(broker->decodedFrames(), alone + 60);
    EXPECT_EQ(broker->openDecoders(), 0);
}

TEST(MediaDecodedFrameBroker, ACancelledOrFailedReaderEndsOnlyItsOwnUse)
{
    const auto runWith = [](int cancelAfter, int failAt) {
        const auto broker = std::make_shared<MediaDecodedFrameBroker>();
        SharedRead first(0, 4, broker);
        SharedRead second(0, 4, broker, failAt);
        SharedRead third(0, 4, broker);
        const QList<qsizetype> counts = readSideBySide({&first, &second, &third}, cancelAfter, 1);
        EXPECT_EQ(counts[0], 120);
        EXPECT_LT(counts[1], 120);
        EXPECT_EQ(counts[2], 120);
        EXPECT_EQ(first.reader->status(), MediaAssetReader::Status::completed);
        EXPECT_EQ(second.reader->status(),
                  failAt >= 0 ? MediaAssetReader::Status::failed : MediaAssetReader::Status::cancelled);
        EXPECT_EQ(third.reader->status(), MediaAssetReader::Status::completed);
        QList<int> all;
        for (int i = 0; i < 120; ++i)
            all.append(i);
        EXPECT_EQ(first.sources(), all);
        EXPECT_EQ(third.sources(), all);
        // Shared: each frame once, give or take the frames decoded ahead before the others came and,
        // on a loaded machine, a key-frame interval decoded twice where a reader caught up on a
        // decoder of its own; far short of the 240 of a use that ended the others' sharing.
        EXPECT_LE(broker->decodedFrames(), 120 + 40);
        return broker;
    };
    {
        SCOPED_TRACE("cancelled after 10 frames");
        const auto broker = runWith(10, -1);
        EXPECT_EQ(broker->openDecoders(), 0);
    }
    {
        SCOPED_TRACE("failing at frame 15");
        const auto broker = runWith(-1, 15);
        EXPECT_EQ(broker->openDecoders(), 0);
    }
}

TEST(MediaDecodedFrameBroker, TheFastestReaderWaitsForTheSlowestWithinASmallWindow)
{
    struct Case {
        const char* name;
        MediaDecodedFrameBroker::Window window;
        int frames; // the window's frames at this clip's size
    };
    const Case cases[] = {
        {"the default window", {}, MediaDecodedFrameBroker::Window{}.frames},
        // Frames of a few kilobytes: the byte bound stops the window at its minimum.
        {"bounded by bytes", {32, 1, 6}, 6},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto broker = std::make_shared<MediaDecodedFrameBroker>(test.window);
        SharedRead fast(0, 4, broker);
        SharedRead slow(0, 4, broker);
        ASSERT_TRUE(fast.reader->startReading());
        ASSERT_TRUE(slow.reader->startReading());
        std::atomic<int> handed{0};
        auto reading = std::async(std::launch::async, [&] {
            while (fast.reader->copyNextVideoFrame())
                ++handed;
        });
        // Until the fast reader stops moving while nobody pulls the slow one.
        for (int last = -1; last != handed.load();) {
            last = handed.load();
            std::this_thread::sleep_for(300ms);
        }
        // The window, the decoder's queue, the requests in flight and the frame being handed out,
        // on both readers' sides (how much of the slow reader's own look-ahead ran depends on the
        // machine's load): well short of the 120 frames the fast reader reads alone.
        const int bound =
            2 * (test.frames + MediaAssetReader::decodeAhead + MediaAssetReader::requestsInFlight + 4);
        EXPECT_LE(handed.load(), bound);
        EXPECT_LE(broker->decodedFrames(), bound + 8);
        qsizetype slowCount = 0;
        while (slow.reader->copyNextVideoFrame())
            ++slowCount;
        ASSERT_EQ(reading.wait_for(60s), std::future_status::ready);
        EXPECT_EQ(handed.load(), 120);
        EXPECT_EQ(slowCount, 120);
        EXPECT_EQ(fast.sources(), slow.sources());
    }
}

TEST(MediaDecodedFrameBroker, ReadersOfSeveralTracksShareWithoutWaitingOnEachOtherForLong)
{
    // Each reader pulls two tracks in lockstep, so none waits for the other for long: the first
    // reads to its end while nobody pulls the second, then the second reads.
    struct Read {
        Timeline timeline;
        std::shared_ptr<TestCompositor::Log> log;
        MediaAssetReader reader{*timeline.composition};

        explicit Read(const std::shared_ptr<MediaDecodedFrameBroker>& broker)
        {
            reader.setFrameBroker(broker);
            EXPECT_TRUE(reader.addVideoCompositionOutput(timeline.videoComposition(loggedIn(log)),
                                                         MediaPixelFormat::bgra));
            EXPECT_TRUE(reader.startReading());
        }
        QList<QMap<qint32, int>> sources() const
        {
            std::lock_guard lock(log->mutex);
            QList<Seen> seen = log->seen;
            std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.time < b.time; });
            QList<QMap<qint32, int>> result;
            for (const Seen& one : seen)
                result.append(one.sources);
            return result;
        }
    };
    const auto aloneBroker = std::make_shared<MediaDecodedFrameBroker>();
    QList<QMap<qint32, int>> expected;
    {
        Read alone(aloneBroker);
        EXPECT_EQ(readAllFrames(alone.reader).size(), 240);
        expected = alone.sources();
    }
    const auto broker = std::make_shared<MediaDecodedFrameBroker>();
    {
        Read first(broker);
        Read second(broker);
        EXPECT_EQ(readAllFrames(first.reader).size(), 240);
        EXPECT_EQ(readAllFrames(second.reader).size(), 240);
        EXPECT_EQ(first.sources(), expected);
        EXPECT_EQ(second.sources(), expected);
    }
    EXPECT_LE(broker->decodedFrames(), 2 * aloneBroker->decodedFrames() + 40);
    EXPECT_EQ(broker->openDecoders(), 0);
    {
        Read first(broker);
        Read second(broker);
        const auto before = broker->decodedFrames();
        std::future<qsizetype> one = std::async(std::launch::async, [&] { return readAllFrames(first.reader).size(); });
        std::future<qsizetype> two = std::async(std::launch::async, [&] { return readAllFrames(second.reader).size(); });
        EXPECT_EQ(one.get(), 240);
        EXPECT_EQ(two.get(), 240);
        EXPECT_EQ(first.sources(), expected);
        EXPECT_EQ(second.sources(), expected);
        // How much they share depends on how far apart they run; never much more than alone.
        EXPECT_LE(broker->decodedFrames() - before, 2 * aloneBroker->decodedFrames() + 40);
    }
    EXPECT_EQ(broker->openDecoders(), 0);
}

// Previews of a project with cuts share their decoding: each reader's two tracks take turns over
// B (a cut every clip), so a reader that runs ahead waits, within the previews' patience, for one
// that stood still a moment, instead of going its own way for the rest of the clip.
TEST(MediaDecodedFrameBroker, ReadersOfACutProjectWaitForEachOtherAndShareTheirDecoding)
{
    struct CutRead {
        std::shared_ptr<MediaComposition> composition = MediaComposition::create();
        std::shared_ptr<TestCompositor::Log> log;
        std::unique_ptr<MediaAssetReader> reader;

        explicit CutRead(const std::shared_ptr<MediaDecodedFrameBroker>& broker)
        {
            MediaCompositionTrack* first = composition->addTrack(MediaTrackKind::video);
            MediaCompositionTrack* second = composition->addTrack(MediaTrackKind::video);
            first->insertTimeRange(span(0, 2), files().b, 0, sec(0));
            second->insertTimeRange(span(2.5, 1), files().b, 0, sec(2));
            first->insertTimeRange(span(4, 1), files().b, 0, sec(3));
            MediaVideoComposition video;
            video.instructions = {
                std::make_shared<Instruction>(span(0, 4), QList<qint32>{first->trackID(), second->trackID()})};
            video.renderSize = QSize(64, 32);
            video.frameDuration = MediaTime{2000};
            video.customVideoCompositor = loggedIn(log);
            reader = std::make_unique<MediaAssetReader>(*composition);
            reader->setFrameBroker(broker);
            EXPECT_TRUE(reader->addVideoCompositionOutput(video, MediaPixelFormat::bgra));
            EXPECT_TRUE(reader->startReading());
        }
        QList<QMap<qint32, int>> sources() const
        {
            std::lock_guard lock(log->mutex);
            QList<Seen> seen = log->seen;
            std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) { return a.time < b.time; });
            QList<QMap<qint32, int>> result;
            for (const Seen& one : seen)
                result.append(one.sources);
            return result;
        }
    };
    // As the previews have it.
    MediaDecodedFrameBroker::Window window;
    window.history = window.frames;
    window.lateLeasesHoldBack = false;
    window.patience = 1000;

    const auto aloneBroker = std::make_shared<MediaDecodedFrameBroker>(window);
    QList<QMap<qint32, int>> expected;
    {
        CutRead alone(aloneBroker);
        EXPECT_EQ(readAllFrames(*alone.reader).size(), 120);
        expected = alone.sources();
    }
    const auto broker = std::make_shared<MediaDecodedFrameBroker>(window);
    {
        // The one that stands still starts first: a reader that starts more than the broker's
        // history behind the other decodes alone by design (a preview sought on its own), and
        // on a busy machine the second could start that late.
        CutRead pausing(broker);
        CutRead leading(broker);
        std::future<qsizetype> one =
            std::async(std::launch::async, [&] { return readAllFrames(*leading.reader).size(); });
        // The second stands still a moment early in the first clip (a player that fell behind).
        std::future<qsizetype> two = std::async(std::launch::async, [&] {
            qsizetype count = 0;
            while (pausing.reader->copyNextVideoFrame()) {
                if (++count == 3)
                    std::this_thread::sleep_for(500ms);
            }
            return count;
        });
        EXPECT_EQ(one.get(), 120);
        EXPECT_EQ(two.get(), 120);
        EXPECT_EQ(leading.sources(), expected);
        EXPECT_EQ(pausing.sources(), expected);
    }
    // Decoded about once between them, not the rest of a clip twice: a late start and each
    // cut cost up to a group of pictures again, depending on who gets there first.
    EXPECT_LE(broker->decodedFrames(), aloneBroker->decodedFrames() + 40)
        << broker->decodedFrames() << " shared, " << aloneBroker->decodedFrames() << " alone";
    EXPECT_EQ(broker->openDecoders(), 0);
}

// A lease that gives up waiting for one that stands still counts one detach, whichever way it
// goes: a previews' lease out of patience moves to another decoder, one that must not wait
// indefinitely decodes on its own for the rest of its use. Leases in step wait for nobody.
TEST(MediaDecodedFrameBroker, ALeaseThatGivesUpWaitingCountsOneDetach)
{
    struct Case {
        const char* name;
        bool mayWait;
        bool otherStandsStill;
        qint64 detaches;
    };
    const Case cases[] = {
        {"in step", true, false, 0},
        {"in step, not waiting indefinitely", false, false, 0},
        {"out of patience", true, true, 1},
        {"not waiting indefinitely", false, true, 1},
    };
    MediaDecodedFrameBroker::Window window;
    window.patience = 50;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        MediaDecodedFrameBroker broker(window);
        const auto leading = broker.lease(files().b, 0, test.mayWait);
        const auto other = broker.lease(files().b, 0);
        for (int k = 0; k < 60; ++k) {
            const std::optional<MediaVideoFrame> frame = leading->frame(sec(k / 30.0));
            ASSERT_TRUE(frame);
            EXPECT_EQ(readIndex(frame->toQImage()), k);
            if (!test.otherStandsStill || k == 0) {
                ASSERT_TRUE(other->frame(sec(k / 30.0)));
            }
        }
        EXPECT_EQ(broker.detaches(), test.detaches);
    }
}

TEST(MediaDecodedFrameBroker, ALeaseFailsLikeItsReaderAndClosesWhenDone)
{
    MediaDecodedFrameBroker broker;
    EXPECT_THROW(broker.lease(QStringLiteral("/nonexistent/clip.mp4"), 0), MediaError);
    EXPECT_EQ(broker.openDecoders(), 0);
    {
        auto first = broker.lease(files().b, 0);
        auto second = broker.lease(files().b, 0);
        auto other = broker.lease(files().a, 0);
        EXPECT_EQ(broker.openDecoders(), 2);
        // Past the track's end, as the reader answers.
        EXPECT_THROW(first->frame(sec(60)), MediaError);
        const std::optional<MediaVideoFrame> frame = second->frame(sec(1));
        ASSERT_TRUE(frame);
        EXPECT_EQ(readIndex(frame->toQImage()), 30);
        // Behind the shared decoder: decoded on the lease's own.
        const std::optional<MediaVideoFrame> earlier = first->frame(sec(0.5));
        ASSERT_TRUE(earlier);
        EXPECT_EQ(readIndex(earlier->toQImage()), 15);
        const std::optional<MediaVideoFrame> again = first->frame(sec(1));
        ASSERT_TRUE(again);
        EXPECT_TRUE(again->sharesBuffer(*frame));
        other.reset();
        EXPECT_EQ(broker.openDecoders(), 1);
    }
    EXPECT_EQ(broker.openDecoders(), 0);
}

TEST(MediaDecodedFrameBroker, AFileLeasedAgainOpensNoFileOrDecoderWhileUnchangedAndLetsItsThreadsGoAfterItsRest)
{
    const auto threads = [] {
        return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
    };
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("clip.mp4"));
    ASSERT_TRUE(QFile::copy(files().b, copy));
    const auto before = threads();
    MediaDecodedFrameBroker::Window window;
    window.restMilliseconds = 300;
    MediaDecodedFrameBroker broker(window);
    const auto indexAt = [&](double seconds) {
        const std::unique_ptr<MediaDecodedFrameBroker::Lease> lease = broker.lease(copy, 0);
        const std::optional<MediaVideoFrame> frame = lease->frame(sec(seconds));
        return frame ? readIndex(frame->toQImage()) : -1;
    };
    EXPECT_EQ(indexAt(1), 30);
    // Its reader rests, holding no frame: the next lease seeks it, opening no file and no decoder.
    EXPECT_EQ(broker.openDecoders(), 0);
    EXPECT_EQ(broker.heldFrames(), 0);
    EXPECT_EQ(indexAt(2), 60);
    EXPECT_EQ(indexAt(0.5), 15);
    EXPECT_EQ(broker.openedReaders(), 1);
    EXPECT_EQ(broker.openedDecoderContexts(), 1);

    // Other footage under the same name (A ends at 3 s, B goes on to 160 frames) is read anew.
    EXPECT_EQ(indexAt(4), 120);
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(files().a, copy));
    EXPECT_THROW(indexAt(4), MediaError);
    EXPECT_EQ(broker.openedReaders(), 2);
    // Once the rest is over the application's thread closes the reader: no thread is left.
    EXPECT_TRUE(waitUntil([&] { return threads() == before; })) << threads() - before << " threads left";
}

TEST(VideoRenderContext, RecyclesBuffersNobodyHolds)
{
    VideoRenderContext context(QSize(32, 16), MediaPixelFormat::yuv420p, {});
    const AVFrame* first = nullptr;
    for (int i = 0; i < 5; ++i) {
        MediaPixelBuffer buffer = context.newPixelBuffer();
        ASSERT_FALSE(buffer.isNull());
        first = first ? first : buffer.avFrame();
        EXPECT_EQ(buffer.avFrame(), first);
    }
    EXPECT_EQ(context.allocatedBuffers(), 1);

    // A buffer whose pixels an encoder still references is not handed out again.
    AVFrame* held = nullptr;
    {
        MediaPixelBuffer buffer = context.newPixelBuffer();
        buffer.fillBlack();
        held = av_frame_clone(buffer.avFrame());
    }
    MediaPixelBuffer next = context.newPixelBuffer();
    EXPECT_NE(next.plane(0), held->data[0]);
    EXPECT_EQ(held->data[0][0], 16);
    av_frame_free(&held);
    EXPECT_EQ(context.allocatedBuffers(), 2);
}
