// The editor's own export run of one graded project into three formats (9:16, 16:9 and 1:1 at
// short edge 1080, high quality), one output after another with its phases and progress, against
// one ffmpeg command that makes the same three files with equivalent filters and the same encoder
// settings, grading the source once before it splits it, as a user of ffmpeg would write it; both
// encode stereo sound. The project: a generated 20 s 1080p30 clip with sound, a "Color
// adjustments" slot (saturation 2, a tint on the midtones wheel), a LUT imported from a generated
// 33³ .cube file at full intensity, a PNG logo graphic and a text title. Prints both wall times,
// the ratio ours / ffmpeg, our CPU-seconds over the x264 floor of the same three outputs (encoded
// as the editor encodes them: one after another, x264 choosing its threads), the CPU-seconds of
// one plain decode of the source by ffmpeg (which the floor leaves out, and which the editor pays
// once per output, as it makes them one after another), the CPU use of each side, the main
// thread's share of our CPU, the progress reports the run published, and the peak resident memory
// of each side measured alone (ours: this process's peak before anything else runs in it; ffmpeg:
// its own process). Each side starts on warm memory, or with VT_EXPORT_BENCH_WARM=0
// each on cold; the line says which. It also prints this process's resident memory right before
// our run, right after it, and 1.5 s later, once the run has handed its freed memory back (on a
// thread of its own, and again a second later); goal: then at most before + 100 MB.
//
// VT_EXPORT_BENCH_SECONDS shortens the clip (for profiling); VT_GRADED_BENCH_PEER=0 skips ffmpeg
// and the floor; VT_GRADED_BENCH_PLAIN=1 exports the clip alone (no grade, graphic or title), to
// see what the grade costs.
#include "ExportBenchSupport.h"
#include "GradedProjectSupport.h"

#include "editor/VideoEditorController.h"

#include "model/VideoDesign.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace {

using namespace ExportBenchSupport;
using namespace GradedProjectSupport;

double threadCPUSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

struct OurRun {
    QStringList files; // in the outputs' order
    QStringList phases;
    int progressReports = 0;
    double mainThreadCPU = 0;
};

// The controller's export run, waited for on this (the GUI) thread.
OurRun exportOurs(const VideoDesign& design, const QString& folder)
{
    VideoEditorController controller{VideoEditorSeams{}};
    OurRun run;
    QObject::connect(&controller, &VideoEditorController::progressChanged, [&run] { ++run.progressReports; });
    QObject::connect(&controller, &VideoEditorController::phaseChanged,
                     [&run, &controller] { run.phases.append(controller.phase()); });
    const double before = threadCPUSeconds();
    QEventLoop loop;
    QObject::connect(&controller, &VideoEditorController::busyChanged, &loop, [&] {
        if (!controller.busy())
            loop.quit();
    });
    controller.exportDesign(design, folder, std::nullopt, false,
                            [&run](const QUrl& url) { run.files.append(url.toLocalFile()); });
    if (controller.busy())
        loop.exec();
    run.mainThreadCPU = threadCPUSeconds() - before;
    if (controller.error())
        throw std::runtime_error("our export failed: " + controller.error()->toStdString());
    if (run.files.size() != 3)
        throw std::runtime_error("our export made the wrong number of files");
    return run;
}

// What the two lines differ in: the source, and ffmpeg's filters before its grade and its crops.
struct Source {
    const char* name; // in the line, after "graded formats"
    void (*make)(const QString& path);
    const char* conversion; // ffmpeg's filters before the grade, or empty
    const char* crops;      // ffmpeg's filters after the split, [a], [b] and [c] into [g1], [g2] and [g3]
};

// A 2160p30 HLG clip with the tone, clipSeconds() long, a key frame every second: the test picture
// into BT.709 display light with reference white at 203 cd/m², then BT.2020 HLG, as the colour
// tests' fixtures are made. Two seconds of it are encoded and repeated (4K HEVC encodes slowly).
void makeHlgSource(const QString& path)
{
    const QString piece = path + QStringLiteral(".piece.mp4");
    ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=3840x2160:rate=30", "-t", "2", "-vf",
            "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p,"
            "setparams=color_primaries=bt709:color_trc=bt709:colorspace=bt709:range=tv,"
            "zscale=t=linear:npl=203:agamma=0,format=gbrpf32le,"
            "zscale=p=bt2020:t=arib-std-b67:m=bt2020nc:r=tv:npl=203:agamma=0,format=yuv420p10le",
            "-c:v", "libx265", "-preset", "fast", "-b:v", "40M", "-x265-params", "log-level=error:keyint=30",
            "-profile:v", "main10", "-color_primaries", "bt2020", "-color_trc", "arib-std-b67", "-colorspace",
            "bt2020nc", piece});
    ffmpeg({"-stream_loop", "-1", "-i", piece, "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t",
            QString::number(clipSeconds()), "-map", "0:v", "-map", "1:a", "-c:v", "copy", "-c:a", "aac", "-b:a",
            "192k", path});
    QFile::remove(piece);
}

