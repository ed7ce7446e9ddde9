// Editor previews played back the way the editor plays them: muted real players on one host clock.
//
// Three previews of a plain project: a 10 s 1920 × 1080 30 fps H.264 source made at run time,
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
// measured in the same run, and `ffmpeg_ratio`, that rate ÷ 90.
//
// PhonePreviews: four previews (9:16, 16:9, 1:1, 4:5 on a 1080p 30 fps timeline), built by the
// editor's controller and then driven by the bench as above, of the graded project (a "Color
// adjustments" slot with saturation 2 and a midtones tint, a 33³ LUT at full amount, a PNG logo
// and a text title over one clip of the whole source) at preview short edges 540 and 720, over
// seven 10 s sources with a key frame every second, as phones record them (the H.264 ones held to
// their bit rate over each second, as a phone's encoder holds it): 1080p30 H.264, 2160p30
// H.264, 2160p30 HEVC (Main), 2160p60 H.264, and HEVC Main 10 in BT.2020 HLG at 2160p30, 2160p60
// and 1080p30. Each case prints one line "preview playback <source> at <edge>:" with
// - `dropped X %`: the share of the items' frames never shown while the four play to their end;
// - `composited ratio R`: the four frame paths driven side by side as FramePaths does, composited
//   frames per second ÷ 120 (four 30 fps previews); a slow build is measured on what its paths
//   composited in 20 s;
// - `CPU per second C s`: the process's CPU-seconds per second played, during that playback;
// - `ffmpeg P s`: the CPU-seconds per second of video of the strongest equivalent ffmpeg command
//   (peerCommand: one decode, a 60 fps source brought to 30 and the frame reduced once to the
//   largest preview size before any colour work, an HLG source converted to BT.709 at that size,
//   then split=4, each part cropped and scaled bilinearly, each output to -f null), read from the
//   child's own usage, measured in the same case;
// - `CPU ratio Q`: C ÷ P; then, in brackets, `graded ffmpeg G s` and its ratio C ÷ G: the same
//   command doing the previews' whole work (peerCommand's `graded`: the project's grade once
//   before the split, the logo and the title over each part), for comparison; the goal is Q's;
// - `seek median S s, worst W s`: 20 exact seeks to times drawn with a fixed seed, all players
//   paused, each timed until every player's seek completion ran; no new seek starts after 40 s
//   of them, and the line then says how many were made;
// - `peak memory M GB`: the peak of this process's resident memory (VmRSS, sampled on a thread
//   every 20 ms) from the players' making to their last seek. The peak is sampled because VmHWM
//   cannot be reset per case; free heap is handed back to the system first (malloc_trim) so that a
//   case does not carry the one before it.
// Its counters add `detaches` during the playback, and `seek_decoder_contexts` and `seek_detaches`
// during the seeks: the decoders they opened (MediaDecodedFrameBroker::openedDecoderContexts) and
// the leases that gave up waiting.
// Goals (printed here, not asserted): dropped under 1 %, R at least 1.3, Q at most 1.5; seek median
// at most 0.25 s and worst at most 0.5 s on every 2160p source, median at most 0.1 s on 1080p;
// peak memory at most 1.5 GB.
//
// CutPreviews, Scrub and PauseAndPlay (below) measure a project with cuts, a drag of the playhead,
// and a play right after a pause with the trim of the heap that follows one.
//
// The phone sources are made once with the ffmpeg program and kept in the temporary folder
// (vt-preview-playback-bench/, named after their encoding) for later runs.
// VT_PREVIEW_BENCH_SOURCE=<id> runs the cases of that one source alone (ids: 1080p30-h264,
// 2160p30-h264, 2160p30-hevc, 2160p60-h264, 2160p30-hevc-hlg, 2160p60-hevc-hlg, 1080p30-hevc-hlg),
// or the cut project's (cuts), the scrub (scrub) or the pauses (pause); --benchmark_filter picks
// cases as usual.
// Without an ffmpeg program the benchmark notes it and skips.

#include "ExportBenchSupport.h"
#include "GradedProjectSupport.h"

#include "editor/VideoEditorController.h"

#include "render/planner/VideoRenderer.h"

#include "model/VideoDesign.h"
#include "model/VideoDestination.h"
#include "model/VideoOutputProfile.h"
#include "model/VideoProfileSettings.h"

#include "platform/media/MediaAssetReader.h"
#include "platform/media/MediaDecodedFrameBroker.h"
#include "platform/media/MediaHostClock.h"
#include "platform/media/MediaPlayerItem.h"
#include "platform/media/MediaPreviewPlayer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <random>
#include <thread>

