/*
 * Tests the rendering of a clip's audio span, from the biquad filter's arithmetic up to cached 48
 * kHz stereo files. The filter and plan tests call pure functions, while the fixture tests write a
 * source file, run prepare on it and read back the samples or the error message. A finished render
 * is named by a hash of its inputs, so several tests compare file names and folder entries to show
 * whether work was reused, repeated or left behind. Plug-in stages add a second cache folder,
 * whose files chain from one job's output to the next job's input.
 */
#include "AudioJobEnvironment.h"

#include "audio/AudioCacheFile.h"
#include "audio/AudioPluginCatalog.h"
#include "audio/AudioPluginHost.h"
#include "audio/VideoAudioBiquad.h"
#include "audio/VideoPanProcessor.h"
#include "base/Cancellation.h"
#include "base/Hashing.h"
#include "model/VideoPanError.h"

#include "support/FailureMessage.h"
#include "support/MediaFixtures.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>
#include <utime.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <thread>

using namespace AudioJobs;

namespace {

// Tests compare these messages whole, so a change of wording in the processor has to be made here
// too.
const QString outOfRange = QStringLiteral("Audio balance or trim is outside its valid range.");
const QString incomplete = QStringLiteral(
    "The selected audio range could not be decoded completely. Relink or shorten the clip before exporting.");

// With the default low-pass a stage has only its high-pass at work, and filters(0) is a stage that
// does nothing.
VideoAudioEffects filters(double highPassHz, double lowPassHz = VideoAudioEffects::openLowPassHz)
{
    VideoAudioEffects stage;
    stage.highPassHz = highPassHz;
    stage.lowPassHz = lowPassHz;
    return stage;
}

// Peak amplitude of a sine at `hz` after the section, once the filter has settled.
double steadyAmplitude(VideoAudioBiquad section, double hz)
{
    // One second at 48 kHz, so a whole number of hertz completes whole cycles.
    constexpr qint64 frames = 48000;
    std::vector<float> samples(2 * frames);
    for (qint64 i = 0; i < frames; ++i)
        samples[size_t(2 * i)] = samples[size_t(2 * i + 1)] =
            float(std::sin(2 * std::numbers::pi * hz * double(i) / 48000.0));
    section.process(samples.data(), frames);
    double peak = 0;
    // The first half second holds the filter's start-up transient, which could exceed the settled
    // peak. Reading the left channel is enough, as both carry the same sine.
    for (qint64 i = frames / 2; i < frames; ++i)
        peak = std::max(peak, double(std::abs(samples[size_t(2 * i)])));
    return peak;
}

// Gives the tests short calls for writing a source, rendering it into the fixture's own directory
// and catching the failure text. Cache paths are derived from that directory, so folder listings
// show what the test itself produced.
class ClipAudio : public Environment {
protected:
    QString cacheFolder() const { return QDir(directory).filePath(QStringLiteral("AudioCache")); }
    QString pluginCacheFolder() const { return QDir(directory).filePath(QStringLiteral("AudioUnitCache")); }

    // One level per channel, held for the whole file. Unequal defaults make a swapped or wrongly
    // scaled side visible.
    QUrl source(const QString& name, qint64 frames, std::vector<float> levels = {0.5f, 0.25f})
    {
        return QUrl::fromLocalFile(writeInput(name, frames, std::move(levels)));
    }

    QUrl render(const QUrl& url, double start, double duration, double pan = 0, double gain = 1,
                const QList<VideoAudioEffects>& effects = {})
    {
        return VideoPanProcessor::prepare(url, start, duration, pan, directory, gain, effects);
    }

    QString failure(const QUrl& url, double start, double duration, double pan = 0, double gain = 1,
                    const QList<VideoAudioEffects>& effects = {})
    {
        return failureMessage([&] { render(url, start, duration, pan, gain, effects); });
    }

    // Sets access and modification time to a whole second, so a test can rewrite a file and still
    // present the same stamp. It returns void because ASSERT_EQ may only be used in such
    // functions.
    static void setModified(const QString& path, time_t seconds)
    {
        const utimbuf times{seconds, seconds};
        ASSERT_EQ(::utime(QFile::encodeName(path).constData(), &times), 0);
    }
};

} // namespace