const Source sources[] = {
    {"", makeSource, "", "[a]crop=608:1080,scale=1080:1920[g1];[b]null[g2];[c]crop=1080:1080[g3];"},
    // HLG into BT.709 once at the source's size, the highlights rolled off (mobius, linear up to
    // 0.85 of SDR white as ours), its exact curves (agamma=0) as the source was made with.
    {" of an HLG source", makeHlgSource,
     "zscale=t=linear:npl=203:agamma=0,format=gbrpf32le,zscale=p=bt709:agamma=0,"
     "tonemap=tonemap=mobius:param=0.85:desat=0,zscale=t=bt709:m=bt709:r=tv:agamma=0,format=yuv420p,",
     "[a]crop=1216:2160,scale=1080:1920[g1];[b]scale=1920:1080[g2];[c]crop=2160:2160,scale=1080:1080[g3];"},
};

rusage exportPeer(const Source& kind, const QString& source, const QString& cube, const QString& logo,
                  const QString& folder)
{
    const QString text = ffmpegTitle();
    const QString grade = ffmpegGrade(cube);
    // Converted and graded once, before the split, as a user of ffmpeg would write it.
    QString graph = QStringLiteral("[0:v]%1%2,split=3[a][b][c];[1:v]split=3[l1][l2][l3];%3")
                        .arg(QLatin1String(kind.conversion), grade, QLatin1String(kind.crops));
    const int sizes[3][2] = {{1080, 1920}, {1920, 1080}, {1080, 1080}};
    for (int i = 0; i < 3; ++i)
        graph += ffmpegLogoOverlay(sizes[i][0], sizes[i][1], i + 1) + QStringLiteral(",%1[v%2]").arg(text).arg(i + 1)
                 + (i < 2 ? ";" : "");
    QStringList arguments{"ffmpeg", "-y", "-nostdin", "-v", "error", "-i", source, "-i", logo, "-filter_complex", graph};
    for (int i = 0; i < 3; ++i)
        arguments += peerOutput(i, folder + QStringLiteral("/peer-%1.mp4").arg(i));
    return runChild(arguments);
}

