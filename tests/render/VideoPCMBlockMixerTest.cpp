/*
 * Tests the level curve of an audio segment and the mixer that turns segments into blocks of
 * stereo samples. The mixer checks its settings and files when it is constructed; nextSample()
 * then returns blocks of up to 4,096 frames in order, and an empty result at the end. Its position
 * moves on only when a block succeeds. The fixture writes WAV files with known samples, and
 * drain() joins the blocks so that a test can look up any frame of the timeline.
 */
#include "support/FailureMessage.h"
#include "support/MediaFixtures.h"

#include "render/audio/VideoPCMBlockMixer.h"
#include "render/planner/VideoRenderer.h"

#include "base/Cancellation.h"
#include "model/VideoEditorError.h"
#include "platform/media/MediaAudio.h"
#include "platform/media/MediaError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double rate = 48000;

// Lets the tests give edges in whole frames. Many, such as 1000 / 48000, are not exact as doubles,
// so the mixer must arrive at the intended frame when it converts back.
double seconds(qint64 frames)
{
    return double(frames) / rate;
}

// Every frame of a mixer's stream, checking the stamps follow one another.
std::vector<float> drain(VideoPCMBlockMixer& mixer)
{
    // The samples are interleaved, so half their number is the count of frames so far, which the
    // next block must carry as its start. The checks use EXPECT because the fatal ASSERT forms
    // need a function that returns void.
    std::vector<float> all;
    while (const auto block = mixer.nextSample()) {
        EXPECT_EQ(block->start, qint64(all.size() / 2));
        EXPECT_EQ(block->channels, 2);
        all.insert(all.end(), block->samples.begin(), block->samples.end());
    }
    return all;
}

class VideoPCMBlockMixerTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    // A 48 kHz stereo file whose frame i holds (i / 10000, -i / 10000).
    QUrl rampFile(const QString& name, qint64 frames)
    {
        std::vector<float> samples;
        // No two frames are alike and the channels have opposite signs, so a shift by a single
        // frame or a swap of the channels shows up.
        for (qint64 i = 0; i < frames; ++i) {
            samples.push_back(float(i) / 10000.0f);
            samples.push_back(-float(i) / 10000.0f);
        }
        return write(name, 48000, 2, samples);
    }

    QUrl constantFile(const QString& name, qint64 frames, float level, int sampleRate = 48000, int channels = 2)
    {
        // The frames are counted at the file's own rate: 48,000 frames at 44.1 kHz last about 1.09
        // s.
        return write(name, sampleRate, channels, MediaFixtures::constant(frames, std::vector<float>(size_t(channels), level)));
    }

    QUrl write(const QString& name, int sampleRate, int channels, const std::vector<float>& samples)
    {
        const QString path = folder.filePath(name);
        MediaFixtures::writeAudioFile(path, AudioFileType::wav, sampleRate, channels, samples);
        return QUrl::fromLocalFile(path);
    }

    static VideoAudioRenderSegment segment(const QUrl& url, double duration, double position = 0, double sourceStart = 0)
    {
        // Fields not set here keep their defaults, which leave the level unchanged.
        VideoAudioRenderSegment result;
        result.url = url;
        result.duration = duration;
        result.position = position;
        result.sourceStart = sourceStart;
        return result;
    }
};

} // namespace

