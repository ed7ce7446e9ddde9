// Three exports of one 20 s 1080p30 clip with a title (9:16, 16:9 and 1:1 at short edge 1080, high
// quality), each planned in full quality and written by its own encode job, the three side by
// side (so each encoder takes one frame thread per core) and sharing one frame broker, so the clip
// is decoded once, and their soundtrack, so it is encoded once; against one ffmpeg command that crops, scales, draws the title and encodes the
// same three files with the same encoder settings (its encoders pick their own thread counts).
// Prints both wall times, the ratio ours / ffmpeg, the CPU use of each side (CPU time ÷ (wall time
// × cores)), the peak resident memory of each side measured alone (ours: this process's peak
// before anything else runs in it; ffmpeg: its own process), and our CPU-seconds over the floor's:
// three encodes of the same outputs, side by side at the same settings, from frames decoded
// beforehand and held in memory (our own files read back; 150 frames each, played forward and back
// to make up the length, so that the floor stays small in memory).
//
// Each side starts on warm memory, or with VT_EXPORT_BENCH_WARM=0 each on cold; the line says which.
//
// VT_EXPORT_BENCH_SECONDS shortens the clip (for profiling); VT_EXPORT_BENCH_SHARING=0 exports
// without the broker and encodes the soundtrack once per file.
#include "ExportBenchSupport.h"

#include "render/export/VideoEncodeJob.h"
#include "render/export/VideoEncodedSoundtracks.h"
#include "render/planner/VideoRenderer.h"

#include "model/VideoDesign.h"
#include "model/VideoOutputProfile.h"

#include "platform/media/MediaDecodedFrameBroker.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <future>
#include <stdexcept>
#include <vector>