void gradedExportRun(benchmark::State& state, const Source& kind)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("source.mp4");
    const QString cube = folder.filePath("warm.cube");
    const QString logo = folder.filePath("logo.png");
    kind.make(source);
    writeCube(cube);
    writeLogo(logo);
    VideoDesign design = project(wholeClip(source), cube, logo,
                                 {VideoDestination::tikTok, VideoDestination::youtube, VideoDestination::facebookFeed});
    if (qEnvironmentVariable("VT_GRADED_BENCH_PLAIN") == QStringLiteral("1")) {
        design.clips[0].videoEffects.effectSlots.clear();
        design.graphics.clear();
        design.titles.clear();
    }
    const QList<VideoOutputProfile> outputs = design.profiles();
    if (outputs.size() != 3 || outputs[0].settings.aspect != VideoAspect::portrait
        || outputs[1].settings.aspect != VideoAspect::landscape || outputs[2].settings.aspect != VideoAspect::square)
        throw std::runtime_error("the project does not have the three formats");
    const bool withPeer = qEnvironmentVariable("VT_GRADED_BENCH_PEER") != QStringLiteral("0");
    const int cores = QThread::idealThreadCount();
    double ours = 0, peer = 0, ourCPU = 0, peerCPU = 0, floor = 0, ourPeak = 0, peerPeak = 0, mainCPU = 0, decode = 0;
    int reports = 0, round = 0;
    QStringList phases;
    for (auto _ : state) {
        const QString work = folder.filePath(QStringLiteral("round-%1").arg(round++));
        QDir().mkpath(work);
        settleMemory();
        const double residentBefore = residentMemory();
        QElapsedTimer clock;
        const double cpuBefore = cpuSeconds(RUSAGE_SELF);
        clock.start();
        const OurRun run = exportOurs(design, work);
        const double wall = double(clock.nsecsElapsed()) / 1e9;
        ourCPU += cpuSeconds(RUSAGE_SELF) - cpuBefore;
        const double residentAfter = residentMemory();
        // The run hands freed memory back on a thread of its own, and again a second later.
        QEventLoop settling;
        QTimer::singleShot(1500, &settling, &QEventLoop::quit);
        settling.exec();
        std::printf("resident memory before our run %.3f GB, right after it %.3f GB, 1.5 s later %.3f GB "
                    "(goal: 1.5 s later <= before + 0.1 GB)\n",
                    residentBefore, residentAfter, residentMemory());
        ours += wall;
        mainCPU += run.mainThreadCPU;
        reports += run.progressReports;
        phases = run.phases;
        // Before the floor's frames are held in this process.
        ourPeak = std::max(ourPeak, peakMemory());

        if (withPeer) {
            // Right after ours, so that both meet the machine in the same state.
            QList<VideoProfileSettings> settings;
            for (const VideoOutputProfile& output : outputs)
                settings.append(output.settings);
            floor += floorCPU(run.files, settings, work, false);

            settleMemory();
            clock.restart();
            const rusage peerUsage = exportPeer(kind, source, cube, logo, work);
            peer += double(clock.nsecsElapsed()) / 1e9;
            peerCPU += cpuSeconds(peerUsage);
            peerPeak = std::max(peerPeak, peakMemory(peerUsage));
            // What any run pays before its first frame: the source decoded once.
            decode += cpuSeconds(runChild({"ffmpeg", "-nostdin", "-v", "error", "-i", source, "-map", "0:v", "-f", "null", "-"}));
        }
        state.SetIterationTime(wall);
    }
    const double n = double(state.iterations());
    state.counters["ours_s"] = ours / n;
    state.counters["ffmpeg_s"] = peer / n;
    state.counters["ratio"] = peer > 0 ? ours / peer : 0;
    state.counters["our_cpu_s"] = ourCPU / n;
    state.counters["floor_cpu_s"] = floor / n;
    state.counters["cpu_over_floor"] = floor > 0 ? ourCPU / floor : 0;
    state.counters["decode_cpu_s"] = decode / n;
    state.counters["main_thread_share"] = mainCPU / ourCPU;
    state.counters["our_peak_gb"] = ourPeak;
    state.counters["ffmpeg_peak_gb"] = peerPeak;
    std::printf("phases: %s\n", qPrintable(phases.join(QStringLiteral(" | "))));
    const bool hdr = *kind.conversion != 0;
    std::printf("editor run of three graded formats%s of %d s on %s: ours %.2f s, ffmpeg %.2f s, ratio ours / ffmpeg %.2f; "
                "CPU-seconds ours %.1f, floor %.1f, ours / floor %.2f, one decode of the source by ffmpeg %.1f; CPU use ours %.0f %%, ffmpeg %.0f %% of %d cores; "
                "main thread %.2f %% of our CPU, %d progress reports; peak memory ours %.3f GB, ffmpeg %.3f GB%s\n",
                kind.name, clipSeconds(), memoryStart(), ours / n, peer / n, peer > 0 ? ours / peer : 0.0, ourCPU / n, floor / n,
                floor > 0 ? ourCPU / floor : 0.0, decode / n, 100 * ourCPU / (ours * cores),
                peer > 0 ? 100 * peerCPU / (peer * cores) : 0.0, cores, 100 * mainCPU / ourCPU, reports / int(n),
                ourPeak, peerPeak, hdr ? " (goals: ratio <= 1.00, ours / floor <= 1.40)" : "");
}

void BM_GradedExportRunAgainstOneFfmpegCommand(benchmark::State& state)
{
    gradedExportRun(state, sources[0]);
}
BENCHMARK(BM_GradedExportRunAgainstOneFfmpegCommand)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_GradedExportRunOfHlgSourceAgainstOneFfmpegCommand(benchmark::State& state)
{
    gradedExportRun(state, sources[1]);
}
BENCHMARK(BM_GradedExportRunOfHlgSourceAgainstOneFfmpegCommand)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    // The allocator arenas the application sets where it starts.
    mallopt(M_ARENA_MAX, 4);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