TEST(VideoRendererAudioLevel, FollowsGainFadesAndDucking)
{
    const QList<std::pair<double, double>> voice{{1.0, 2.0}};
    struct Case {
        const char* name;
        double at, gain, fadeIn, fadeOut;
        QList<std::pair<double, double>> voices;
        double expected;
    };
    // The level is the limited gain times both fades times the ducking. Ducking is 0.28 inside a
    // voice, with ramps of 0.15 s before and 0.25 s after it, so half-way on either ramp it is
    // 0.64. Voices do not multiply, the lowest value counts: at 2.125 the first voice gives 0.64,
    // but the second ended 0.075 s ago and gives 0.28 + 0.72 × 0.3 = 0.496.
    const Case cases[] = {
        {"plain", 5, 1, 0, 0, {}, 1},
        {"gain 3", 5, 3, 0, 0, {}, 3},
        {"gain above 3 is limited", 5, 4, 0, 0, {}, 3},
        {"negative gain is limited", 5, -1, 0, 0, {}, 0},
        {"fade-in start", 0, 1, 2, 0, {}, 0},
        {"fade-in quarter", 0.5, 1, 2, 0, {}, 0.25},
        {"before the span", -1, 1, 2, 0, {}, 0},
        {"fade-out middle", 9, 1, 0, 2, {}, 0.5},
        {"fade-out end", 10, 2, 0, 2, {}, 0},
        {"both fades multiply", 1, 1, 2, 10, {}, 0.5 * 0.9},
        {"exactly at a voice's end", 2, 1, 0, 0, voice, 0.28},
        {"inside a voice", 1.5, 2, 0, 0, voice, 0.56},
        {"0.15 s before a voice", 0.85, 1, 0, 0, voice, 1},
        {"0.075 s before a voice", 0.925, 1, 0, 0, voice, 0.64},
        {"0.125 s after a voice", 2.125, 1, 0, 0, voice, 0.64},
        {"0.25 s after a voice", 2.25, 1, 0, 0, voice, 1},
        {"overlapping voices never below 0.28", 1.95, 1, 0, 0, {{1.0, 2.0}, {1.9, 3.0}}, 0.28},
        {"the lowest ramp wins", 2.125, 1, 0, 0, {{1.0, 2.0}, {0.5, 2.05}}, 0.28 + 0.72 * 4 * 0.075},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(VideoRenderer::audioLevel(c.at, 0, 10, c.gain, c.fadeIn, c.fadeOut, c.voices), c.expected, 1e-9);
    }
}

TEST_F(VideoPCMBlockMixerTest, BlocksCoverTheTimelineWithSilenceWhenThereAreNoSegments)
{
    VideoPCMBlockMixer mixer({}, seconds(10000), true, 1);
    EXPECT_EQ(mixer.frameCount(), 10000);
    // 10,000 frames are two full blocks and the remaining 1,808. The last block is short and not
    // padded.
    const qint64 sizes[] = {4096, 4096, 1808};
    qint64 start = 0;
    for (const qint64 size : sizes) {
        const auto block = mixer.nextSample();
        ASSERT_TRUE(block);
        EXPECT_EQ(block->start, start);
        EXPECT_EQ(block->frames(), size);
        EXPECT_EQ(block->channels, 2);
        EXPECT_TRUE(std::all_of(block->samples.begin(), block->samples.end(), [](float s) { return s == 0; }));
        start += size;
        EXPECT_EQ(mixer.position(), start);
    }
    EXPECT_FALSE(mixer.nextSample());
    // Asking again after the end must give the same empty answer.
    EXPECT_FALSE(mixer.nextSample());

    // 0.00001 s is 0.48 of a frame. The duration is valid because it is above zero, but it comes
    // to no frames, so the stream ends at once.
    VideoPCMBlockMixer empty({}, 0.00001, true, 1);
    EXPECT_EQ(empty.frameCount(), 0);
    EXPECT_FALSE(empty.nextSample());
}

