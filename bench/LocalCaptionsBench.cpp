// On-device transcription of 60 s of speech made at run time by espeak-ng (a fixed paragraph
// repeated). Each figure is printed as its ratio to the audio's own 60 s: the whole pipeline
// (span preparation, both passes, alignment) and each pass alone.

#include "captions/LocalClipCaptions.h"

#include "platform/media/AudioFile.h"
#include "platform/media/MediaAudioReader.h"
#include "platform/speech/SpeechTranscriber.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Sets both the number of samples generated and the rate written to the WAV file, so the two agree
// on 60 s.
constexpr int rate = 48000;
constexpr double audioSeconds = 60;

const QString paragraph = QStringLiteral(
    "Thank you for joining us today. We are going to look at how the new garden was planned, "
    "which plants were chosen for the shade, and how much water each bed needs during the summer. "
    "Next week we will visit the orchard and talk about pruning the old pear trees.");

// Created on first use and kept until exit, since the speech file and the pipeline's run folders
// live in it across all the benchmarks.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString speechPath()
{
    return folder().filePath(QStringLiteral("speech.wav"));
}

// Writes the 60 s file; false when espeak-ng is missing or fails.
bool makeSpeech()
{
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty())
        return false;
    const QString phrase = folder().filePath(QStringLiteral("paragraph.wav"));
    QProcess speaker;
    // The arguments go as a list without a shell, so the paragraph stays one argument despite its
    // spaces and punctuation.
    speaker.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("en-us+m3"), QStringLiteral("-s"),
                                                QStringLiteral("130"), QStringLiteral("-w"), phrase, paragraph});
    // Gives up after two minutes. The wait also returns false when the program could not start,
    // and the exit code is read only after it succeeds.
    if (!speaker.waitForFinished(120000) || speaker.exitCode() != 0)
        return false;
    std::vector<float> once;
    MediaAudioReader reader(phrase);
    if (!reader.selectTrack(0, 1))
        return false;
    MediaAudioBuffer buffer;
    while (reader.read(buffer))
        once.insert(once.end(), buffer.samples.begin(), buffer.samples.end());
    // Without this check an empty recording would make the repeat loop below run forever, as each
    // pass would add nothing.
    if (once.empty())
        return false;
    // 60 s at 48,000 samples per second is 2,880,000 samples.
    const std::size_t total = std::size_t(audioSeconds * rate);
    std::vector<float> samples;
    samples.reserve(total);
    // Repeats the paragraph and cuts the last copy to fit. With 700,000 samples in `once`, four
    // copies give 2,800,000 and the fifth adds only 80,000, so the size ends exactly at `total`.
    while (samples.size() < total)
        samples.insert(samples.end(), once.begin(), once.begin() + std::ptrdiff_t(std::min(once.size(), total - samples.size())));
    AudioFileWriter writer(speechPath(), AudioFileType::wav, rate, 1);
    writer.writeInterleaved(samples.data(), qint64(samples.size()));
    // Closed before returning, because the benchmarks open the same path for reading.
    writer.close();
    return true;
}

// Runs `work` once per iteration and reports its seconds as a ratio to the audio's length.
template <typename Work>
void measure(benchmark::State& state, Work work)
{
    double seconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        work();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
    // Mean over the iterations. A mean of 30 s gives a ratio of 0.5, and values under 1 are faster
    // than the audio plays.
    const double each = seconds / double(state.iterations());
    state.counters["seconds"] = each;
    state.counters["ratio_to_real_time"] = each / audioSeconds;
}

// Each call makes a new item id over the same file, with the end set to the full length of the
// audio.
ClipCaptionSource clip()
{
    ClipCaptionSource source;
    source.item = VideoTimelineSelection::audio(QUuid::createUuid());
    source.media = VideoMediaReference(QUrl::fromLocalFile(speechPath()));
    source.end = audioSeconds;
    return source;
}

void WholePipeline(benchmark::State& state)
{
    // Lives outside the lambda, which captures it by reference, so each iteration gets its own
    // folder: run-0, then run-1.
    int run = 0;
    measure(state, [&] {
        // A fresh folder each time, so that the span is prepared again.
        const QString directory = folder().filePath(QStringLiteral("run-%1").arg(run++));
        // generate() is a coroutine, and waitFor() blocks until it has finished, so the measured
        // time covers the work and not just its start.
        benchmark::DoNotOptimize(
            QCoro::waitFor(LocalClipCaptions::generate(clip(), QStringLiteral("en_US"), directory, {})));
    });
}
BENCHMARK(WholePipeline)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

void TranscriptionPass(benchmark::State& state)
{
    const QUrl audio = QUrl::fromLocalFile(speechPath());
    measure(state, [&] {
        // A new transcriber for each iteration, so no results carry over. Its construction is part
        // of the measured time.
        SpeechTranscriber transcriber(QStringLiteral("en_US"));
        benchmark::DoNotOptimize(LocalClipCaptions::transcribe(audio, transcriber));
    });
}
BENCHMARK(TranscriptionPass)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

void TimingPass(benchmark::State& state)
{
    const QUrl audio = QUrl::fromLocalFile(speechPath());
    SpeechTranscriber transcriber(QStringLiteral("en_US"));
    // Untimed run of the first pass. The timing pass takes these results as its input, so this
    // must come before measure().
    LocalClipCaptions::transcribe(audio, transcriber);
    measure(state, [&] {
        // Each iteration starts from the same results with a new DictationTranscriber, which keeps
        // the iterations alike.
        DictationTranscriber timing(QStringLiteral("en_US"), transcriber.results());
        benchmark::DoNotOptimize(LocalClipCaptions::transcribeTiming(audio, timing));
    });
}
BENCHMARK(TimingPass)->Iterations(2)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Checked before any speech is made. A missing model ends the program with 0, so a machine
    // without it does not count as a failure.
    if (!LocalClipCaptions::available()) {
        std::printf("Skipped: the English speech model is not installed (tools/deps installs it).\n");
        return 0;
    }
    // The file must be complete before the benchmarks run, as all three read it through
    // speechPath().
    if (!makeSpeech()) {
        std::printf("Skipped: espeak-ng is not installed (tools/deps installs it).\n");
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
