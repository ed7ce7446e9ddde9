// The clip audio pre-render of a 30 s span deep into a one-hour 48 kHz stereo AAC recording, against
// the same span from the file's start, in the same run. "deep_over_start" is the ratio of the two
// render times: reading starts near the span, so a deep span costs about as much as an early one.

#include "audio/VideoPanProcessor.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <stdexcept>

namespace {

constexpr double span = 30;

const QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A one-hour live recording stand-in: two tones in 48 kHz stereo AAC, made once with ffmpeg.
const QUrl& recording()
{
    static const QUrl url = [] {
        const QString path = folder().filePath(QStringLiteral("hour.m4a"));
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {"-v", "error", "-f", "lavfi", "-i", "sine=f=220:r=48000:d=3600", "-f", "lavfi", "-i",
                      "sine=f=331:r=48000:d=3600", "-filter_complex", "amerge=inputs=2", "-c:a", "aac", "-b:a", "128k",
                      path});
        if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0)
            throw std::runtime_error("ffmpeg could not make the recording");
        return QUrl::fromLocalFile(path);
    }();
    return url;
}

double render(double start)
{
    const QString cache = folder().filePath(QStringLiteral("cache"));
    QDir(cache).removeRecursively();
    QDir().mkpath(cache);
    const auto began = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(VideoPanProcessor::prepare(recording(), start, span, 0, cache, 1, {}));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
}

void PreRenderThirtySecondsOfAnHour(benchmark::State& state)
{
    recording();
    double early = 0;
    double deep = 0;
    for (auto _ : state) {
        early += render(0);
        deep += render(55 * 60);
    }
    const double runs = double(state.iterations());
    state.counters["start_s"] = early / runs;
    state.counters["at_55min_s"] = deep / runs;
    state.counters["deep_over_start"] = deep / early;
}
BENCHMARK(PreRenderThirtySecondsOfAnHour)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