TEST_F(VideoPCMBlockMixerTest, RefusesInvalidSettingsAndSegments)
{
    const QUrl good = constantFile("good.wav", 48000, 0.5f);
    const QString master = QStringLiteral("Master level must be between silence and 0 dB.");
    const QString timeline = QStringLiteral("The audio timeline duration is invalid.");
    const QString invalid = QStringLiteral("An export audio segment is invalid.");
    const QString finalQuality = QStringLiteral("Prepare a final-quality audio render before exporting.");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Starts from a segment that is accepted and changes one thing, so that change alone explains
    // a refusal.
    const auto with = [&](auto change) {
        VideoAudioRenderSegment s = segment(good, 0.5);
        change(s);
        return QList<VideoAudioRenderSegment>{s};
    };
    struct Case {
        const char* name;
        QList<VideoAudioRenderSegment> segments;
        double duration;
        double masterGain;
        QString expected;
    };
    // Gains outside 0 to 3 are refused here, whereas audioLevel limits them. Negative zero passes,
    // since it is not less than zero. The longest duration comes to 9223372036854768000 frames,
    // 7,807 below the largest qint64 and so less than two blocks away from overflow. The 44.1 kHz
    // and mono files are long enough for their 0.5 s, so the format is what gets them refused.
    // good.wav lasts 1 s: from 0.5 s a span of 0.5 s fits, and starting one frame later does not.
    const Case cases[] = {
        {"negative master", {}, 1, -0.1, master},
        {"master above 1", {}, 1, 1.0001, master},
        {"master not a number", {}, 1, nan, master},
        {"negative zero master", {}, 1, -0.0, "<no failure>"},
        {"zero duration", {}, 0, 1, timeline},
        {"negative duration", {}, -1, 1, timeline},
        {"infinite duration", {}, inf, 1, timeline},
        {"duration not a number", {}, nan, 1, timeline},
        {"duration too large", {}, 192153584101141.0, 1, timeline},
        {"negative source start", with([](auto& s) { s.sourceStart = -0.1; }), 1, 1, invalid},
        {"negative position", with([](auto& s) { s.position = -1; }), 1, 1, invalid},
        {"position not a number", with([&](auto& s) { s.position = nan; }), 1, 1, invalid},
        {"zero segment duration", with([](auto& s) { s.duration = 0; }), 1, 1, invalid},
        {"gain above 3", with([](auto& s) { s.gain = 3.01; }), 1, 1, invalid},
        {"negative gain", with([](auto& s) { s.gain = -1; }), 1, 1, invalid},
        {"negative fade-in", with([](auto& s) { s.fadeIn = -1; }), 1, 1, invalid},
        {"infinite fade-out", with([&](auto& s) { s.fadeOut = inf; }), 1, 1, invalid},
        {"negative zero fields", with([](auto& s) { s.sourceStart = s.position = s.fadeIn = -0.0; }), 1, 1, "<no failure>"},
        {"44.1 kHz", {segment(constantFile("cd.wav", 48000, 0.5f, 44100), 0.5)}, 1, 1, finalQuality},
        {"mono", {segment(constantFile("mono.wav", 48000, 0.5f, 48000, 1), 0.5)}, 1, 1, finalQuality},
        {"span past the file", {segment(good, 0.5, 0, 0.5 + 1.0 / rate)}, 1, 1, finalQuality},
        {"span exactly the file", {segment(good, 0.5, 0, 0.5)}, 1, 1, "<no failure>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Constructing the mixer is enough to fail; no block is requested.
        EXPECT_EQ(failureMessage([&] { VideoPCMBlockMixer(c.segments, c.duration, true, c.masterGain); }), c.expected);
    }
    // A file that cannot be opened is reported as a MediaError, not with one of the messages
    // above.
    EXPECT_THROW(VideoPCMBlockMixer({segment(QUrl::fromLocalFile(folder.filePath("missing.wav")), 0.5)}, 1, true, 1),
                 MediaError);
}

TEST_F(VideoPCMBlockMixerTest, PlacesFileSpansAcrossBlocksAndCutsThemAtTheEnd)
{
    const QUrl ramp = rampFile("ramp.wav", 20000);
    // 6,000 frames from file frame 1,000 at timeline frame 3,000, over block boundaries; the second
    // segment runs past the timeline's end; the third starts after it.
    const QList<VideoAudioRenderSegment> segments{
        segment(ramp, seconds(6000), seconds(3000), seconds(1000)),
        segment(ramp, seconds(4000), seconds(11000), seconds(0)),
        segment(ramp, seconds(100), seconds(12000), seconds(0)),
    };
    VideoPCMBlockMixer mixer(segments, seconds(12000), false, 1);
    const std::vector<float> all = drain(mixer);
    ASSERT_EQ(all.size(), size_t(2 * 12000));
    // The first segment crosses the block edges at 4,096 and 8,192. Frame 4,096 must hold file
    // frame 2,096, so 0.2096. The second is cut after 1,000 of its 4,000 frames, and the third
    // begins right at the end and adds nothing. Exact equality holds because no gain or fade
    // applies and the expected values use the same division as the file.
    for (qint64 t = 0; t < 12000; ++t) {
        float expected = 0;
        if (t >= 3000 && t < 9000)
            expected = float(1000 + t - 3000) / 10000.0f;
        else if (t >= 11000)
            expected = float(t - 11000) / 10000.0f;
        ASSERT_EQ(all[size_t(2 * t)], expected) << "frame " << t;
        ASSERT_EQ(all[size_t(2 * t + 1)], -expected) << "frame " << t;
    }
}

TEST_F(VideoPCMBlockMixerTest, SumsScalesAndClampsAfterTheMasterGain)
{
    const QList<VideoAudioRenderSegment> segments{segment(constantFile("a.wav", 1000, 0.6f), seconds(1000)),
                                                  segment(constantFile("b.wav", 1000, 0.7f), seconds(1000))};
    struct Case {
        bool clamp;
        double master;
        float expected;
    };
    // The third row fixes the order: 1.3 × 0.5 = 0.65, while clamping before the master gain would
    // give 0.5. Without clamping the sum of 1.3 comes through as it is.
    const Case cases[] = {
        {false, 1, 0.6f + 0.7f},
        {true, 1, 1.0f},
        {true, 0.5, (0.6f + 0.7f) * 0.5f},
        {false, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "clamp " << c.clamp << " master " << c.master);
        VideoPCMBlockMixer mixer(segments, seconds(1000), c.clamp, c.master);
        const std::vector<float> all = drain(mixer);
        ASSERT_EQ(all.size(), 2000u);
        EXPECT_EQ(all.front(), c.expected);
        EXPECT_EQ(all.back(), c.expected);
    }

    VideoAudioRenderSegment loud = segment(constantFile("c.wav", 1000, 0.25f), seconds(1000));
    loud.gain = 3;
    VideoPCMBlockMixer tripled({loud}, seconds(1000), true, 1);
    // 0.25 and 0.75 are exact as floats, so the product can be compared directly. Index 500 is the
    // left sample of frame 250.
    EXPECT_EQ(drain(tripled)[500], 0.75f);
}

TEST_F(VideoPCMBlockMixerTest, AppliesTheEnvelopeAtEachFramesTimelineTime)
{
    // The segment covers 1 to 2 s of the timeline, and the voice is given in timeline time as
    // well. Measured from the segment's start, 1.75 would lie past its end and duck nothing.
    VideoAudioRenderSegment faded = segment(constantFile("f.wav", 48000, 0.5f), 1.0, 1.0);
    faded.fadeIn = faded.fadeOut = 0.5;
    faded.voices = {{1.75, 1.8}};
    VideoPCMBlockMixer mixer({faded}, 2.0, true, 1);
    const std::vector<float> all = drain(mixer);
    const auto left = [&](double time) { return all[size_t(2 * MediaAudio::frameCount(time))]; };
    EXPECT_EQ(left(0.5), 0.0f);
    // 1.25 is half-way through the fade-in, so 0.5 × 0.5. At 1.8, 0.2 s of the 0.5 s fade-out are
    // left, a factor of 0.4, on top of the ducking of 0.28.
    EXPECT_FLOAT_EQ(left(1.25), 0.25f);
    EXPECT_FLOAT_EQ(left(1.5), 0.5f); // full level at the midpoint
    EXPECT_FLOAT_EQ(left(1.8), 0.5f * 0.4f * 0.28f); // fading out and ducked at the voice's end
    EXPECT_NEAR(left(2.0 - 1.0 / rate), 0.0f, 1e-4);
}

TEST_F(VideoPCMBlockMixerTest, AFailedBlockLeavesThePositionAsItWas)
{
    const QString path = folder.filePath("cut.wav");
    const QUrl url = constantFile("cut.wav", 10000, 0.5f);
    VideoPCMBlockMixer mixer({segment(url, seconds(10000))}, seconds(10000), true, 1);

    // Cancelling the very first block must not use it up: the next call still returns the block
    // that starts at 0.
    EXPECT_THROW(mixer.nextSample([] { return true; }), CancellationError);
    EXPECT_EQ(mixer.position(), 0);
    ASSERT_TRUE(mixer.nextSample());
    EXPECT_EQ(mixer.position(), 4096);

    QFile file(path);
    // A frame is 8 bytes, two channels of 4-byte floats. The mixer accepted the file at its full
    // length, so the shortage appears only when the second block asks for frames 4,096 to 8,191
    // and finds 7,000 in the file.
    ASSERT_TRUE(file.resize(file.size() - 8 * 3000)); // 7,000 frames left
    EXPECT_EQ(failureMessage([&] { mixer.nextSample(); }),
              QStringLiteral("An audio source ended before its selected edit range."));
    EXPECT_EQ(mixer.position(), 4096);

    // Cancelled between sources: asked again before every source.
    int asked = 0;
    // The first question is answered no and the second yes. The file is still too short, so
    // getting CancellationError instead of the message above shows that the second question comes
    // before the source runs out.
    EXPECT_THROW(mixer.nextSample([&] { return ++asked == 2; }), CancellationError);
    EXPECT_EQ(mixer.position(), 4096);
}
