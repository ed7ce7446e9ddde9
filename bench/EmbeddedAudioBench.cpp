// Source audio work on a generated 10 s stereo file. Reading the same samples back from a float
// WAV file is the reference; decoding, waveforms and a channel mix are measured against it.

#include "audio/EmbeddedAudio.h"

#include "platform/media/AudioFile.h"
#include "platform/media/MediaAudioReader.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// Runs four kinds of audio work over one generated WAV file, which is written on first use and
// shared by path. Each benchmark reports items as sample frames, with left and right counted as
// one, so their rates compare directly. At 48000 frames a second of sound, 480 million items per
// second would be 1000 × 10 times real time.
constexpr qint64 frames = 10 * 48000;

// Holds the source file and the mixes, and is deleted with its contents when the static is
// destroyed at program exit.
const QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

const QString& sourcePath()
{
    static const QString path = [] {
        const QString p = folder().filePath("tone.wav");
        std::vector<float> samples(size_t(frames) * 2);
        // The channels are interleaved: frame 1 fills samples 2 and 3. A step of 0.0288 radians at
        // 48 kHz is about 220 Hz on the left, and twice that on the right at half the level, so
        // the channels differ.
        for (qint64 i = 0; i < frames; ++i) {
            samples[size_t(2 * i)] = 0.5f * float(std::sin(0.0288 * double(i)));
            samples[size_t(2 * i + 1)] = 0.25f * float(std::sin(0.0576 * double(i)));
        }
        AudioFileWriter writer(p, AudioFileType::wav, 48000, 2);
        writer.writeInterleaved(samples.data(), frames);
        // Closed before the path is handed out, because the benchmarks open the file by name.
        writer.close();
        return p;
    }();
    return path;
}

void ReadFloatWav(benchmark::State& state)
{
    // Allocated once, outside the timing, with room for both channels. Opening the reader is timed
    // in each round.
    std::vector<float> samples(size_t(frames) * 2);
    for (auto _ : state) {
        AudioFileReader reader(sourcePath());
        benchmark::DoNotOptimize(reader.readInterleaved(samples.data(), frames));
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(ReadFloatWav)->Unit(benchmark::kMillisecond);

void DecodeAudio(benchmark::State& state)
{
    for (auto _ : state) {
        MediaAudioReader reader(sourcePath());
        reader.selectTrack(0);
        MediaAudioBuffer buffer;
        qint64 total = 0;
        // The buffer is reused from read to read until the reader has no more to give.
        while (reader.read(buffer))
            total += buffer.frames();
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(DecodeAudio)->Unit(benchmark::kMillisecond);

void Waveforms(benchmark::State& state)
{
    const QUrl url = QUrl::fromLocalFile(sourcePath());
    for (auto _ : state)
        benchmark::DoNotOptimize(EmbeddedAudio::waveforms(url));
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(Waveforms)->Unit(benchmark::kMillisecond);

void ChannelMix(benchmark::State& state)
{
    const QUrl url = QUrl::fromLocalFile(sourcePath());
    const QList<EmbeddedAudioChannel> choice = {{0, 0}, {0, 1}};
    int run = 0;
    for (auto _ : state) {
        // Each round gets a directory of its own. The numbering restarts when the library calls
        // this function again, which works because every round removes its directory.
        const QString directory = folder().filePath(QString::number(run++));
        benchmark::DoNotOptimize(EmbeddedAudio::prepare(url, choice, directory));
        // Keeps the clean-up out of the measured time.
        state.PauseTiming();
        QDir(directory).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(ChannelMix)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