TEST(VideoAudioBiquad, HasTheCookbookButterworthCoefficients)
{
    // At the same cutoff both kinds share a1 and a2 and differ only in the b terms: b1 is -2 * b0
    // for the high-pass and 2 * b0 for the low-pass.
    const VideoAudioBiquad high = VideoAudioBiquad::highPass(1000);
    EXPECT_DOUBLE_EQ(high.b0, 0.9115866680128315);
    EXPECT_DOUBLE_EQ(high.b1, -1.823173336025663);
    EXPECT_DOUBLE_EQ(high.b2, 0.9115866680128315);
    EXPECT_DOUBLE_EQ(high.a1, -1.815341082704568);
    EXPECT_DOUBLE_EQ(high.a2, 0.8310055893467576);
    const VideoAudioBiquad low = VideoAudioBiquad::lowPass(1000);
    EXPECT_DOUBLE_EQ(low.b0, 0.003916126660547383);
    EXPECT_DOUBLE_EQ(low.b1, 0.007832253321094766);
    EXPECT_DOUBLE_EQ(low.b2, 0.003916126660547383);
    EXPECT_DOUBLE_EQ(low.a1, -1.815341082704568);
    EXPECT_DOUBLE_EQ(low.a2, 0.8310055893467576);
    // A new section must start from silence, since leftover state would sound in the first frames.
    for (const VideoAudioBiquad& section : {high, low})
        EXPECT_TRUE(section.left1 == 0 && section.left2 == 0 && section.right1 == 0 && section.right2 == 0);
}

TEST(VideoAudioBiquad, IsThreeDecibelsDownAtTheCutoffAndTwelvePerOctaveBeyond)
{
    // Sections are passed by value, so the state built up in one measurement never reaches
    // another.
    EXPECT_NEAR(steadyAmplitude(VideoAudioBiquad::highPass(1000), 1000), std::sqrt(0.5), 0.002);
    EXPECT_NEAR(steadyAmplitude(VideoAudioBiquad::lowPass(1000), 1000), std::sqrt(0.5), 0.002);
    // Twelve decibels per octave means amplitude falls with the square of the frequency ratio: 100
    // Hz is a tenth of the cutoff, so 0.1 * 0.1 = 0.01 remains.
    EXPECT_NEAR(steadyAmplitude(VideoAudioBiquad::highPass(1000), 100), 0.01, 0.0005);
    EXPECT_NEAR(steadyAmplitude(VideoAudioBiquad::highPass(100), 5000), 1.0, 0.002);
    EXPECT_NEAR(steadyAmplitude(VideoAudioBiquad::lowPass(5000), 100), 1.0, 0.002);
    EXPECT_LT(steadyAmplitude(VideoAudioBiquad::lowPass(1000), 10000), 0.01);
}

TEST(VideoAudioBiquad, KeepsEachChannelsStateAcrossBlocks)
{
    std::vector<float> whole(2 * 1000);
    // Even samples are left and odd ones right, with different frequencies, so state mixed between
    // the channels would change the result.
    for (size_t i = 0; i < whole.size(); ++i)
        whole[i] = float(std::sin(double(i) * (i % 2 ? 0.3 : 0.05)));
    std::vector<float> split = whole;
    VideoAudioBiquad once = VideoAudioBiquad::lowPass(2000);
    once.process(whole.data(), 1000);
    VideoAudioBiquad twice = VideoAudioBiquad::lowPass(2000);
    twice.process(split.data(), 300);
    // 300 frames take 600 interleaved samples, so the second block starts at sample 600 and its
    // 700 frames complete the 1000.
    twice.process(split.data() + 600, 700);
    // The comparison is exact: splitting a block must not alter a single bit of the samples or of
    // the remaining state.
    EXPECT_EQ(split, whole);
    EXPECT_EQ(twice, once);
}

TEST(VideoPanProcessorPlan, PreRollsHalfASecondOnlyForActiveStages)
{
    EXPECT_EQ(VideoPanProcessor::readStart(3, true), 2.5);
    // 0.2 - 0.5 would lie before the source, so the read start is held at 0. Without active stages
    // there is no filter to settle and the start is returned as it is.
    EXPECT_EQ(VideoPanProcessor::readStart(0.2, true), 0.0);
    EXPECT_EQ(VideoPanProcessor::readStart(0.5, true), 0.0);
    EXPECT_EQ(VideoPanProcessor::readStart(3, false), 3.0);
}

