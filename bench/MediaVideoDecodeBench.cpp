// Video decoding on a 20 s 1080p30 H.264 source made at run time (the export benchmark's source).
// Sequential decoding into shared frames is measured against `ffmpeg -i src.mp4 -f null -` with the
// same decoder thread count in the same run (x_ffmpeg, goal at most 1.1); exact frames at random
// times are reported in milliseconds per frame.

#include "platform/media/MediaImageGenerator.h"
#include "platform/media/MediaVideoReader.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>

namespace {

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

const QString& sourcePath()
{
    static const QString path = [] {
        const QString p = folder().filePath("src.mp4");
        // The encoder is held to 6 threads, a fair share of a shared machine; decoding is what is measured.
        if (!runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=1920x1080:rate=30", "-t", "20", "-c:v", "libx264",
                        "-preset", "medium", "-b:v", "10M", "-pix_fmt", "yuv420p", "-threads", "6", p})) {
            std::cerr << "ffmpeg could not make the source movie\n";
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

void SequentialDecode(benchmark::State& state)
{
    const int threads = int(state.range(0));
    const QString& source = sourcePath();
    double ours = 0, peer = 0;
    qint64 frames = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        MediaVideoReader reader(source, 0, MediaVideoThreading::sequential(threads));
        const double end = reader.track().end();
        const double rate = reader.track().frameRate;
        for (qint64 k = 0; k / rate < end; ++k) {
            benchmark::DoNotOptimize(reader.frame(MediaTime::fromSeconds(k / rate)));
            ++frames;
        }
        ours += secondsSince(start);

        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        if (!runFfmpeg({"-threads", QString::number(threads), "-i", source, "-f", "null", "-"}))
            state.SkipWithError("ffmpeg failed");
        peer += secondsSince(start);
        state.ResumeTiming();
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["ms_per_frame"] = 1000 * ours / double(frames);
    state.counters["x_ffmpeg"] = ours / peer;
}
BENCHMARK(SequentialDecode)->Arg(1)->Arg(4)->Arg(6)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

// A 10 s 1440 × 1080 H.264 source with pixels of 4:3 (wide footage stored narrow), decoded
// sequentially into 1920 × 1080 display pixels, against ffmpeg decoding and scaling it to the same
// size (bicubic) with the same decoder thread count in the same run (x_ffmpeg).
const QString& wideSourcePath()
{
    static const QString path = [] {
        const QString p = folder().filePath("wide.mp4");
        if (!runFfmpeg({"-f", "lavfi", "-i", "testsrc2=size=1440x1080:rate=30", "-t", "10", "-vf", "setsar=4/3",
                        "-c:v", "libx264", "-preset", "medium", "-b:v", "10M", "-pix_fmt", "yuv420p", "-threads", "6",
                        p})) {
            std::cerr << "ffmpeg could not make the wide source movie\n";
            std::exit(1);
        }
        return p;
    }();
    return path;
}

void NonSquarePixelDecode(benchmark::State& state)
{
    const int threads = int(state.range(0));
    const QString& source = wideSourcePath();
    double ours = 0, peer = 0;
    qint64 frames = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        MediaVideoReader reader(source, 0, MediaVideoThreading::sequential(threads));
        const double end = reader.track().end();
        const double rate = reader.track().frameRate;
        for (qint64 k = 0; k / rate < end; ++k) {
            const MediaVideoFrame frame = reader.frame(MediaTime::fromSeconds(k / rate));
            if (frame.width() != 1920)
                state.SkipWithError("the frame is not in display pixels");
            ++frames;
        }
        ours += secondsSince(start);

        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        if (!runFfmpeg({"-threads", QString::number(threads), "-i", source, "-vf", "scale=1920:1080:flags=bicubic",
                        "-f", "null", "-"}))
            state.SkipWithError("ffmpeg failed");
        peer += secondsSince(start);
        state.ResumeTiming();
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["ms_per_frame"] = 1000 * ours / double(frames);
    state.counters["x_ffmpeg"] = ours / peer;
}
BENCHMARK(NonSquarePixelDecode)->Arg(1)->Arg(4)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

// Exact frames at random times: the reader with slice threads (decoding only), and the image
// generator bounded to 1920 × 1920 (decoding and conversion to the linear image).
void RandomExactFrames(benchmark::State& state)
{
    const bool generator = state.range(0) != 0;
    const QString& source = sourcePath();
    std::mt19937 random(5);
    std::uniform_int_distribution<int> frameIndex(0, 599);
    MediaVideoReader reader(source, 0, MediaVideoThreading::scattered());
    MediaImageGeneratorOptions options;
    options.maximumSize = Geometry::Size{1920, 1920};
    MediaImageGenerator images(source, options);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const MediaTime time = MediaTime::fromSeconds(frameIndex(random) / 30.0);
        if (generator)
            benchmark::DoNotOptimize(images.copyImage(time));
        else
            benchmark::DoNotOptimize(reader.frame(time));
    }
    state.counters["ms_per_frame"] = 1000 * secondsSince(start) / double(state.iterations());
}
BENCHMARK(RandomExactFrames)->ArgName("generator")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

BENCHMARK_MAIN();