namespace {

constexpr double sourceSeconds = 10;
constexpr double previewFps = 30;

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

// The whole movie as the timeline's one clip, without its sound.
VideoClip wholeClip(const QString& movie)
{
    VideoClip clip;
    clip.id = QUuid::createUuid();
    clip.source.path = movie;
    clip.sourceDuration = sourceSeconds;
    clip.inPoint = 0;
    clip.outPoint = sourceSeconds;
    clip.position = 0;
    clip.sourceAudioEnabled = false;
    return clip;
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
    result.clips = {wholeClip(movie)};
    return result;
}

// The outputs' preview items.
QList<std::shared_ptr<MediaPlayerItem>> items(const VideoDesign& project)
{
    QList<std::shared_ptr<MediaPlayerItem>> result;
    for (const VideoOutputProfile& profile : project.profiles()) {
        const VideoRenderPlan plan = VideoRenderer::prepare(project, profile, folder().path(), false, true);
        result.append(std::make_shared<MediaPlayerItem>(*plan.composition, plan.videoComposition, plan.audioMix));
    }
    return result;
}

// Reads the frames of the item the way a player run does: its video composition drawn by the
// item's own compositor into BGRA buffers, to its end or until `stop`. Returns the frames read, or
// -1 on a failure.
qint64 readFrames(const MediaPlayerItem& item, const std::atomic<bool>& stop)
{
    MediaVideoComposition composition = *item.videoComposition();
    const std::shared_ptr<VideoCompositing> compositor = item.customVideoCompositor();
    composition.customVideoCompositor = [compositor] { return compositor; };
    MediaAssetReader reader(*item.composition());
    // Decoded as the item's player decodes it: shared with the other previews, reduced once.
    reader.setFrameBroker(item.frameBroker());
    reader.setSourceShortEdgeLimit(item.sourceShortEdgeLimit());
    if (!reader.addVideoCompositionOutput(composition, MediaPixelFormat::bgra) || !reader.startReading())
        return -1;
    qint64 frames = 0;
    while (!stop) {
        const std::optional<MediaCompositedFrame> frame = reader.copyNextVideoFrame();
        if (!frame)
            return reader.status() == MediaAssetReader::Status::completed ? frames : -1;
        benchmark::DoNotOptimize(frame->buffer.plane(0));
        ++frames;
    }
    reader.cancelReading();
    return frames;
}

struct FramePathRun {
    qint64 frames = 0;
    double seconds = 0;
    double cpu = 0;
    bool failed = false;
};

// Every item's frame path at once, each on a thread of its own, as fast as they go, for at most
// `budget` seconds (a slow build is measured on the frames read by then).
FramePathRun readSideBySide(const QList<std::shared_ptr<MediaPlayerItem>>& previews, double budget = 20)
{
    std::atomic<bool> failed = false, stop = false;
    std::atomic<qint64> read = 0;
    std::atomic<int> running = int(previews.size());
    QElapsedTimer timer;
    const double cpuStart = processCpuSeconds();
    timer.start();
    {
        std::vector<std::jthread> paths;
        for (const auto& item : previews) {
            paths.emplace_back([&, item] {
                const qint64 count = readFrames(*item, stop);
                if (count < 0)
                    failed = true;
                else
                    read += count;
                --running;
            });
        }
        while (running > 0 && double(timer.nsecsElapsed()) / 1e9 < budget)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        stop = true;
    }
    return {read, double(timer.nsecsElapsed()) / 1e9, processCpuSeconds() - cpuStart, failed};
}

void FramePaths(benchmark::State& state)
{
    const QString movie = source();
    if (movie.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the source movie");
        return;
    }
    constexpr double neededFps = 3 * previewFps;
    double seconds = 0, cpu = 0, peerFps = 0;
    qint64 frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<std::shared_ptr<MediaPlayerItem>> previews = items(design(movie, int(state.range(0))));
        state.ResumeTiming();

        const FramePathRun run = readSideBySide(previews);
        seconds += run.seconds;
        cpu += run.cpu;
        frames += run.frames;

        state.PauseTiming();
        if (run.failed)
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

struct PlayRun {
    qint64 expected = 0;  // the items' frames
    qint64 presented = 0;
    qint64 dropped = 0;   // as the players count them
    double seconds = 0;   // from the start to the last item's end
    double cpu = 0;       // process CPU-seconds meanwhile
    bool ended = false;

    // Frames still on their way at the end count as dropped too.
    double droppedPercent() const
    {
        return expected > 0 ? 100.0 * double(std::max<qint64>(0, expected - presented)) / double(expected) : 0;
    }
};

// Real players on one host clock, muted, each with its item.
class Previews {
public:
    Previews(std::shared_ptr<MediaHostClock> clock, std::vector<std::shared_ptr<MediaPreviewPlayer>> players)
        : m_clock(std::move(clock))
        , m_players(std::move(players))
    {
        for (const auto& player : m_players) {
            player->setMuted(true);
            const std::shared_ptr<MediaPlayerItem> item = player->currentItem();
            m_items.append(item);
            m_connections.append(QObject::connect(item.get(), &MediaPlayerItem::ended, [this] { ++m_ended; }));
        }
    }
    // New players of the items.
    explicit Previews(const QList<std::shared_ptr<MediaPlayerItem>>& items)
        : Previews(MediaHostClock::system(), playersOf(items, MediaHostClock::system()))
    {
    }
    Previews(const Previews&) = delete;
    Previews& operator=(const Previews&) = delete;
    ~Previews()
    {
        m_players.clear();
        for (const QMetaObject::Connection& connection : m_connections)
            QObject::disconnect(connection);
    }

    // Waits until every item has a status; true when all are ready to play.
    bool ready()
    {
        const auto known = [this] {
            return std::all_of(m_items.cbegin(), m_items.cend(),
                               [](const auto& item) { return item->status() != MediaPlayerItem::Status::unknown; });
        };
        return runUntil(known, 30000) && std::all_of(m_items.cbegin(), m_items.cend(), [](const auto& item) {
                   return item->status() == MediaPlayerItem::Status::readyToPlay;
               });
    }

    // Starts every player at one host time from where it stands and plays the items to their end.
    PlayRun play()
    {
        PlayRun run;
        m_ended = 0;
        const qint64 presentedBefore = counted(&MediaPreviewPlayer::presentedFrames);
        const qint64 droppedBefore = counted(&MediaPreviewPlayer::droppedFrames);
        const double cpuStart = processCpuSeconds();
        const double start = m_clock->now() + 0.1;
        for (const auto& player : m_players)
            player->setRate(1, std::nullopt, start);
        run.ended = runUntil([&] { return m_ended == int(m_players.size()); }, int(sourceSeconds * 3000));
        run.seconds = m_clock->now() - start;
        run.cpu = processCpuSeconds() - cpuStart;
        run.presented = counted(&MediaPreviewPlayer::presentedFrames) - presentedBefore;
        run.dropped = counted(&MediaPreviewPlayer::droppedFrames) - droppedBefore;
        for (const auto& item : m_items) {
            const qint64 step = item->videoComposition()->frameDuration.value;
            run.expected += (item->duration().value + step - 1) / step;
        }
        return run;
    }

    // Pauses every player and seeks them all exactly to `time`; the seconds until the last
    // completion ran, or none when a seek did not finish within 30 s or was interrupted.
    std::optional<double> seek(MediaTime time)
    {
        struct Progress {
            int done = 0;
            bool finished = true;
            double seconds = 0;
            QElapsedTimer timer;
            QEventLoop loop;
        };
        // Shared with the completions, which may outlive a seek given up on.
        const auto progress = std::make_shared<Progress>();
        const int count = int(m_players.size());
        for (const auto& player : m_players)
            player->pause();
        progress->timer.start();
        for (const auto& player : m_players) {
            player->seek(time, {}, {}, [progress, count](bool finished) {
                progress->finished = progress->finished && finished;
                if (++progress->done == count) {
                    progress->seconds = double(progress->timer.nsecsElapsed()) / 1e9;
                    progress->loop.quit();
                }
            });
        }
        QTimer::singleShot(30000, &progress->loop, &QEventLoop::quit);
        progress->loop.exec();
        if (progress->done < count || !progress->finished)
            return std::nullopt;
        return progress->seconds;
    }

    const QList<std::shared_ptr<MediaPlayerItem>>& items() const { return m_items; }
    const std::vector<std::shared_ptr<MediaPreviewPlayer>>& players() const { return m_players; }

private:
    qint64 counted(qint64 (MediaPreviewPlayer::*figure)() const) const
    {
        qint64 sum = 0;
        for (const auto& player : m_players)
            sum += (player.get()->*figure)();
        return sum;
    }

    static std::vector<std::shared_ptr<MediaPreviewPlayer>> playersOf(const QList<std::shared_ptr<MediaPlayerItem>>& items,
                                                                      const std::shared_ptr<MediaHostClock>& clock)
    {
        std::vector<std::shared_ptr<MediaPreviewPlayer>> players;
        for (const auto& item : items) {
            players.push_back(std::make_shared<MediaPreviewPlayer>(clock));
            players.back()->replaceCurrentItem(item);
        }
        return players;
    }

    std::shared_ptr<MediaHostClock> m_clock;
    std::vector<std::shared_ptr<MediaPreviewPlayer>> m_players;
    QList<std::shared_ptr<MediaPlayerItem>> m_items;
    QList<QMetaObject::Connection> m_connections;
    int m_ended = 0;
};

void Players(benchmark::State& state)
{
    const QString movie = source();
    if (movie.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the source movie");
        return;
    }
    constexpr double neededFps = 3 * previewFps;
    qint64 expected = 0, presented = 0, dropped = 0;
    double peerFps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QList<std::shared_ptr<MediaPlayerItem>> previewItems = items(design(movie, int(state.range(0))));
        auto previews = std::make_unique<Previews>(previewItems);
        if (!previews->ready()) {
            state.SkipWithError("a preview item did not become ready");
            state.ResumeTiming();
            break;
        }
        state.ResumeTiming();

        const PlayRun run = previews->play();
        if (!run.ended)
            state.SkipWithError("the previews did not play to their end");

        state.PauseTiming();
        expected += run.expected;
        presented += run.presented;
        dropped += run.dropped;
        previews.reset();
        peerFps += ffmpegDecodeFps(movie);
        state.ResumeTiming();
    }
    const double iterations = double(state.iterations());
    state.counters["presented"] = double(presented) / iterations;
    state.counters["dropped"] = double(dropped) / iterations;
    state.counters["dropped_pct"] =
        PlayRun{expected, presented, dropped}.droppedPercent();
    state.counters["ffmpeg_fps"] = peerFps / iterations;
    state.counters["ffmpeg_ratio"] = peerFps / iterations / neededFps;
}

// ---- Phone footage

struct PhoneSource {
    const char* id;
    const char* name;
    int width;
    int height;
    int fps;
    QStringList encoder; // ffmpeg's video encoder arguments
    // BT.2020 HLG, 10 bits (the encoder's arguments say Main 10), converted by zscale from the
    // test pattern in BT.709 with reference white at 203 cd/m², as the colour test makes its clips.
    bool hlg = false;
    // A filter after the noise that makes another take of the same pattern; none: the plain one.
    const char* look = nullptr;
};

const std::vector<PhoneSource>& phoneSources()
{
    static const std::vector<PhoneSource> sources{
        {"1080p30-h264", "1080p30 H.264", 1920, 1080, 30,
         {"-c:v", "libx264", "-preset", "fast", "-profile:v", "high", "-b:v", "16M", "-maxrate", "16M", "-bufsize", "16M", "-g", "30", "-threads", "6"}},
        {"2160p30-h264", "2160p30 H.264", 3840, 2160, 30,
         {"-c:v", "libx264", "-preset", "fast", "-profile:v", "high", "-b:v", "45M", "-maxrate", "45M", "-bufsize", "45M", "-g", "30", "-threads", "6"}},
        {"2160p30-hevc", "2160p30 HEVC", 3840, 2160, 30,
         {"-c:v", "libx265", "-preset", "fast", "-profile:v", "main", "-b:v", "24M", "-tag:v", "hvc1", "-x265-params",
          "keyint=30:min-keyint=30:pools=6:log-level=error"}},
        {"2160p60-h264", "2160p60 H.264", 3840, 2160, 60,
         {"-c:v", "libx264", "-preset", "fast", "-profile:v", "high", "-b:v", "60M", "-maxrate", "60M", "-bufsize", "60M", "-g", "60", "-threads", "6"}},
        {"2160p30-hevc-hlg", "2160p30 HEVC HLG", 3840, 2160, 30,
         {"-c:v", "libx265", "-preset", "fast", "-profile:v", "main10", "-b:v", "24M", "-tag:v", "hvc1",
          "-x265-params", "keyint=30:min-keyint=30:pools=6:log-level=error"},
         true},
        {"2160p60-hevc-hlg", "2160p60 HEVC HLG", 3840, 2160, 60,
         {"-c:v", "libx265", "-preset", "fast", "-profile:v", "main10", "-b:v", "40M", "-tag:v", "hvc1",
          "-x265-params", "keyint=60:min-keyint=60:pools=6:log-level=error"},
         true},
        {"1080p30-hevc-hlg", "1080p30 HEVC HLG", 1920, 1080, 30,
         {"-c:v", "libx265", "-preset", "fast", "-profile:v", "main10", "-b:v", "10M", "-tag:v", "hvc1",
          "-x265-params", "keyint=30:min-keyint=30:pools=6:log-level=error"},
         true},
    };
    return sources;
}

// The 2160p30 HEVC source and a second take of it (its colours turned), for the cut project.
const PhoneSource& phoneSource(const char* id)
{
    static const PhoneSource secondTake = [] {
        PhoneSource take = *std::find_if(phoneSources().cbegin(), phoneSources().cend(),
                                         [](const PhoneSource& each) { return qstrcmp(each.id, "2160p30-hevc") == 0; });
        take.id = "2160p30-hevc-b";
        take.name = "2160p30 HEVC, second take";
        take.look = "hue=h=120";
        return take;
    }();
    if (qstrcmp(id, secondTake.id) == 0)
        return secondTake;
    return *std::find_if(phoneSources().cbegin(), phoneSources().cend(),
                         [id](const PhoneSource& each) { return qstrcmp(each.id, id) == 0; });
}

// The ffmpeg arguments that make the source, output file left out.
QStringList phoneSourceArguments(const PhoneSource& source)
{
    QString filter = QStringLiteral("noise=alls=10:allf=t");
    if (source.look)
        filter += QStringLiteral(",") + QLatin1String(source.look);
    if (source.hlg)
        filter += QStringLiteral(",format=yuv420p,"
                                 "zscale=tin=bt709:pin=bt709:min=bt709:rin=tv:t=linear:p=bt709:npl=203:agamma=0,format=gbrpf32le,"
                                 "zscale=p=bt2020:t=arib-std-b67:m=bt2020nc:r=tv:npl=203:agamma=0");
    const QStringList tags = source.hlg ? QStringList{"-color_primaries", "bt2020", "-color_trc", "arib-std-b67",
                                                      "-colorspace", "bt2020nc", "-color_range", "tv"}
                                        : QStringList{};
    return QStringList{"-f", "lavfi", "-i",
                       QStringLiteral("testsrc2=size=%1x%2:rate=%3").arg(source.width).arg(source.height).arg(source.fps),
                       "-t", QString::number(sourceSeconds), "-vf", filter, "-pix_fmt",
                       source.hlg ? "yuv420p10le" : "yuv420p"}
           + source.encoder + tags + QStringList{"-an", "-f", "mp4"};
}

// The source's file, made once and kept in the temporary folder under a name taken from its
// encoding; empty when ffmpeg cannot make it.
QString phoneSourceFile(const PhoneSource& source)
{
    const QStringList arguments = phoneSourceArguments(source);
    const QByteArray key = QCryptographicHash::hash(arguments.join(' ').toUtf8(), QCryptographicHash::Sha256).toHex();
    const QString dir = QDir::temp().filePath(QStringLiteral("vt-preview-playback-bench"));
    const QString path = QDir(dir).filePath(QStringLiteral("%1-%2.mp4").arg(source.id, key.left(12)));
    if (QFile::exists(path))
        return path;
    QDir().mkpath(dir);
    const QString part = folder().filePath(QStringLiteral("%1.part").arg(source.id));
    std::cout << "making the " << source.name << " source…" << std::endl;
    if (!ffmpeg(arguments + QStringList{part}))
        return {};
    QFile::remove(path);
    return QFile::rename(part, path) || QFile::copy(part, path) ? path : QString();
}

struct GradeFiles {
    QString cube;
    QString logo;
};

// The LUT's .cube file and the logo, written once for the run.
const GradeFiles& gradeFiles()
{
    static const GradeFiles files = [] {
        const GradeFiles made{folder().filePath("warm.cube"), folder().filePath("logo.png")};
        GradedProjectSupport::writeCube(made.cube);
        GradedProjectSupport::writeLogo(made.logo);
        return made;
    }();
    return files;
}

// The graded project over the movie, edited for TikTok (9:16), YouTube (16:9), Instagram Feed (4:5)
// and Facebook Feed (1:1) on a 1080p 30 fps timeline.
VideoDesign gradedDesign(const QString& movie, int previewShortEdge)
{
    VideoDesign result = GradedProjectSupport::project(
        wholeClip(movie), gradeFiles().cube, gradeFiles().logo,
        {VideoDestination::tikTok, VideoDestination::youtube, VideoDestination::instagramFeed,
         VideoDestination::facebookFeed});
    result.timelineShortEdge = 1080;
    result.timelineFPS = 30;
    result.previewShortEdge = previewShortEdge;
    return result;
}

// The largest short edge at which a preview draws the source: each crops the middle of the
// source to its own shape and scales that to its size. Even, at most the source's own.
int largestDrawnShortEdge(QSize source, const QList<QSize>& sizes)
{
    const double sw = source.width(), sh = source.height();
    double largest = 0;
    for (const QSize& size : sizes)
        largest = std::max(largest, std::min(sw, sh) * std::max(size.width() / sw, size.height() / sh));
    return std::min(int(std::min(sw, sh)), 2 * int(std::ceil(largest / 2 - 1e-9)));
}

// The strongest plain command for the same pictures: one decode (`input`: the movie, or a concat
// list of a cut project's pieces); a source above 30 fps brought to 30 first; the frame reduced
// once, bilinearly, to the largest size a preview draws it at; an HLG source then converted to
// BT.709 at that size (zscale to linear light, tonemap, zscale to BT.709); split four ways, each
// part cropped to its preview's shape from the middle, scaled bilinearly to its size (and brought
// to its rate, when `rates` gives one), to the null muxer. The graph names its scalers' flags
// itself: -sws_flags reaches only the scalers of a simple graph. `graded`: the same work as the
// previews', the project's grade once before the split (ffmpeg's eq, colorbalance and lut3d), the
// logo and the title laid over each part.
QStringList peerCommand(const PhoneSource& source, const QStringList& input, const QList<QSize>& sizes,
                        const QList<int>& rates = {}, bool graded = false)
{
    const QSize full(source.width, source.height);
    const int edge = largestDrawnShortEdge(full, sizes);
    const bool landscape = full.width() >= full.height();
    const int across = 2 * int(std::lround(double(std::max(full.width(), full.height())) * edge
                                           / std::min(full.width(), full.height()) / 2));
    const QSize reduced = landscape ? QSize(across, edge) : QSize(edge, across);
    QStringList labels;
    for (int i = 0; i < sizes.size(); ++i)
        labels.append(QStringLiteral("[p%1]").arg(i));
    QString graph = QStringLiteral("sws_flags=bilinear;");
    if (graded) {
        graph += QStringLiteral("[1:v]split=%1").arg(sizes.size());
        for (int i = 0; i < sizes.size(); ++i)
            graph += QStringLiteral("[l%1]").arg(i);
        graph += QLatin1Char(';');
    }
    graph += QStringLiteral("[0:v]");
    if (source.fps > previewFps)
        graph += QStringLiteral("fps=%1,").arg(previewFps);
    graph += QStringLiteral("scale=%1:%2:flags=bilinear,").arg(reduced.width()).arg(reduced.height());
    if (source.hlg)
        graph += QStringLiteral("zscale=tin=arib-std-b67:pin=bt2020:min=bt2020nc:rin=tv:t=linear:npl=203,"
                                "format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=hable:desat=0,"
                                "zscale=t=bt709:m=bt709:r=tv,format=yuv420p,");
    if (graded)
        graph += GradedProjectSupport::ffmpegGrade(gradeFiles().cube) + QLatin1Char(',');
    graph += QStringLiteral("split=%1%2").arg(sizes.size()).arg(labels.join(QString()));
    QStringList outputs;
    for (int i = 0; i < sizes.size(); ++i) {
        const QSize size = sizes[i];
        const double shape = double(size.width()) / size.height();
        int width = reduced.width(), height = reduced.height();
        if (double(width) / height > shape)
            width = 2 * int(std::lround(height * shape / 2));
        else
            height = 2 * int(std::lround(width / shape / 2));
        const int rate = rates.value(i);
        const QString scaled = QStringLiteral(";%1crop=%2:%3,scale=%4:%5:flags=bilinear")
                                   .arg(labels[i])
                                   .arg(width)
                                   .arg(height)
                                   .arg(size.width())
                                   .arg(size.height());
        const QString toRate = rate > 0 ? QStringLiteral(",fps=%1").arg(rate) : QString();
        if (graded) {
            const int shortEdge = std::min(size.width(), size.height());
            graph += scaled + QStringLiteral("[g%1];").arg(i)
                     + GradedProjectSupport::ffmpegLogoOverlay(size.width(), size.height(), i) + QLatin1Char(',')
                     + GradedProjectSupport::ffmpegTitle(int(std::lround(72.0 * shortEdge / 1080))) + toRate
                     + QStringLiteral("[o%1]").arg(i);
        } else {
            graph += scaled + toRate + QStringLiteral("[o%1]").arg(i);
        }
        outputs += QStringList{"-map", QStringLiteral("[o%1]").arg(i), "-sws_flags", "bilinear", "-f", "null", "-"};
    }
    const QStringList logo = graded ? QStringList{"-i", gradeFiles().logo} : QStringList{};
    return QStringList{"ffmpeg", "-nostdin", "-v", "error"} + input + logo + QStringList{"-filter_complex", graph}
           + outputs;
}

// The peak of this process's resident memory while the sampler lives, read every 20 ms.
class ResidentPeak {
public:
    ResidentPeak()
        : m_thread([this](std::stop_token stop) {
            while (!stop.stop_requested()) {
                sample();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        })
    {
    }

    double gigabytes()
    {
        sample();
        return double(m_peakKB.load()) / (1024.0 * 1024.0);
    }

private:
    void sample()
    {
        FILE* status = std::fopen("/proc/self/status", "r");
        if (!status)
            return;
        char line[256];
        long long kB = 0;
        while (std::fgets(line, sizeof line, status)) {
            if (std::sscanf(line, "VmRSS: %lld kB", &kB) == 1)
                break;
        }
        std::fclose(status);
        qint64 peak = m_peakKB.load();
        while (kB > peak && !m_peakKB.compare_exchange_weak(peak, kB)) {
        }
    }

    std::atomic<qint64> m_peakKB = 0;
    std::jthread m_thread; // last: stopped and joined before the figures go
};

// The design's previews as the editor builds them: its controller prepares a real player on one
// host clock for every output; the players keep their items and whatever decoding the editor set
// up for them. None when the build fails.
struct EditorSession {
    std::unique_ptr<VideoEditorController> controller;
    std::unique_ptr<Previews> previews; // first to go
};

EditorSession editorSession(const VideoDesign& design)
{
    const std::shared_ptr<MediaHostClock> clock = MediaHostClock::system();
    auto made = std::make_shared<std::vector<std::shared_ptr<MediaPreviewPlayer>>>();
    VideoEditorSeams seams;
    seams.clock = clock;
    seams.makePlayer = [made, clock] {
        made->push_back(std::make_shared<MediaPreviewPlayer>(clock));
        return made->back();
    };
    EditorSession session;
    session.controller = std::make_unique<VideoEditorController>(seams);
    VideoEditorController& controller = *session.controller;
    controller.prepare(design, folder().path());
    if (!runUntil([&] { return !controller.busy(); }, 120000) || !controller.ready())
        return {};
    std::vector<std::shared_ptr<MediaPreviewPlayer>> players;
    for (const VideoOutputProfile& profile : design.profiles()) {
        const std::shared_ptr<MediaPlayer> shown = controller.players().value(profile.id());
        const auto player = std::find(made->cbegin(), made->cend(), shown);
        if (player == made->cend())
            return {};
        players.push_back(*player);
    }
    session.previews = std::make_unique<Previews>(clock, std::move(players));
    return session;
}

// The previews alone, the controller let go once they are ready to play.
std::unique_ptr<Previews> editorPreviews(const VideoDesign& design)
{
    return editorSession(design).previews;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t half = values.size() / 2;
    return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

void PhonePreviews(benchmark::State& state, const PhoneSource& source)
{
    const QString movie = phoneSourceFile(source);
    if (movie.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the source movie");
        return;
    }
    const int edge = int(state.range(0));
    constexpr int seeks = 20;
    constexpr double seekBudget = 40; // seconds; a slow build is measured on the seeks made by then
    for (auto _ : state) {
        // The frame paths side by side, on previews of their own.
        FramePathRun paths;
        {
            const std::unique_ptr<Previews> previews = editorPreviews(gradedDesign(movie, edge));
            if (!previews || previews->items().size() != 4) {
                state.SkipWithError("the editor did not build the four previews");
                return;
            }
            paths = readSideBySide(previews->items());
        }
        if (paths.failed) {
            state.SkipWithError("a preview frame path failed");
            return;
        }

        malloc_trim(0);
        ExportBenchSupport::settleMemory();
        PlayRun run;
        std::vector<double> seekSeconds;
        QList<QSize> sizes;
        double peak = 0;
        {
            ResidentPeak memory;
            const std::unique_ptr<Previews> previews = editorPreviews(gradedDesign(movie, edge));
            if (!previews || previews->items().size() != 4) {
                state.SkipWithError("the editor did not build the four previews");
                return;
            }
            for (const auto& item : previews->items())
                sizes.append(item->videoComposition()->renderSize);
            // From the start, every player's first frame composed.
            if (!previews->seek({})) {
                state.SkipWithError("the previews did not reach their start");
                return;
            }
            const std::shared_ptr<MediaDecodedFrameBroker> broker = previews->items().front()->frameBroker();
            const qint64 detachesBefore = broker ? broker->detaches() : 0;
            run = previews->play();
            if (!run.ended) {
                state.SkipWithError("the previews did not play to their end");
                return;
            }
            state.counters["detaches"] = double(broker ? broker->detaches() - detachesBefore : 0);
            const qint64 contextsBefore = broker ? broker->openedDecoderContexts() : 0;
            const qint64 seekDetachesBefore = broker ? broker->detaches() : 0;
            std::mt19937 random(177);
            std::uniform_real_distribution<double> at(0, sourceSeconds - 1 / previewFps);
            QElapsedTimer seeking;
            seeking.start();
            for (int k = 0; k < seeks && double(seeking.nsecsElapsed()) / 1e9 < seekBudget; ++k) {
                const std::optional<double> took = previews->seek(MediaTime::fromSeconds(at(random)));
                if (!took) {
                    state.SkipWithError("a seek did not finish");
                    return;
                }
                seekSeconds.push_back(*took);
            }
            // Decoders opened by the seeks (none when every seek reuses an open one).
            state.counters["seek_decoder_contexts"] = double(broker ? broker->openedDecoderContexts() - contextsBefore : 0);
            state.counters["seek_detaches"] = double(broker ? broker->detaches() - seekDetachesBefore : 0);
            peak = memory.gigabytes();
        }

        // Right after ours, so that both meet the machine in the same state.
        const rusage peerUsage = ExportBenchSupport::runChild(peerCommand(source, {"-i", movie}, sizes));
        const double peer = ExportBenchSupport::cpuSeconds(peerUsage) / sourceSeconds;
        const double gradedPeer =
            ExportBenchSupport::cpuSeconds(ExportBenchSupport::runChild(peerCommand(source, {"-i", movie}, sizes, {}, true)))
            / sourceSeconds;

        const double composited = double(paths.frames) / paths.seconds / (4 * previewFps);
        const double cpu = run.cpu / run.seconds;
        const double seekMedian = median(seekSeconds);
        const double seekWorst = *std::max_element(seekSeconds.cbegin(), seekSeconds.cend());
        state.SetIterationTime(run.seconds);
        state.counters["dropped_pct"] = run.droppedPercent();
        state.counters["composited_ratio"] = composited;
        state.counters["cpu_per_s"] = cpu;
        state.counters["ffmpeg_cpu_per_s"] = peer;
        state.counters["cpu_ratio"] = cpu / peer;
        state.counters["graded_ffmpeg_cpu_per_s"] = gradedPeer;
        state.counters["seek_median_s"] = seekMedian;
        state.counters["seek_worst_s"] = seekWorst;
        state.counters["peak_gb"] = peak;
        const QByteArray cut = int(seekSeconds.size()) < seeks
                                   ? QStringLiteral(" (%1 of %2 seeks in %3 s)")
                                         .arg(seekSeconds.size())
                                         .arg(seeks)
                                         .arg(seekBudget)
                                         .toUtf8()
                                   : QByteArray();
        std::printf("preview playback %s at %d: dropped %.2f %%, composited ratio %.2f, CPU per second %.2f s, "
                    "ffmpeg %.2f s, CPU ratio %.2f (graded ffmpeg %.2f s, ratio %.2f), seek median %.3f s, worst %.3f s%s, "
                    "peak memory %.2f GB\n",
                    source.name, edge, run.droppedPercent(), composited, cpu, peer, cpu / peer, gradedPeer,
                    cpu / gradedPeer, seekMedian,
                    seekWorst, cut.constData(), peak);
        std::fflush(stdout);
    }
}

// ---- A cut project

constexpr double cutSeconds = 2;

// The graded project over two takes, cut every 2 s from one to the other, each clip showing its
// take at the timeline's time (takes of one song); with `mixedRates`, the 16:9 and 1:1 outputs at
// 60 fps, the others at 30.
VideoDesign cutDesign(const QString& first, const QString& second, int previewShortEdge, bool mixedRates)
{
    VideoDesign result = gradedDesign(first, previewShortEdge);
    const VideoClip graded = result.clips.front();
    result.clips.clear();
    for (int k = 0; k * cutSeconds < sourceSeconds; ++k) {
        VideoClip clip = graded;
        clip.id = QUuid::createUuid();
        clip.source.path = k % 2 == 0 ? first : second;
        clip.inPoint = k * cutSeconds;
        clip.outPoint = std::min(sourceSeconds, (k + 1) * cutSeconds);
        clip.position = clip.inPoint;
        result.clips.append(clip);
    }
    if (mixedRates) {
        for (VideoDestination destination : {VideoDestination::youtube, VideoDestination::facebookFeed})
            result.overrides.insert(rawValue(destination), VideoProfileSettings{defaultAspect(destination),
                                                                                result.timelineShortEdge, 60,
                                                                                VideoQuality::high});
    }
    return result;
}

// The concat list of the cut project's pieces, for the peer: each take from its in to its out
// point (on key frames, every second).
QString cutList(const QString& first, const QString& second)
{
    const QString path = folder().filePath(QStringLiteral("cuts.ffconcat"));
    QFile list(path);
    if (!list.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return {};
    QByteArray text = "ffconcat version 1.0\n";
    for (int k = 0; k * cutSeconds < sourceSeconds; ++k) {
        text += "file '" + QFile::encodeName(k % 2 == 0 ? first : second) + "'\n";
        text += "inpoint " + QByteArray::number(k * cutSeconds) + "\n";
        text += "outpoint " + QByteArray::number(std::min(sourceSeconds, (k + 1) * cutSeconds)) + "\n";
    }
    return list.write(text) == text.size() ? path : QString();
}

// CutPreviews: the graded project over two 2160p30 HEVC takes with a cut every 2 s between them,
// four previews built by the editor, played to their end from the start. One line
// "preview playback cuts 2160p30 HEVC at <edge>[, outputs at 30 and 60 fps]:" with
// - `dropped X %`, as the phone lines count it;
// - `decoded per composited D`: the source frames the previews' decoders decoded ÷ the source frames
//   the outputs composite, each counted once however many outputs show it (1: every frame decoded
//   once for all four);
// - `detaches N`: the times a lease gave up waiting for another and went its own way
//   (MediaDecodedFrameBroker::detaches);
// - `CPU per second`, `ffmpeg` and `CPU ratio`, as the phone lines have them; the peer reads the
//   pieces through ffmpeg's concat demuxer, each from its in to its out point, and brings the 60 fps
//   outputs to their rate after scaling.
// Goals: dropped under 1 %; D at most 1.1 when all outputs share a rate; N = 0 on a quiet machine.
void CutPreviews(benchmark::State& state, bool mixedRates)
{
    const PhoneSource& take = phoneSource("2160p30-hevc");
    const QString first = phoneSourceFile(take);
    const QString second = phoneSourceFile(phoneSource("2160p30-hevc-b"));
    const QString list = first.isEmpty() || second.isEmpty() ? QString() : cutList(first, second);
    if (list.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the source movies");
        return;
    }
    const int edge = int(state.range(0));
    for (auto _ : state) {
        malloc_trim(0);
        ExportBenchSupport::settleMemory();
        const VideoDesign design = cutDesign(first, second, edge, mixedRates);
        const std::unique_ptr<Previews> previews = editorPreviews(design);
        if (!previews || previews->items().size() != 4) {
            state.SkipWithError("the editor did not build the four previews");
            return;
        }
        QList<QSize> sizes;
        QList<int> rates;
        for (const auto& item : previews->items()) {
            sizes.append(item->videoComposition()->renderSize);
            const double frameSeconds = item->videoComposition()->frameDuration.seconds();
            rates.append(frameSeconds > 0 ? int(std::lround(1 / frameSeconds)) : 0);
        }
        if (!previews->seek({})) {
            state.SkipWithError("the previews did not reach their start");
            return;
        }
        const std::shared_ptr<MediaDecodedFrameBroker> broker = previews->items().front()->frameBroker();
        if (!broker) {
            state.SkipWithError("the previews share no decoding");
            return;
        }
        const qint64 decodedBefore = broker->decodedFrames();
        const qint64 detachesBefore = broker->detaches();
        const PlayRun run = previews->play();
        if (!run.ended) {
            state.SkipWithError("the previews did not play to their end");
            return;
        }
        const qint64 decoded = broker->decodedFrames() - decodedBefore;
        const qint64 detaches = broker->detaches() - detachesBefore;
        // Each timeline frame shows one source frame of one take.
        const double composited = design.duration() * take.fps;

        QList<int> peerRates;
        for (int rate : rates)
            peerRates.append(rate > take.fps ? rate : 0);
        const QStringList concat{"-f", "concat", "-safe", "0", "-i", list};
        const rusage peerUsage = ExportBenchSupport::runChild(peerCommand(take, concat, sizes, peerRates));
        const double peer = ExportBenchSupport::cpuSeconds(peerUsage) / design.duration();
        const double gradedPeer =
            ExportBenchSupport::cpuSeconds(ExportBenchSupport::runChild(peerCommand(take, concat, sizes, peerRates, true)))
            / design.duration();
        const double cpu = run.cpu / run.seconds;
        const double perComposited = double(decoded) / composited;
        state.SetIterationTime(run.seconds);
        state.counters["dropped_pct"] = run.droppedPercent();
        state.counters["decoded_per_composited"] = perComposited;
        state.counters["detaches"] = double(detaches);
        state.counters["cpu_per_s"] = cpu;
        state.counters["ffmpeg_cpu_per_s"] = peer;
        state.counters["cpu_ratio"] = cpu / peer;
        state.counters["graded_ffmpeg_cpu_per_s"] = gradedPeer;
        std::printf("preview playback cuts %s at %d%s: dropped %.2f %%, decoded per composited %.2f, detaches %lld, "
                    "CPU per second %.2f s, ffmpeg %.2f s, CPU ratio %.2f (graded ffmpeg %.2f s, ratio %.2f)\n",
                    take.name, edge, mixedRates ? ", outputs at 30 and 60 fps" : "", run.droppedPercent(),
                    perComposited, static_cast<long long>(detaches), cpu, peer, cpu / peer, gradedPeer,
                    cpu / gradedPeer);
        std::fflush(stdout);
    }
}

// ---- Scrubbing

// Scrub: the playhead dragged over the 2160p30 HEVC source with four graded previews at 540, as the
// editor's controller scrubs (VideoEditorController::scrub: seeks queued behind the one under way,
// with the scrubbing tolerance, and an exact seek at the release): one step every 80 ms for 2 s,
// from 1 s to 8 s, then the release at 8 s. One line "scrub 2160p30 HEVC:" with
// - `frames shown per step F %`: of the steps, for each preview, the share in which that preview
//   showed a new frame before the next step;
// - `settle S s`: from the release until every preview shows the frame at the release time.
// Goals: F at least 90 %; S at most 0.3 s.
void Scrub(benchmark::State& state)
{
    const PhoneSource& source = phoneSource("2160p30-hevc");
    const QString movie = phoneSourceFile(source);
    if (movie.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the source movie");
        return;
    }
    constexpr int stepMilliseconds = 80;
    constexpr int steps = 2000 / stepMilliseconds;
    constexpr double from = 1, to = 8;
    for (auto _ : state) {
        malloc_trim(0);
        const EditorSession session = editorSession(gradedDesign(movie, int(state.range(0))));
        if (!session.previews || session.previews->items().size() != 4) {
            state.SkipWithError("the editor did not build the four previews");
            return;
        }
        VideoEditorController& controller = *session.controller;
        const auto& players = session.previews->players();
        if (!session.previews->seek({})) {
            state.SkipWithError("the previews did not reach their start");
            return;
        }
        // The latest step during which each preview showed a new frame.
        std::vector<int> shownAt(players.size(), -1);
        std::vector<int> shownSteps(players.size(), 0);
        int step = -1;
        QList<QMetaObject::Connection> connections;
        for (size_t i = 0; i < players.size(); ++i) {
            connections.append(QObject::connect(players[i].get(), &MediaPlayer::videoFrameChanged, [&, i] {
                if (step >= 0 && step < steps && shownAt[i] != step) {
                    shownAt[i] = step;
                    ++shownSteps[i];
                }
            }));
        }
        QElapsedTimer clock;
        clock.start();
        for (step = 0; step < steps; ++step) {
            controller.scrub(from + (to - from) * step / (steps - 1), false);
            runUntil([&] { return clock.elapsed() >= (step + 1) * stepMilliseconds; }, stepMilliseconds + 1000);
        }
        // The release, at the last step's time: every preview at its frame there.
        QElapsedTimer settling;
        settling.start();
        controller.scrub(to, true);
        const auto atRelease = [&] {
            return std::all_of(players.cbegin(), players.cend(), [&](const auto& player) {
                const MediaCompositedFrame& frame = player->videoFrame();
                const qint64 frameStep = player->currentItem()->videoComposition()->frameDuration.value;
                const qint64 shows = MediaTime::fromSeconds(to).value / frameStep * frameStep;
                return !frame.buffer.isNull() && frame.time.value == shows;
            });
        };
        // Checked as each frame comes, not on a poll's schedule.
        double settle = -1;
        QEventLoop loop;
        for (const auto& player : players) {
            connections.append(QObject::connect(player.get(), &MediaPlayer::videoFrameChanged, &loop, [&] {
                if (settle < 0 && atRelease()) {
                    settle = double(settling.nsecsElapsed()) / 1e9;
                    loop.quit();
                }
            }));
        }
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (atRelease())
            settle = 0;
        else
            loop.exec();
        for (const QMetaObject::Connection& connection : std::as_const(connections))
            QObject::disconnect(connection);
        if (settle < 0) {
            state.SkipWithError("the previews did not show the frame at the release");
            return;
        }
        int shown = 0;
        for (int count : shownSteps)
            shown += count;
        const double perStep = 100.0 * shown / double(steps * int(players.size()));
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["shown_per_step_pct"] = perStep;
        state.counters["settle_s"] = settle;
        std::printf("scrub %s: frames shown per step %.0f %%, settle %.3f s\n", source.name, perStep, settle);
        std::fflush(stdout);
    }
}

// ---- Pausing and playing again

// The frames the players presented and dropped so far, summed.
std::pair<qint64, qint64> shownAndDropped(const Previews& previews)
{
    qint64 shown = 0, dropped = 0;
    for (const auto& player : previews.players()) {
        shown += player->presentedFrames();
        dropped += player->droppedFrames();
    }
    return {shown, dropped};
}

// PauseAndPlay: the graded project over the 2160p30 HEVC HLG source (the largest heap of the phone
// cases), four previews at 720 built by the editor's controller and played through it
// (VideoEditorController::playAll and pause, as the space bar does): 3 s of playback, a pause, a
// play 0.5 s later, 3 s more, a pause, and a play 1.0 s later, as the trim that a pause queues for
// a second later starts (returnFreedMemoryLater), then 3 s more. Then, with the heap that playback
// left (the trim the last pause queued not yet started), the trim itself: malloc_trim(0) timed on a
// thread of its own, as the editor runs it, while another thread takes and gives back an 8 MB
// picture buffer every 4 ms, as the players' threads do. One line "play after pause 2160p30 HEVC
// HLG at 720:" with `dropped after 0.5 s X %` and `after 1.0 s Y %` (the frames dropped over the 3
// s after each play, of those due), then `trim T s` of `heap H GB` (the resident memory before it,
// and `returned R GB`), and `longest allocation while trimming A ms` (against `B ms` before it).
// Goals: X and Y under 1 %; A well under a frame's 33 ms.
void PauseAndPlay(benchmark::State& state)
{
    const PhoneSource& source = phoneSource("2160p30-hevc-hlg");
    const QString movie = phoneSourceFile(source);
    if (movie.isEmpty()) {
        state.SkipWithError("ffmpeg could not make the source movie");
        return;
    }
    constexpr int edge = 720;
    for (auto _ : state) {
        malloc_trim(0);
        const EditorSession session = editorSession(gradedDesign(movie, edge));
        if (!session.previews || session.previews->items().size() != 4) {
            state.SkipWithError("the editor did not build the four previews");
            return;
        }
        VideoEditorController& controller = *session.controller;
        const Previews& previews = *session.previews;
        const auto wait = [](int milliseconds) {
            QElapsedTimer timer;
            timer.start();
            runUntil([&] { return timer.elapsed() >= milliseconds; }, milliseconds + 1000);
        };
        // Plays 3 s from where the playhead stands; the share of the frames due that were dropped.
        const auto play = [&] {
            const auto [shownBefore, droppedBefore] = shownAndDropped(previews);
            controller.playAll(1);
            wait(3000);
            const auto [shown, dropped] = shownAndDropped(previews);
            controller.pause(false);
            const qint64 due = (shown - shownBefore) + (dropped - droppedBefore);
            return due > 0 ? 100.0 * double(dropped - droppedBefore) / double(due) : 100.0;
        };
        play();
        wait(500);
        const double afterHalf = play();
        // Queued now, after the trim the pause queued: it runs as the trim starts.
        bool resumed = false;
        double afterOne = 0;
        QTimer::singleShot(1000, [&] {
            afterOne = play();
            resumed = true;
        });
        runUntil([&] { return resumed; }, 10000);

        // The trim of the heap that playback left, timed at once (before the one the last pause
        // queued), beside a thread that keeps taking picture buffers.
        const double heap = ExportBenchSupport::residentMemory();
        std::atomic<bool> trimming = false, done = false;
        std::atomic<double> longestBefore = 0, longestDuring = 0;
        std::atomic<int> taken = 0;
        std::thread allocator([&] {
            while (!done) {
                const auto start = std::chrono::steady_clock::now();
                void* block = std::malloc(size_t(8) << 20);
                if (block)
                    std::memset(block, 1, size_t(8) << 20);
                benchmark::DoNotOptimize(block);
                benchmark::ClobberMemory();
                std::free(block);
                ++taken;
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                std::atomic<double>& longest = trimming ? longestDuring : longestBefore;
                if (ms > longest)
                    longest = ms;
                std::this_thread::sleep_for(std::chrono::milliseconds(4));
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        double trimSeconds = 0;
        std::thread trimmer([&] {
            trimming = true;
            const auto start = std::chrono::steady_clock::now();
            malloc_trim(0);
            trimSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            trimming = false;
        });
        trimmer.join();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        done = true;
        allocator.join();
        const double returned = heap - ExportBenchSupport::residentMemory();
        state.counters["buffers_taken"] = taken.load();
        state.SetIterationTime(trimSeconds);
        state.counters["dropped_after_half_pct"] = afterHalf;
        state.counters["dropped_after_one_pct"] = afterOne;
        state.counters["trim_s"] = trimSeconds;
        state.counters["heap_gb"] = heap;
        state.counters["longest_allocation_trimming_ms"] = longestDuring.load();
        std::printf("play after pause %s at %d: dropped after 0.5 s %.2f %%, after 1.0 s %.2f %%, trim %.3f s of heap "
                    "%.2f GB, returned %.2f GB, longest allocation while trimming %.1f ms (%.1f ms before it)\n",
                    source.name, edge, afterHalf, afterOne, trimSeconds, heap, returned, longestDuring.load(),
                    longestBefore.load());
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        std::cout << "ffmpeg is not installed: the preview playback benchmark is skipped.\n";
        return 0;
    }
    const QString only = qEnvironmentVariable("VT_PREVIEW_BENCH_SOURCE");
    const auto& sources = phoneSources();
    const QStringList otherCases{QStringLiteral("cuts"), QStringLiteral("scrub"), QStringLiteral("pause")};
    if (!only.isEmpty() && !otherCases.contains(only) && std::none_of(sources.cbegin(), sources.cend(), [&](const PhoneSource& source) {
            return only == QLatin1String(source.id);
        })) {
        std::cout << "VT_PREVIEW_BENCH_SOURCE names no source; the ids are:";
        for (const PhoneSource& source : sources)
            std::cout << ' ' << source.id;
        for (const QString& id : otherCases)
            std::cout << ' ' << id.toStdString();
        std::cout << '\n';
        return 1;
    }
    // The arenas the application sets for the process, from the start: the plain cases
    // build their players without one, and the arenas their threads leave would hold memory for
    // the phone cases after them.
    mallopt(M_ARENA_MAX, 4);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // One run of each case at both preview sizes.
    const auto atBothSizes = [](benchmark::internal::Benchmark* bench) {
        return bench->Arg(540)->Arg(720)->Unit(benchmark::kSecond)->Iterations(1);
    };
    if (only.isEmpty()) {
        atBothSizes(benchmark::RegisterBenchmark("FramePaths", FramePaths))->UseRealTime();
        atBothSizes(benchmark::RegisterBenchmark("Players", Players))->UseRealTime();
    }
    for (const PhoneSource& source : sources) {
        if (only.isEmpty() || only == QLatin1String(source.id))
            atBothSizes(benchmark::RegisterBenchmark(QStringLiteral("PhonePreviews/%1").arg(source.id).toStdString().c_str(),
                                                     [&source](benchmark::State& state) { PhonePreviews(state, source); }))
                ->UseManualTime();
    }
    if (only.isEmpty() || only == QLatin1String("cuts")) {
        atBothSizes(benchmark::RegisterBenchmark("CutPreviews/same-rate", [](benchmark::State& state) {
            CutPreviews(state, false);
        }))->UseManualTime();
        atBothSizes(benchmark::RegisterBenchmark("CutPreviews/mixed-rates", [](benchmark::State& state) {
            CutPreviews(state, true);
        }))->UseManualTime();
    }
    if (only.isEmpty() || only == QLatin1String("scrub"))
        benchmark::RegisterBenchmark("Scrub/2160p30-hevc", Scrub)
            ->Arg(540)
            ->Unit(benchmark::kSecond)
            ->Iterations(1)
            ->UseManualTime();
    if (only.isEmpty() || only == QLatin1String("pause"))
        benchmark::RegisterBenchmark("PauseAndPlay/2160p30-hevc-hlg", PauseAndPlay)
            ->Unit(benchmark::kSecond)
            ->Iterations(1)
            ->UseManualTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
