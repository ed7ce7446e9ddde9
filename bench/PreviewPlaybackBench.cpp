// Three editor previews of one project: a 10 s 1920 × 1080 30 fps H.264 source made at run time,
// one clip over the whole timeline, three 1080p outputs (9:16, 16:9, 1:1) planned as previews at
// short edges 540 and 720.
//
// - FramePaths: the three items' frame paths (decoding and the item's compositor, as the player
//   reads them, into 8-bit BGRA) driven side by side as fast as they go. `ratio` is the composited
//   frames per second ÷ 90, what three 30 fps previews need; goal at least 1.0. `cpu_ms_per_frame`
//   is the process's CPU time per composited frame, a figure that a busy machine disturbs less.
// - Players: three muted real players started at one host time, played to the end. `dropped` is
//   the players' count of frames that came too late or were passed over to catch up with the
//   clock; `dropped_pct` the share of the items' frames never shown; goal under 1 %.
// Both print `ffmpeg_fps`, the plain decode rate of the source by `ffmpeg -i src -f null -`
// measured in the same run, and `ffmpeg_ratio`, that rate ÷ 90. Without an ffmpeg program the
// benchmark notes it and skips.

#include "render/planner/VideoRenderer.h"

#include "model/VideoDesign.h"
#include "model/VideoDestination.h"
#include "model/VideoOutputProfile.h"

#include "platform/media/MediaAssetReader.h"
#include "platform/media/MediaHostClock.h"
#include "platform/media/MediaPlayerItem.h"
#include "platform/media/MediaPreviewPlayer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <iostream>
#include <thread>

namespace {

constexpr double sourceSeconds = 10;
constexpr double neededFps = 3 * 30;

bool ffmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-v", "error", "-y"} + arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The source movie, or empty when it cannot be made.
QString source()
{
    static const QString path = [] {
        const QString movie = folder().filePath("src.mp4");
        const bool made = ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-t", "10", "-c:v",
                                  "libx264", "-preset", "medium", "-b:v", "10M", "-pix_fmt", "yuv420p", "-threads",
                                  "6", movie});
        return made ? movie : QString();
    }();
    return path;
}

// CPU seconds of the whole process so far, every thread included.
double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// ffmpeg's plain decode of the source, in frames per second.
double ffmpegDecodeFps(const QString& movie)
{
    QElapsedTimer timer;
    timer.start();
    if (!ffmpeg({"-i", movie, "-f", "null", "-"}))
        return 0;
    return sourceSeconds * 30 / (double(timer.nsecsElapsed()) / 1e9);
}

// One clip of the source over the timeline, edited for TikTok (9:16), YouTube (16:9) and
// Facebook Feed (1:1) at 1080p 30 fps.
VideoDesign design(const QString& movie, int previewShortEdge)
{
    VideoDesign result;
    result.timelineShortEdge = 1080;
    result.timelineFPS = 30;
    result.previewShortEdge = previewShortEdge;
    result.destinations = {VideoDestination::tikTok, VideoDestination::youtube, VideoDestination::facebookFeed};
    result.overrides.clear();
    result.titles.clear();
    result.graphics.clear();
    result.audio.clear();
    VideoClip clip;
    clip.id = QUuid::createUuid();
    clip.source.path = movie;
    clip.sourceDuration = sourceSeconds;
    clip.outPoint = sourceSeconds;
    clip.sourceAudioEnabled = false;
    result.clips = {clip};
    return result;
}

// The three outputs' preview items.
QList<std::shared_ptr<MediaPlayerItem>> items(const QString& movie, int previewShortEdge)
{
    const VideoDesign project = design(movie, previewShortEdge);
    QList<std::shared_ptr<MediaPlayerItem>> result;
    for (const VideoOutputProfile& profile : project.profiles()) {
        const VideoRenderPlan plan = VideoRenderer::prepare(project, profile, folder().path(), false, true);
        result.append(std::make_shared<MediaPlayerItem>(*plan.composition, plan.videoComposition, plan.audioMix));
    }
    return result;
}

// Reads every frame of the item the way a player run does: its video composition drawn by the
// item's own compositor into BGRA buffers. Returns the frames read, or -1 on a failure.
qint64 readFrames(const MediaPlayerItem& item)
{
    MediaVideoComposition composition = *item.videoComposition();
    const std::shared_ptr<VideoCompositing> compositor = item.customVideoCompositor();
    composition.customVideoCompositor = [compositor] { return compositor; };
    MediaAssetReader reader(*item.composition());
    if (!reader.addVideoCompositionOutput(composition, MediaPixelFormat::bgra) || !reader.startReading())
        return -1;
    qint64 frames = 0;
    while (std::optional<MediaCompositedFrame> frame = reader.copyNextVideoFrame()) {
        benchmark::DoNotOptimize(frame->buffer.plane(0));
        ++frames;
    }
    return reader.status() == MediaAssetReader::Status::completed ? frames : -1;
}

