// Auto reframe on a 60 s 1080p30 H.264 clip made at run time: a photographed person moving over a
// textured scene. The analysis is timed with a drawn box (the CSRT tracker) and with the person
// found by the segmentation model, each as a share of the clip's 60 s (x_realtime, goal at most
// 0.25). Reading the samples alone (one forward reader, each sample scaled to 640 wide) is measured
// against `ffmpeg -threads N -i clip.mp4 -vf scale=640:-2 -f null -` in the same run (x_ffmpeg,
// goal at most 1.2).

#include "reframe/MediaReframeFrames.h"
#include "reframe/VideoAutoReframe.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

namespace {

constexpr double clipSeconds = 60;

const QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

bool runFfmpeg(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-v", "error", "-y"} + arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

const QString& clipPath()
{
    static const QString path = [] {
        const QString p = folder().filePath("clip.mp4");
        const QString photos = QStringLiteral(VT_TEST_PHOTO_DIR);
        // The person (600 × 600) sways across the scene from x 660, at most 170 pixels a second.
        // The encoder is held to 6 threads, a fair share of a shared machine.
        if (!runFfmpeg({"-loop", "1", "-framerate", "30", "-i", photos + "/grass.png", "-loop", "1", "-framerate", "30",
                        "-i", photos + "/astronaut.png", "-filter_complex",
                        "[0]scale=1920:1080,format=yuv420p[bg];[1]scale=600:600[p];"
                        "[bg][p]overlay=x='660+500*sin(t/3)':y=300,format=yuv420p",
                        "-t", QString::number(clipSeconds), "-r", "30", "-c:v", "libx264", "-preset", "veryfast",
                        "-threads", "6", p})) {
            std::cerr << "ffmpeg could not make the clip\n";
            std::exit(1);
        }
        return p;
    }();
    return path;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Analysis(benchmark::State& state, bool drawnBox)
{
    const QString& clip = clipPath();
    std::optional<Geometry::Rect> box;
    if (drawnBox)
        box = Geometry::Rect{{660 / 1920.0, 1 - 900 / 1080.0}, {600 / 1920.0, 600 / 1080.0}};
    double seconds = 0;
    qsizetype keys = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const AutoReframeResult result = VideoAutoReframe::analyze(clip, clipSeconds, VideoAspect::portrait, box, {});
        seconds += secondsSince(start);
        keys = result.keys.size();
    }
    state.counters["keys"] = double(keys);
    state.counters["x_realtime"] = seconds / double(state.iterations()) / clipSeconds;
}

void DrawnBox(benchmark::State& state)
{
    Analysis(state, true);
}
BENCHMARK(DrawnBox)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void DetectedPerson(benchmark::State& state)
{
    Analysis(state, false);
}
BENCHMARK(DetectedPerson)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void ReadingSamples(benchmark::State& state)
{
    const int threads = int(state.range(0));
    const QString& clip = clipPath();
    const QList<double> times = VideoAutoReframe::sampleTimes(clipSeconds);
    double ours = 0, peer = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        {
            // The reader's own thread count is FFmpeg's choice for the machine; `threads` applies to
            // the peer only when it is not 0.
            MediaReframeFrames frames(clip, times);
            for (double time : times)
                benchmark::DoNotOptimize(frames.next(time));
        }
        ours += secondsSince(start);

        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        if (!runFfmpeg({"-threads", QString::number(threads), "-i", clip, "-vf", "scale=640:-2", "-f", "null", "-"}))
            state.SkipWithError("ffmpeg failed");
        peer += secondsSince(start);
        state.ResumeTiming();
    }
    state.counters["x_ffmpeg"] = ours / peer;
}
BENCHMARK(ReadingSamples)->Arg(0)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The person models are found beside the program's bin/ folder.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
