// Three exports of one 20 s 1080p30 clip with a title (9:16, 16:9 and 1:1 at short edge 1080, high
// quality), each planned in full quality and written by its own encode job, the three side by
// side; against one ffmpeg command that crops, scales, draws the title and encodes the same three
// files with the same encoder settings. Prints both wall times, the ratio ours / ffmpeg and the CPU
// use of each side (CPU time ÷ (wall time × cores)).
//
// VT_EXPORT_BENCH_SECONDS shortens the clip (for profiling).
#include "render/export/VideoEncodeJob.h"
#include "render/planner/VideoRenderer.h"

#include "model/VideoDesign.h"
#include "model/VideoOutputProfile.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sys/resource.h>

#include <cstdio>
#include <future>
#include <stdexcept>

namespace {

const QString fontFile = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
const QString titleText = QStringLiteral("NEW SINGLE");

int clipSeconds()
{
    const int seconds = qEnvironmentVariableIntValue("VT_EXPORT_BENCH_SECONDS");
    return seconds > 0 ? seconds : 20;
}

void ffmpeg(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral("ffmpeg"), QStringList{"-y", "-nostdin", "-v", "error"} + arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw std::runtime_error("ffmpeg failed: " + arguments.join(' ').toStdString());
}

void makeSource(const QString& path)
{
    ffmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-f", "lavfi", "-i",
            "sine=frequency=440:sample_rate=48000", "-t", QString::number(clipSeconds()), "-c:v", "libx264", "-preset",
            "medium", "-b:v", "10M", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "192k", path});
}

double cpuSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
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
    VideoClip clip;
    clip.id = QUuid::createUuid();
    clip.source.path = source;
    clip.sourceDuration = clipSeconds();
    clip.inPoint = 0;
    clip.outPoint = clipSeconds();
    clip.position = 0;
    clip.sourceAudioEnabled = true;
    design.clips = {clip};
    VideoTitle title;
    title.id = QUuid::createUuid();
    title.text = titleText;
    title.font = QStringLiteral("DejaVu Sans Bold");
    title.size = 72;
    title.color = QStringLiteral("FFFFFF");
    title.start = 0;
    title.end = clipSeconds();
    design.titles = {title};
    return design;
}

// Plans and exports the three outputs side by side into `folder`; answers the longest planning time.
double exportOurs(const VideoDesign& design, const QString& folder)
{
    std::vector<std::future<double>> runs;
    for (qsizetype i = 0; i < profiles().size(); ++i) {
        runs.push_back(std::async(std::launch::async, [&design, &folder, i] {
            const QString directory = folder + QStringLiteral("/creation-%1").arg(i);
            QDir().mkpath(directory);
            QElapsedTimer planning;
            planning.start();
            const VideoRenderPlan plan = VideoRenderer::prepare(design, profiles()[i], directory, true, true);
            const double planned = double(planning.nsecsElapsed()) / 1e9;
            VideoEncodeJob job;
            job.run(plan, QUrl::fromLocalFile(folder + QStringLiteral("/ours-%1.mp4").arg(i)), {});
            return planned;
        }));
    }
    double longest = 0;
    for (auto& run : runs)
        longest = std::max(longest, run.get());
    return longest;
}

void exportPeer(const QString& source, const QString& folder)
{
    const QString text = QStringLiteral("drawtext=fontfile=%1:text='%2':fontsize=72:fontcolor=white:"
                                        "x=(w-text_w)/2:y=(h-text_h)/2")
                             .arg(fontFile, titleText);
    const QString graph = QStringLiteral("[0:v]split=3[a][b][c];[a]crop=608:1080,scale=1080:1920,%1[v1];[b]%1[v2];"
                                         "[c]crop=1080:1080,%1[v3]")
                              .arg(text);
    QStringList arguments{"-i", source, "-filter_complex", graph};
    const QStringList rates{"8709120", "8709120", "4898880"};
    for (int i = 0; i < 3; ++i) {
        arguments += {"-map", QStringLiteral("[v%1]").arg(i + 1), "-map", "0:a", "-c:v", "libx264", "-preset", "medium",
                      "-profile:v", "high", "-b:v", rates[i], "-g", "60", "-c:a", "aac", "-b:a", "192k",
                      folder + QStringLiteral("/peer-%1.mp4").arg(i)};
    }
    ffmpeg(arguments);
}

void BM_ThreeExportsAgainstOneFfmpegCommand(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString source = folder.filePath("source.mp4");
    makeSource(source);
    const VideoDesign design = project(source);
    const int cores = QThread::idealThreadCount();
    double ours = 0, peer = 0, ourCPU = 0, peerCPU = 0, planning = 0;
    int round = 0;
    for (auto _ : state) {
        const QString work = folder.filePath(QStringLiteral("round-%1").arg(round++));
        QDir().mkpath(work);
        QElapsedTimer clock;
        const double cpuBefore = cpuSeconds(RUSAGE_SELF);
        clock.start();
        planning += exportOurs(design, work);
        const double wall = double(clock.nsecsElapsed()) / 1e9;
        ourCPU += cpuSeconds(RUSAGE_SELF) - cpuBefore;
        ours += wall;

        const double childBefore = cpuSeconds(RUSAGE_CHILDREN);
        clock.restart();
        exportPeer(source, work);
        peer += double(clock.nsecsElapsed()) / 1e9;
        peerCPU += cpuSeconds(RUSAGE_CHILDREN) - childBefore;
        state.SetIterationTime(wall);
    }
    state.counters["ours_s"] = ours / double(state.iterations());
    state.counters["ffmpeg_s"] = peer / double(state.iterations());
    state.counters["ratio"] = ours / peer;
    state.counters["our_cpu_use"] = ourCPU / (ours * cores);
    state.counters["ffmpeg_cpu_use"] = peerCPU / (peer * cores);
    state.counters["planning_s"] = planning / double(state.iterations());
    std::printf("three exports of %d s: ours %.2f s (planning at most %.2f s), ffmpeg %.2f s, ratio ours / ffmpeg %.2f; CPU use ours %.0f %%, "
                "ffmpeg %.0f %% of %d cores\n",
                clipSeconds(), ours / double(state.iterations()), planning / double(state.iterations()), peer / double(state.iterations()), ours / peer,
                100 * ourCPU / (ours * cores), 100 * peerCPU / (peer * cores), cores);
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