void FramePaths(benchmark::State& state)
{
    const QString movie = source();
    if (movie.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the source movie");
        return;
    }
    double seconds = 0, cpu = 0, peerFps = 0;
    qint64 frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<std::shared_ptr<MediaPlayerItem>> previews = items(movie, int(state.range(0)));
        std::atomic<bool> failed = false;
        std::atomic<qint64> read = 0;
        QElapsedTimer timer;
        state.ResumeTiming();

        const double cpuStart = processCpuSeconds();
        timer.start();
        {
            std::vector<std::jthread> paths;
            for (const auto& item : previews) {
                paths.emplace_back([&, item] {
                    const qint64 count = readFrames(*item);
                    if (count < 0)
                        failed = true;
                    else
                        read += count;
                });
            }
        }
        seconds += double(timer.nsecsElapsed()) / 1e9;
        cpu += processCpuSeconds() - cpuStart;
        frames += read;

        state.PauseTiming();
        if (failed)
            state.SkipWithError("a preview frame path failed");
        peerFps += ffmpegDecodeFps(movie);
        state.ResumeTiming();
    }
    const double fps = double(frames) / seconds;
    const double iterations = double(state.iterations());
    state.counters["frames"] = double(frames) / iterations;
    state.counters["fps"] = fps;
    state.counters["ratio"] = fps / neededFps;
    state.counters["cpu_ms_per_frame"] = frames > 0 ? 1000 * cpu / double(frames) : 0;
    state.counters["ffmpeg_fps"] = peerFps / iterations;
    state.counters["ffmpeg_ratio"] = peerFps / iterations / neededFps;
}
BENCHMARK(FramePaths)->Arg(540)->Arg(720)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Runs the event loop until `done` holds or the deadline passes; false on the deadline.
template <typename Done>
bool runUntil(Done done, int milliseconds)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

void Players(benchmark::State& state)
{
    const QString movie = source();
    if (movie.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the source movie");
        return;
    }
    qint64 expected = 0, presented = 0, dropped = 0;
    double peerFps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<std::shared_ptr<MediaPlayerItem>> previews = items(movie, int(state.range(0)));
        const std::shared_ptr<MediaHostClock> clock = MediaHostClock::system();
        std::vector<std::unique_ptr<MediaPreviewPlayer>> players;
        int ended = 0;
        for (const auto& item : previews) {
            auto player = std::make_unique<MediaPreviewPlayer>(clock);
            player->setMuted(true);
            player->replaceCurrentItem(item);
            QObject::connect(item.get(), &MediaPlayerItem::ended, [&ended] { ++ended; });
            players.push_back(std::move(player));
        }
        const auto ready = [&] {
            return std::all_of(previews.cbegin(), previews.cend(), [](const auto& item) {
                return item->status() != MediaPlayerItem::Status::unknown;
            });
        };
        if (!runUntil(ready, 30000) || !std::all_of(previews.cbegin(), previews.cend(), [](const auto& item) {
                return item->status() == MediaPlayerItem::Status::readyToPlay;
            })) {
            state.SkipWithError("a preview item did not become ready");
            state.ResumeTiming();
            break;
        }
        state.ResumeTiming();

        const double start = clock->now() + 0.1;
        for (const auto& player : players)
            player->setRate(1, MediaTime{}, start);
        if (!runUntil([&] { return ended == int(players.size()); }, int(sourceSeconds * 3000)))
            state.SkipWithError("the previews did not play to their end");

        state.PauseTiming();
        for (const auto& player : players) {
            presented += player->presentedFrames();
            dropped += player->droppedFrames();
        }
        for (const auto& item : previews) {
            const qint64 step = item->videoComposition()->frameDuration.value;
            expected += (item->duration().value + step - 1) / step;
        }
        players.clear();
        peerFps += ffmpegDecodeFps(movie);
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["presented"] = double(presented) / iterations;
    state.counters["dropped"] = double(dropped) / iterations;
    // Frames still on their way at the end count as dropped too.
    state.counters["dropped_pct"] = expected > 0 ? 100.0 * double(std::max<qint64>(0, expected - presented)) / double(expected) : 0;
    state.counters["ffmpeg_fps"] = peerFps / iterations;
    state.counters["ffmpeg_ratio"] = peerFps / iterations / neededFps;
}
BENCHMARK(Players)->Arg(540)->Arg(720)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        std::cout << "ffmpeg is not installed: the preview playback benchmark is skipped.\n";
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