TEST(VideoPanProcessorPlan, TheKeyListsEveryInputAndTheActiveStages)
{
    const AudioCacheFile::Stamp stamp{1234, 1700000000.5, true};
    // The path is cleaned before it enters the key, so two spellings of one file share a render.
    // The numbers follow in argument order, and whole values keep a decimal point: 1 becomes 1.0.
    // A change to this text gives existing cache files new names.
    EXPECT_EQ(VideoPanProcessor::cacheKey(QStringLiteral("/a/b/../c.mov"), stamp, 1, 2.5, -0.5, 1e-05, {}),
              QStringLiteral("stereo-balance-filters-v6\n/a/c.mov\n1234\n1700000000.5\n1.0\n2.5\n-0.5\n1e-05\n[]"));
    const QString filtered =
        VideoPanProcessor::cacheKey(QStringLiteral("/a/c.mov"), stamp, 1, 2.5, -0.5, 1e-05, {filters(80)});
    // The stage list is the key's last line, and an unused low-pass is still written out with its
    // open value of 20000.0.
    EXPECT_TRUE(filtered.endsWith(QStringLiteral(
        "\n[{\"enabled\":true,\"filtersEnabled\":true,\"highPassHz\":80.0,\"lowPassHz\":20000.0,\"plugins\":[]}]")))
        << filtered.toStdString();
}

TEST_F(ClipAudio, RendersExactlyTheSpanAsFloatStereoAt48kHz)
{
    // Two seconds of source, of which the span takes 0.5 to 1.5 s, so the render has to stop
    // before the source does.
    const QUrl url = source(QStringLiteral("levels.wav"), 96000);
    const QString path = render(url, 0.5, 1.0).toLocalFile();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(cacheFolder()).absoluteFilePath());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Balance-[0-9a-f]{64}\\.wav$"))
                    .match(QFileInfo(path).fileName())
                    .hasMatch());
    const Audio audio = readAudio(path);
    EXPECT_EQ(audio.sampleRate, 48000);
    EXPECT_EQ(audio.channels, 2);
    ASSERT_EQ(audio.frames(), 48000);
    // Exact comparison works because 0.5 and 0.25 are exact floats and centre balance at gain 1
    // must leave them untouched.
    EXPECT_EQ(audio.at(0, 0), 0.5f);
    EXPECT_EQ(audio.at(47999, 1), 0.25f);

    // 0.00001 s is 0.48 of a frame, which rounds to none. The duration is positive and so passes
    // the range check, but there is nothing to decode.
    EXPECT_EQ(failure(url, 0.5, 0.00001), incomplete);
    // The failed request must leave neither a result nor a temporary file beside the first render.
    EXPECT_EQ(entries(cacheFolder()), QStringList{QFileInfo(path).fileName()});
}

TEST_F(ClipAudio, BalanceAndGainScaleTheSides)
{
    const QUrl url = source(QStringLiteral("levels.wav"), 4800);
    // Balance only lowers the side it moves away from: at 0.5 the left is scaled by 1 - 0.5,
    // giving 0.5 * 0.5 = 0.25, and the right stays at 0.25. Gain then multiplies both sides.
    const struct {
        double pan;
        double gain;
        float left;
        float right;
    } cases[] = {{0, 1, 0.5f, 0.25f}, {0.5, 1, 0.25f, 0.25f}, {-1, 1, 0.5f, 0},
                 {1, 1, 0, 0.25f},    {0, 2, 1.0f, 0.5f},     {-0.5, 0, 0, 0}};
    for (const auto& c : cases) {
        const Audio audio = readAudio(render(url, 0, 0.1, c.pan, c.gain).toLocalFile());
        ASSERT_EQ(audio.frames(), 4800);
        // First, middle and last frame, so a fade or a short block at either end would show.
        for (const qint64 frame : {qint64(0), qint64(2400), qint64(4799)}) {
            EXPECT_FLOAT_EQ(audio.at(frame, 0), c.left) << c.pan << " " << c.gain;
            EXPECT_FLOAT_EQ(audio.at(frame, 1), c.right) << c.pan << " " << c.gain;
        }
    }
}

