// Pitch-preserving speed change of 60 s of stereo audio. The figure "of_audio_length" is the
// render time as a ratio to the audio's own length (below 1: faster than real time).

#include "audio/VideoAudioRetime.h"
#include "audio/VideoPanProcessor.h"

#include "platform/media/AudioFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double seconds = 60;
// 60 × 48000 = 2,880,000 frames, which makes 5,760,000 interleaved stereo samples.
constexpr qint64 frames = qint64(seconds) * 48000;

const QTemporaryDir& folder()
{
    // Lives until the process exits, when its destructor removes the folder and the files in it.
    static QTemporaryDir dir;
    return dir;
}

// The plain 48 kHz span, made once.
const QUrl& input()
{
    static const QUrl url = [] {
        const QString path = folder().filePath("music.wav");
        std::vector<float> samples(size_t(frames) * 2);
        for (qint64 i = 0; i < frames; ++i) {
            // The phase of a 1 Hz tone, so sin(220 * w) is 220 Hz. The left channel peaks at 0.5
            // at most and the right at 0.3, so neither clips.
            const double w = 2 * std::numbers::pi * double(i) / 48000;
            samples[size_t(2 * i)] = float(0.3 * std::sin(220 * w) + 0.2 * std::sin(331 * w));
            samples[size_t(2 * i + 1)] = float(0.3 * std::sin(440 * w) * (0.6 + 0.4 * std::sin(0.5 * w)));
        }
        AudioFileWriter writer(path, AudioFileType::wav, 48000, 2);
        writer.writeInterleaved(samples.data(), frames);
        // Closed before prepare() is given the file's path.
        writer.close();
        return VideoPanProcessor::prepare(QUrl::fromLocalFile(path), 0, seconds, 0, folder().path(), 1, {});
    }();
    return url;
}

// Argument: speed in percent.
void Retime60Seconds(benchmark::State& state)
{
    const double speed = double(state.range(0)) / 100;
    // Fetched before the loop, so making the input isn't timed.
    const QUrl url = input();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(VideoAudioRetime::render(url, seconds, speed, folder().path()));
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        // Removed off the clock, so that no render finds the output of an earlier one.
        QDir(QDir(folder().path()).filePath(VideoAudioRetime::cacheFolderName)).removeRecursively();
        state.ResumeTiming();
    }
    // For example, 3 s for one iteration gives 3 / (1 × 60) = 0.05.
    state.counters["of_audio_length"] = total / (double(state.iterations()) * seconds);
}
// Half and double speed: 50 becomes 0.5 and 200 becomes 2.0, with one render each.
BENCHMARK(Retime60Seconds)->Arg(50)->Arg(200)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
