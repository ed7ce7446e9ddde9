// Reading a composition through a pass-through compositor: one video track holding a 20 s 1080p30
// H.264 source made at run time, composed at 1920 × 1080 into the encoder's YUV 4:2:0 buffers,
// against `ffmpeg -i src.mp4 -f null -` on the same file in the same run (x_ffmpeg, goal at most
// 1.2). Without an ffmpeg program the benchmark notes it and skips.

#include "platform/media/MediaAssetReader.h"
#include "platform/media/VideoCompositionRequest.h"
#include "platform/media/VideoRenderContext.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Waits without a time limit. True needs a program that started, did not crash and returned 0;
// `-y` lets it overwrite an existing file instead of asking.
bool ffmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-v", "error", "-y"} + arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The source movie, or empty when it cannot be made.
QString source()
{
    // Declared before `path` and also static, so the movie stays on disk for the whole process.
    static QTemporaryDir folder;
    // The encode runs once, on the first call. A failure is remembered too: later calls return the
    // same empty string without another try.
    static const QString path = [] {
        const QString movie = folder.filePath("src.mp4");
        // 20 s at 30 frames per second gives 600 source frames.
        const bool made = ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-t", "20", "-c:v",
                                  "libx264", "-preset", "medium", "-b:v", "10M", "-pix_fmt", "yuv420p", "-threads",
                                  "6", movie});
        return made ? movie : QString();
    }();
    return path;
}

// One instruction covering a whole time range and asking for a single source track, the one the
// compositor then copies from.
class WholeTrack : public VideoCompositionInstruction {
public:
    WholeTrack(MediaTimeRange range, qint32 track) : m_range(range), m_track(track) {}
    MediaTimeRange timeRange() const override { return m_range; }
    QList<qint32> requiredSourceTrackIDs() const override { return {m_track}; }

private:
    MediaTimeRange m_range;
    qint32 m_track;
};