TEST_F(ClipAudio, NumbersOutOfRangeFailBeforeTheSourceIsLookedAt)
{
    // The file does not exist, so getting the range message proves that the numbers were checked
    // before the source was opened.
    const QUrl absent = QUrl::fromLocalFile(root.filePath(QStringLiteral("absent.wav")));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // In the last case 192153584101142 s * 48000 is just above the largest signed 64-bit integer,
    // so the duration is finite and positive but its frame count would overflow.
    const struct {
        double start, duration, pan, gain;
    } cases[] = {{0, 1, 1.5, 1},   {0, 1, 0, 9.5},   {-0.1, 1, 0, 1},  {0, 0, 0, 1},   {0, -1, 0, 1},
                 {nan, 1, 0, 1},   {0, nan, 0, 1},   {0, 1, nan, 1},   {0, 1, 0, nan}, {0, inf, 0, 1},
                 {0, 1, -1.01, 1}, {0, 1, 0, -0.01}, {0, 192153584101142.0, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(failure(absent, c.start, c.duration, c.pan, c.gain), outOfRange)
            << c.start << " " << c.duration << " " << c.pan << " " << c.gain;

    // Stages are validated first.
    EXPECT_EQ(failure(absent, 0, 1, 1.5, 1, {filters(-1)}),
              QStringLiteral(
                  "Audio filter cutoffs must be finite: high-pass 0\u201320,000 Hz and low-pass 20\u201320,000 Hz."));
    // The ends of the ranges pass and reach the source.
    EXPECT_NE(failure(absent, -0.0, 1, -1, 9), outOfRange);
    // Negative zero compares equal to zero and is accepted as a start; balance is allowed from -1
    // to 1 and gain from 0 to 9, ends included.
    EXPECT_NE(failure(absent, 0, 1, 1, 0), outOfRange);
}

TEST_F(ClipAudio, TheSourceMustBeAFileWithAudio)
{
    // This text is expected for an empty file, while a path that does not exist gives a different
    // message that names the file.
    const QString missingOrEmpty = QStringLiteral("The audio source is missing or empty. Relink it before exporting.");
    const QString empty = root.filePath(QStringLiteral("empty.wav"));
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(failure(QUrl::fromLocalFile(empty), 0, 1), missingOrEmpty);
    EXPECT_EQ(failure(QUrl::fromLocalFile(marks), 0, 1), missingOrEmpty);
    EXPECT_TRUE(failure(QUrl::fromLocalFile(root.filePath(QStringLiteral("absent.wav"))), 0, 1)
                    .startsWith(QStringLiteral("The file \u201cabsent.wav\u201d could not be read")));

    const QString silentMovie = root.filePath(QStringLiteral("picture.mov"));
    MediaFixtures::writeMovie(silentMovie, {}, 10);
    EXPECT_EQ(failure(QUrl::fromLocalFile(silentMovie), 0, 0.2), QStringLiteral("This source has no audio to balance."));
    // None of these failures may leave an entry in the cache folder.
    EXPECT_EQ(entries(cacheFolder()), QStringList());
}

TEST_F(ClipAudio, AnUnchangedRequestReusesItsFileWithoutDecoding)
{
    const QUrl url = source(QStringLiteral("levels.wav"), 48000);
    const QString path = url.toLocalFile();
    // The stamp is part of the key, so it is pinned to a known second that can be restored after
    // the bytes change.
    setModified(path, 1700000000);
    const QUrl first = render(url, 0.1, 0.5, 0.25, 1.5, {filters(80)});

    // Same size and time, other bytes: a decode would now fail.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // ReadWrite does not truncate and writing starts at offset 0, so the same number of bytes is
    // replaced in place and the size stays the same.
    file.write(QByteArray(file.size(), 'x'));
    file.close();
    setModified(path, 1700000000);
    EXPECT_EQ(render(url, 0.1, 0.5, 0.25, 1.5, {filters(80)}), first);

    // Stages that stay inactive do not count.
    VideoAudioEffects off = filters(300);
    off.enabled = false;
    VideoAudioEffects bypassed = filters(500);
    bypassed.filtersEnabled = false;
    // A disabled stage, one with its filters switched off and one with both cutoffs open are
    // dropped before the key is built, so the name stays the same.
    EXPECT_EQ(render(url, 0.1, 0.5, 0.25, 1.5, {filters(80), off, bypassed, filters(0)}), first);

    // Every input that counts gives another name.
    source(QStringLiteral("levels.wav"), 48000);
    // The changed requests below have to decode, so the source is made readable again; writing it
    // moved its time, which is put back to isolate the one input that each request changes.
    setModified(path, 1700000000);
    // The calls run in list order. The one that moves the file time comes last, because it would
    // change the names of all requests after it and hide whether their own input counts.
    const QList<std::function<QUrl()>> changes{
        [&] { return render(url, 0.2, 0.5, 0.25, 1.5, {filters(80)}); },
        [&] { return render(url, 0.1, 0.6, 0.25, 1.5, {filters(80)}); },
        [&] { return render(url, 0.1, 0.5, 0.3, 1.5, {filters(80)}); },
        [&] { return render(url, 0.1, 0.5, 0.25, 1.6, {filters(80)}); },
        [&] { return render(url, 0.1, 0.5, 0.25, 1.5, {filters(81)}); },
        [&] { return render(url, 0.1, 0.5, 0.25, 1.5, {filters(80, 5000)}); },
        [&] {
            setModified(path, 1700000001);
            return render(url, 0.1, 0.5, 0.25, 1.5, {filters(80)});
        },
    };
    QSet<QUrl> names{first};
    for (const auto& change : changes)
        names.insert(change());
    // Seven changes and the first render must give eight different names; a collision would make
    // the set smaller.
    EXPECT_EQ(names.size(), changes.size() + 1);
}

TEST_F(ClipAudio, FiltersStartHalfASecondEarlyWithinTheSource)
{
    // A 100 Hz hum under a 1 kHz high-pass: a filter that started at the span would ring there.
    std::vector<float> hum(size_t(2 * 4 * 48000));
    // Four seconds of the same sine in both channels.
    for (size_t i = 0; i < hum.size() / 2; ++i)
        hum[2 * i] = hum[2 * i + 1] = float(0.5 * std::sin(2 * std::numbers::pi * 100 * double(i) / 48000));
    const QString path = root.filePath(QStringLiteral("hum.wav"));
    MediaFixtures::writeAudioFile(path, AudioFileType::wav, 48000, 2, hum);

    // One start has less than half a second before it and one has more. For 0.2 the read begins at
    // frame 0 and 9600 frames are skipped; for 3.0 it begins at 120000 and 24000 are skipped.
    for (const double start : {0.2, 3.0}) {
        const Audio audio =
            readAudio(render(QUrl::fromLocalFile(path), start, 0.5, 0, 1, {filters(1000)}).toLocalFile());
        ASSERT_EQ(audio.frames(), 24000);
        // The same section run over the source from the expected read start.
        const qint64 from = std::llround(std::max(start - 0.5, 0.0) * 48000);
        const qint64 skip = std::llround(start * 48000) - from;
        // Runs from the read start to the end of the span. The pre-roll has to be filtered as
        // well, as it is what settles the section's state.
        std::vector<float> reference(hum.begin() + 2 * from, hum.begin() + 2 * (from + skip + 24000));
        VideoAudioBiquad section = VideoAudioBiquad::highPass(1000);
        section.process(reference.data(), skip + 24000);
        for (qint64 i = 0; i < 24000; i += 1000)
            ASSERT_EQ(audio.at(i, 0), reference[size_t(2 * (skip + i))]) << start << " " << i;
        // 100 Hz is a decade below the cutoff, so the settled hum is about 0.5 * 0.01 = 0.005. A
        // filter started cold at the span could exceed the limit.
        EXPECT_LT(std::abs(audio.at(0, 0)), 0.01) << start;
    }
}

TEST_F(ClipAudio, AudioThatStartsLateBeginsWithSilence)
{
    const QString movie = root.filePath(QStringLiteral("late.mov"));
    // Three seconds of audio that begin two seconds into the movie. The span from 1 to 3 s
    // therefore holds one second of silence and then the first second of sound, changing at frame
    // 48000.
    MediaFixtures::writeMovie(movie,
                              {MediaFixtures::pcmTrack(2, MediaFixtures::constant(3 * 48000, {0.5f, 0.25f}), 2)});
    const Audio audio = readAudio(render(QUrl::fromLocalFile(movie), 1, 2).toLocalFile());
    ASSERT_EQ(audio.frames(), 96000);
    EXPECT_EQ(audio.at(0, 0), 0.0f);
    EXPECT_EQ(audio.at(47999, 0), 0.0f);
    EXPECT_EQ(audio.at(48000, 0), 0.5f);
    EXPECT_EQ(audio.at(95999, 1), 0.25f);
}

TEST_F(ClipAudio, ASpanJustPastTheEndOfTheAudioEndsInSilence)
{
    // The source lasts one second. The span from 0.5 to 1.04 s runs 40 ms over and is padded: 0.54
    // * 48000 = 25920 frames, with sound up to frame 24000. Running 60 ms over is refused.
    const QUrl url = source(QStringLiteral("second.wav"), 48000);
    for (const bool filtered : {false, true}) {
        // A 19 kHz low-pass is active but leaves a constant level alone once settled, so the same
        // figures hold with and without the filter path.
        const QList<VideoAudioEffects> stages =
            filtered ? QList<VideoAudioEffects>{filters(0, 19000)} : QList<VideoAudioEffects>{};
        const Audio audio = readAudio(render(url, 0.5, 0.54, 0, 1, stages).toLocalFile());
        ASSERT_EQ(audio.frames(), 25920);
        EXPECT_NEAR(audio.at(23000, 0), 0.5f, 0.01) << filtered;
        EXPECT_NEAR(audio.at(25919, 0), 0.0f, 0.01) << filtered;
        EXPECT_EQ(failure(url, 0.5, 0.56, 0, 1, stages), QStringLiteral("The audio trim extends past the source file."));
    }

    // A movie whose compressed audio stops a little before its picture, used to the movie's end.
    const QString movie = root.filePath(QStringLiteral("short-audio.mov"));
    // 47280 frames are 720 short of a second, or 15 ms. The render must still have all 48000
    // frames, with its end silent rather than missing.
    MediaFixtures::writeMovie(movie, {{{2, 48000, MediaAudioCodec::aac, 0, 192000}, MediaFixtures::tone(47280, 2)}},
                              30);
    const Audio audio = readAudio(render(QUrl::fromLocalFile(movie), 0, 1.0).toLocalFile());
    ASSERT_EQ(audio.frames(), 48000);
    for (qint64 frame = 47900; frame < 48000; ++frame)
        ASSERT_EQ(audio.at(frame, 0), 0.0f) << frame;
}

TEST_F(ClipAudio, PluginStagesRunFiltersThenSlotsInOrderThenBalance)
{
    const QUrl url = source(QStringLiteral("levels.wav"), 48000);
    // This setting exchanges left and right. As balance treats the sides differently, its effect
    // shows whether the slots ran before the balance.
    AudioPluginSlot swap = testSlot("gain");
    swap.parameterValues = {{QStringLiteral("5"), 1}};
    AudioPluginSlot quieter = testSlot("gain");
    quieter.parameterValues = {{QStringLiteral("4"), -6}};
    AudioPluginSlot bypassed = testSlot("gain");
    bypassed.enabled = false;
    bypassed.componentSubType += 1; // not installed: never looked at
    VideoAudioEffects stage;
    stage.plugins = {swap, bypassed, quieter};

    const QString result = render(url, 0.25, 0.5, 0.5, 2, {stage}).toLocalFile();
    const Audio audio = readAudio(result);
    ASSERT_EQ(audio.frames(), 24000);
    const float factor = std::pow(10.0f, -6.0f / 20.0f);
    // The source's 0.5 and 0.25 are swapped to 0.25 and 0.5, lowered by 6 dB (about 0.501) and
    // doubled, and balance 0.5 then halves the left: about 0.125 and 0.501. Balancing before the
    // swap would have given equal sides.
    EXPECT_NEAR(audio.at(100, 0), 0.25f * factor * 2 * 0.5f, 1e-6);
    EXPECT_NEAR(audio.at(100, 1), 0.5f * factor * 2, 1e-6);

    // One trimming pass and the final pass here, two plug-in jobs in slot order there.
    QStringList balance = entries(cacheFolder());
    ASSERT_EQ(balance.size(), 2);
    // Removing the final result leaves the intermediate file that was fed to the first plug-in.
    balance.removeAll(QFileInfo(result).fileName());
    ASSERT_EQ(balance.size(), 1);
    const QString trimmed = QDir(cacheFolder()).filePath(balance.first());
    // Still the left level of the source: the trimming pass applies neither balance nor gain.
    EXPECT_EQ(readAudio(trimmed).at(0, 0), 0.5f);

    // Both active slots use the same plug-in, so one version serves for both names.
    const QString version = AudioPluginCatalog::resolve(swap).version;
    // Rebuilds a job's file name from its input's path and stamp, the plug-in version and the
    // slot. The samples cannot show the order of a swap and an equal gain on both sides, but the
    // names can, since the second job's input is the first job's output.
    const auto expectedFile = [&](const QString& input, const AudioPluginSlot& slot) {
        const AudioCacheFile::Stamp stamp = AudioCacheFile::stamp(input);
        return QDir(pluginCacheFolder())
            .filePath(QStringLiteral("AU-")
                      + Hashing::sha256Hex(AudioPluginHost::cacheKey(input, stamp.size, stamp.modified, version, slot))
                      + QStringLiteral(".wav"));
    };
    const QString swapped = expectedFile(trimmed, swap);
    EXPECT_TRUE(QFileInfo::exists(swapped));
    EXPECT_TRUE(QFileInfo::exists(expectedFile(swapped, quieter)));
    // Two files for three slots: the bypassed one started no job.
    EXPECT_EQ(entries(pluginCacheFolder()).size(), 2);
}

TEST_F(ClipAudio, ThePluginPathChecksBalanceOnlyInItsLastPass)
{
    const QUrl url = source(QStringLiteral("levels.wav"), 48000);
    VideoAudioEffects stage = filters(100);
    stage.plugins = {testSlot("gain")};
    // The bad balance is noticed only in the final pass, when the trimmed file and the plug-in
    // output already exist, hence one entry in each folder.
    EXPECT_EQ(failure(url, 0.25, 0.5, 1.5, 1, {stage}), outOfRange);
    EXPECT_EQ(entries(cacheFolder()).size(), 1);
    EXPECT_EQ(entries(pluginCacheFolder()).size(), 1);

    // A bad start or duration fails earlier, so the number of plug-in files does not grow.
    EXPECT_EQ(failure(url, -1, 0.5, 0, 1, {stage}), outOfRange);
    EXPECT_EQ(failure(url, 0, 0, 0, 1, {stage}), outOfRange);
    EXPECT_EQ(entries(pluginCacheFolder()).size(), 1);

    // A disabled stage is skipped whole: the span is only trimmed and balanced.
    VideoAudioEffects off = stage;
    off.enabled = false;
    EXPECT_EQ(readAudio(render(url, 0, 0.1, 0, 1, {off}).toLocalFile()).at(10, 0), 0.5f);
}

TEST_F(ClipAudio, AFinishedRenderKeepsAValidFileAlreadyInPlaceAndReplacesAnInvalidOne)
{
    ASSERT_TRUE(QDir().mkpath(cacheFolder()));
    const QString target = QDir(cacheFolder()).filePath(QStringLiteral("Balance-target.wav"));
    const QString rendered = writeInput(QStringLiteral("rendered.wav"), 480, {0.1f, 0.1f});

    MediaFixtures::writeAudioFile(target, AudioFileType::wav, 48000, 2, MediaFixtures::constant(480, {0.9f, 0.9f}));
    // The file in place has the expected 480 frames and wins over the new render. The rendered
    // file has to survive this call, as the next commit uses it again.
    EXPECT_EQ(AudioCacheFile::commit(rendered, target, 480), target);
    EXPECT_EQ(readAudio(target).at(0, 0), 0.9f);

    // One frame short makes the file in place invalid, so the render takes its name and no longer
    // exists under its own.
    MediaFixtures::writeAudioFile(target, AudioFileType::wav, 48000, 2, MediaFixtures::constant(479, {0.9f, 0.9f}));
    EXPECT_EQ(AudioCacheFile::commit(rendered, target, 480), target);
    EXPECT_EQ(readAudio(target).at(0, 0), 0.1f);
    EXPECT_FALSE(QFileInfo::exists(rendered));

    // The target now holds 480 frames, and the count must match exactly in both directions. The
    // right length in mono is not enough either.
    for (const qint64 frames : {qint64(479), qint64(481)})
        EXPECT_FALSE(AudioCacheFile::isValid(target, frames));
    EXPECT_FALSE(AudioCacheFile::isValid(writeInput(QStringLiteral("mono.wav"), 480, {0.1f}), 480));
    EXPECT_FALSE(AudioCacheFile::isValid(root.filePath(QStringLiteral("absent.wav")), 480));
}

TEST_F(ClipAudio, CancellingLeavesNoTemporaryOrResultFile)
{
    // A minute of audio keeps the render busy long enough for the stop to arrive while it runs.
    const QUrl url = source(QStringLiteral("long.wav"), 60 * 48000);
    std::stop_source before;
    before.request_stop();
    EXPECT_EQ(failureMessage<CancellationError>(
                  [&] { VideoPanProcessor::prepare(url, 0, 60, 0, directory, 1, {filters(80)}, before.get_token()); }),
              CancellationError().message());

    // Stop as soon as the temporary file appears, while the render is under way.
    ASSERT_TRUE(QDir().mkpath(cacheFolder()));
    // The folder must exist before it can be watched, and the watch must be in place before the
    // thread starts, or the creation event could be missed and the read below would block.
    const int watcher = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    ASSERT_GE(inotify_add_watch(watcher, QFile::encodeName(cacheFolder()).constData(), IN_CREATE), 0);
    std::stop_source stop;
    // Written by the thread and read only after join, which makes the access ordered without a
    // lock.
    QString message;
    std::thread job([&] {
        message = failureMessage<CancellationError>(
            [&] { VideoPanProcessor::prepare(url, 0, 60, 0, directory, 1, {filters(80)}, stop.get_token()); });
    });
    // The kernel fills the buffer with inotify_event records, so it needs their alignment. The
    // read blocks until the render creates a file in the folder.
    alignas(inotify_event) char events[4096];
    EXPECT_GT(::read(watcher, events, sizeof events), 0);
    stop.request_stop();
    job.join();
    ::close(watcher);
    EXPECT_EQ(message, CancellationError().message());
    EXPECT_EQ(entries(cacheFolder()), QStringList());
}

TEST_F(ClipAudio, ASpanDeepIntoTheSourceHasExactlyItsOwnSamples)
{
    // Every frame its own value, so a span read one frame early or late shows.
    const qint64 frames = 10 * 48000;
    std::vector<float> ramp(size_t(2 * frames));
    for (qint64 i = 0; i < frames; ++i) {
        // The two channels repeat after different periods and have opposite signs, so exchanged
        // channels show as well as a shifted span.
        ramp[size_t(2 * i)] = float(i % 9973) / 9973.0f;
        ramp[size_t(2 * i + 1)] = -float(i % 7919) / 7919.0f;
    }
    const QString file = QDir(directory).filePath(QStringLiteral("ramp.wav"));
    MediaFixtures::writeAudioFile(file, AudioFileType::wav, 48000, 2, ramp);
    const Audio audio = readAudio(render(QUrl::fromLocalFile(file), 7.25, 1.0).toLocalFile());
    ASSERT_EQ(audio.frames(), 48000);
    // 7.25 is exact in binary, so this is frame 348000 without any rounding.
    const qint64 first = qint64(7.25 * 48000);
    for (const qint64 i : {qint64(0), qint64(1), qint64(24000), qint64(47999)}) {
        EXPECT_EQ(audio.at(i, 0), ramp[size_t(2 * (first + i))]) << i;
        EXPECT_EQ(audio.at(i, 1), ramp[size_t(2 * (first + i) + 1)]) << i;
    }
}