namespace {

using namespace ExportBenchSupport;


bool sharing()
{
    return qEnvironmentVariable("VT_EXPORT_BENCH_SHARING") != QStringLiteral("0");
}

const QList<VideoOutputProfile>& profiles()
{
    static const QList<VideoOutputProfile> all{
        {{VideoAspect::portrait, 1080, 30, VideoQuality::high}, {VideoDestination::tikTok}, std::nullopt, false},
        {{VideoAspect::landscape, 1080, 30, VideoQuality::high}, {VideoDestination::youtube}, std::nullopt, false},
        {{VideoAspect::square, 1080, 30, VideoQuality::high}, {VideoDestination::instagramFeed}, std::nullopt, false},
    };
    return all;
}

VideoDesign project(const QString& source)
{
    VideoDesign design;
    design.clips.clear();
    design.audio.clear();
    design.graphics.clear();
    VideoClip clip = wholeClip(source);
    design.clips = {clip};
    design.titles = {wholeClipTitle()};
    return design;
}

// Frames the broker of the latest run decoded (0 without sharing).
qint64 decodedFrames = 0;

// Plans and exports the three outputs side by side into `folder`; answers the longest planning time.
double exportOurs(const VideoDesign& design, const QString& folder)
{
    const std::shared_ptr<MediaDecodedFrameBroker> broker = sharing() ? std::make_shared<MediaDecodedFrameBroker>() : nullptr;
    const std::shared_ptr<VideoEncodedSoundtracks> soundtracks =
        sharing() ? std::make_shared<VideoEncodedSoundtracks>() : nullptr;
    // One creation's folder, as the editor plans every output of a run in it.
    const QString directory = folder + QStringLiteral("/creation");
    QDir().mkpath(directory);
    std::vector<std::future<double>> runs;
    for (qsizetype i = 0; i < profiles().size(); ++i) {
        runs.push_back(std::async(std::launch::async, [&design, &folder, &directory, broker, soundtracks, i] {
            QElapsedTimer planning;
            planning.start();
            VideoRenderPlan plan = VideoRenderer::prepare(design, profiles()[i], directory, true, true);
            plan.sharedDecoding = broker;
            plan.sharedAudio = soundtracks;
            plan.encodesSideBySide = int(profiles().size());
            const double planned = double(planning.nsecsElapsed()) / 1e9;
            VideoEncodeJob job;
            job.run(plan, QUrl::fromLocalFile(folder + QStringLiteral("/ours-%1.mp4").arg(i)), {});
            return planned;
        }));
    }
    double longest = 0;
    for (auto& run : runs)
        longest = std::max(longest, run.get());
    decodedFrames = broker ? broker->decodedFrames() : 0;
    return longest;
}

// Runs ffmpeg's command in a child of its own; answers the child's own usage (CPU, peak memory).
rusage exportPeer(const QString& source, const QString& folder)
{
    const QString text = QStringLiteral("drawtext=fontfile=%1:text='%2':fontsize=72:fontcolor=white:"
                                        "x=(w-text_w)/2:y=(h-text_h)/2")
                             .arg(titleFontFile, titleText);
    const QString graph = QStringLiteral("[0:v]split=3[a][b][c];[a]crop=608:1080,scale=1080:1920,%1[v1];[b]%1[v2];"
                                         "[c]crop=1080:1080,%1[v3]")
                              .arg(text);
    QStringList arguments{"ffmpeg", "-y", "-nostdin", "-v", "error", "-i", source, "-filter_complex", graph};
    for (int i = 0; i < 3; ++i)
        arguments += peerOutput(i, folder + QStringLiteral("/peer-%1.mp4").arg(i));
    return runChild(arguments);
}

// CPU-seconds of the floor for our three files in `work`.
double floorCPU(const QString& work)
{
    QStringList files;
    QList<VideoProfileSettings> settings;
    for (int i = 0; i < 3; ++i) {
        files.append(work + QStringLiteral("/ours-%1.mp4").arg(i));
        settings.append(profiles()[i].settings);
    }
    return ExportBenchSupport::floorCPU(files, settings, work, true);
}

void BM_ThreeExportsAgainstOneFfmpegCommand(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("source.mp4");
    makeSource(source);
    const VideoDesign design = project(source);
    const int cores = QThread::idealThreadCount();
    double ours = 0, peer = 0, ourCPU = 0, peerCPU = 0, planning = 0, floor = 0, ourPeak = 0, peerPeak = 0;
    int round = 0;
    for (auto _ : state) {
        const QString work = folder.filePath(QStringLiteral("round-%1").arg(round++));
        QDir().mkpath(work);
        settleMemory();
        QElapsedTimer clock;
        const double cpuBefore = cpuSeconds(RUSAGE_SELF);
        clock.start();
        planning += exportOurs(design, work);
        const double wall = double(clock.nsecsElapsed()) / 1e9;
        ourCPU += cpuSeconds(RUSAGE_SELF) - cpuBefore;
        ours += wall;
        // Before the floor's frames are held in this process.
        ourPeak = std::max(ourPeak, peakMemory());

        // Right after ours, so that both meet the machine in the same state.
        floor += floorCPU(work);

        settleMemory();
        clock.restart();
        const rusage peerUsage = exportPeer(source, work);
        peer += double(clock.nsecsElapsed()) / 1e9;
        peerCPU += cpuSeconds(peerUsage);
        peerPeak = std::max(peerPeak, peakMemory(peerUsage));
        state.SetIterationTime(wall);
    }
    const double n = double(state.iterations());
    state.counters["ours_s"] = ours / n;
    state.counters["ffmpeg_s"] = peer / n;
    state.counters["ratio"] = ours / peer;
    state.counters["our_cpu_use"] = ourCPU / (ours * cores);
    state.counters["ffmpeg_cpu_use"] = peerCPU / (peer * cores);
    state.counters["planning_s"] = planning / n;
    state.counters["our_cpu_s"] = ourCPU / n;
    state.counters["floor_cpu_s"] = floor / n;
    state.counters["cpu_over_floor"] = ourCPU / floor;
    state.counters["our_peak_gb"] = ourPeak;
    state.counters["ffmpeg_peak_gb"] = peerPeak;
    std::printf("three exports of %d s%s on %s: ours %.2f s (planning at most %.2f s), ffmpeg %.2f s, ratio ours / ffmpeg %.2f; "
                "CPU-seconds ours %.1f, floor %.1f, ours / floor %.2f; CPU use ours %.0f %%, ffmpeg %.0f %% of %d cores; "
                "peak memory ours %.3f GB, ffmpeg %.3f GB; source frames decoded through the broker %lld\n",
                clipSeconds(), sharing() ? "" : " (no sharing)", memoryStart(), ours / n, planning / n, peer / n,
                ours / peer, ourCPU / n, floor / n, ourCPU / floor, 100 * ourCPU / (ours * cores),
                100 * peerCPU / (peer * cores), cores, ourPeak, peerPeak, static_cast<long long>(decodedFrames));
}
BENCHMARK(BM_ThreeExportsAgainstOneFfmpegCommand)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