// Copies the track's frame into the render context's buffer on its own serial thread.
class PassThroughCompositor : public VideoCompositing {
public:
    // The thread starts inside this constructor and uses the other members at once. It is safe to
    // do so only because m_worker is declared last, which makes it the last to be initialised;
    // keep it there.
    explicit PassThroughCompositor(qint32 track) : m_track(track), m_worker([this] { run(); }) {}
    // The flag is set under the lock so that the worker cannot miss it between testing its
    // condition and going to sleep. The join must finish before the members the thread uses are
    // destroyed.
    ~PassThroughCompositor() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_worker.join();
    }

    MediaPixelBufferAttributes sourcePixelBufferAttributes() const override { return {}; }
    MediaPixelBufferAttributes requiredPixelBufferAttributesForRenderContext() const override { return {}; }
    // The worker takes its own reference for each request, so a new context applies from the next
    // request it picks up and the frame in progress keeps the old one.
    void renderContextChanged(std::shared_ptr<VideoRenderContext> context) override
    {
        std::lock_guard lock(m_mutex);
        m_context = std::move(context);
    }
    // Only queues the request and wakes the worker, so the caller does not wait for the frame to
    // be composed.
    void startRequest(std::shared_ptr<VideoCompositionRequest> request) override
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(std::move(request));
        m_wake.notify_all();
    }
    // Takes the whole queue under the lock but finishes the requests after releasing it, so a
    // finish that leads back into this object cannot deadlock on m_mutex. A request the worker has
    // already taken is not in the queue and completes normally.
    void cancelAllPendingRequests() override
    {
        std::deque<std::shared_ptr<VideoCompositionRequest>> pending;
        {
            std::lock_guard lock(m_mutex);
            pending.swap(m_pending);
        }
        for (const auto& request : pending)
            request->finishCancelled();
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            // The condition is tested before sleeping and after each wake-up, so a request queued
            // earlier is not missed and a spurious wake-up does no harm.
            m_wake.wait(lock, [&] { return m_stop || !m_pending.empty(); });
            if (m_stop)
                return;
            const std::shared_ptr<VideoCompositionRequest> request = m_pending.front();
            m_pending.pop_front();
            // This copy keeps the context alive while the lock is released, even if
            // renderContextChanged() replaces it meanwhile. A context must have been set before
            // the first request, since it is used without a test.
            const std::shared_ptr<VideoRenderContext> context = m_context;
            // Copying a frame is the slow part. Without the lock, new requests can be queued and
            // pending ones cancelled during it.
            lock.unlock();
            MediaPixelBuffer buffer = context->newPixelBuffer();
            // When the track has no frame the buffer is filled with black, so the request still
            // finishes with a complete picture.
            if (const std::optional<MediaVideoFrame> frame = request->sourceFrame(m_track))
                buffer.copyFrom(*frame);
            else
                buffer.fillBlack();
            request->finish(buffer);
            lock.lock();
        }
    }

    qint32 m_track;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<VideoCompositionRequest>> m_pending;
    std::shared_ptr<VideoRenderContext> m_context;
    bool m_stop = false;
    std::thread m_worker;
};

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void PassThroughComposition(benchmark::State& state)
{
    const QString movie = source();
    if (movie.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the source movie");
        return;
    }
    auto composition = MediaComposition::create();
    MediaCompositionTrack* track = composition->addTrack(MediaTrackKind::video);
    track->insertTimeRange({MediaTime{}, MediaTime::fromSeconds(20)}, movie, 0, MediaTime{});
    const qint32 id = track->trackID();
    MediaVideoComposition video;
    // The single instruction spans the track's own range, so no part of the inserted 20 s is left
    // without one.
    video.instructions = {std::make_shared<WholeTrack>(track->timeRange(), id)};
    video.renderSize = QSize(1920, 1080);
    video.frameDuration = MediaTime{2000};
    // A factory called later by the reading code, so it captures the id by value.
    video.customVideoCompositor = [id] { return std::make_shared<PassThroughCompositor>(id); };

    double ours = 0, peer = 0;
    qint64 frames = 0;
    for (auto _ : state) {
        // The clock starts before the reader is built, so setting it up counts, much as the peer's
        // time includes starting the ffmpeg process.
        auto start = Clock::now();
        MediaAssetReader reader(*composition);
        reader.addVideoCompositionOutput(video, MediaPixelFormat::yuv420p);
        reader.startReading();
        // Pulls frames until none is returned. DoNotOptimize makes the first plane's address count
        // as used.
        while (std::optional<MediaCompositedFrame> frame = reader.copyNextVideoFrame()) {
            benchmark::DoNotOptimize(frame->buffer.plane(0));
            ++frames;
        }
        // The loop also ends when reading fails, so only the status tells a full read from a
        // broken one.
        if (reader.status() != MediaAssetReader::Status::completed)
            state.SkipWithError(reader.error().toStdString().c_str());
        ours += secondsSince(start);

        // The ffmpeg run is left out of the benchmark's own time and measured with Clock instead,
        // in the same iteration, so both sides meet similar machine conditions.
        state.PauseTiming();
        start = Clock::now();
        if (!ffmpeg({"-i", movie, "-f", "null", "-"}))
            state.SkipWithError("ffmpeg failed");
        peer += secondsSince(start);
        state.ResumeTiming();
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    // Both totals cover all iterations. 3 s for 1800 frames gives 1.67 ms per frame.
    state.counters["ms_per_frame"] = 1000 * ours / double(frames);
    // Ratio of the summed times: 3.6 s against 3 s gives 1.2, and lower is better.
    state.counters["x_ffmpeg"] = ours / peer;
}
BENCHMARK(PassThroughComposition)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Ends with 0, so a machine without ffmpeg does not report a failure.
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        std::cout << "ffmpeg is not installed: the composition reading benchmark is skipped.\n";
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
