/*
 * Checks how one span of sound is placed in a composition and at which times its volume curve is
 * sampled. envelopeTimes is tested as a plain function; the fixture calls addAudio, which appends
 * to a composition, parameters and segments shared by all calls of one test. Fades, ducking and
 * gain up to one become volume ramps. Pan, higher gain and active effects are rendered into a
 * cached file that the composition reads instead. Offline rendering takes that way even for a
 * plain span and also records a segment.
 */
#include "support/FailureMessage.h"
#include "support/MediaFixtures.h"

#include "render/planner/VideoRenderWork.h"
#include "render/planner/VideoRenderer.h"

#include "audio/VideoPanProcessor.h"

#include "platform/media/AudioFile.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Voices = QList<std::pair<double, double>>;
using VideoRenderer::time;

// Sums such as 20 - 0.15 are not exact in binary, so times are compared with a small tolerance.
bool containsNear(const QList<double>& times, double value)
{
    return std::any_of(times.cbegin(), times.cend(), [&](double t) { return std::abs(t - value) < 1e-9; });
}

TEST(VideoEnvelopeTimesTest, FadeInIsSampledEveryStep)
{
    const QList<double> times = VideoRenderer::envelopeTimes(5, 10, 2, 0, {});
    // Steps of 10 ms from 5 to 6.99 make 200 times; the end of the fade at 7 and the end of the
    // span at 15 make 202.
    ASSERT_EQ(times.size(), 202);
    EXPECT_EQ(times.first(), 5);
    EXPECT_DOUBLE_EQ(times[1], 5.01);
    EXPECT_DOUBLE_EQ(times[199], 6.99);
    EXPECT_EQ(times[200], 7);
    EXPECT_EQ(times[201], 15);
    EXPECT_TRUE(std::is_sorted(times.cbegin(), times.cend()));
    // Finding no equal neighbours proves that no time occurs twice, but only because the list is
    // sorted. A repeated time would give a ramp of no length.
    EXPECT_EQ(std::adjacent_find(times.cbegin(), times.cend()), times.cend());
}

TEST(VideoEnvelopeTimesTest, SpansAndVoices)
{
    EXPECT_EQ(VideoRenderer::envelopeTimes(3, 4, 0, 0, {}), (QList<double>{3, 7}));

    // The voice is framed by a ramp of 0.15 s down before it and one of 0.25 s up after it, which
    // at 10 ms make about 40 steps.
    const QList<double> music = VideoRenderer::envelopeTimes(0, 60, 0, 0, {{20, 30}});
    for (const double t : {0.0, 19.85, 20.0, 30.0, 30.25, 60.0})
        EXPECT_TRUE(containsNear(music, t)) << t;
    // Steps of 10 ms inside the two duck ramps only.
    for (const double t : music)
        EXPECT_TRUE(t == 0 || t == 60 || (t >= 19.85 - 1e-9 && t <= 20) || (t >= 30 && t <= 30.25)) << t;
    EXPECT_GT(music.size(), 40);

    // A long span samples its fade at a ten-thousandth of its length.
    const QList<double> hour = VideoRenderer::envelopeTimes(0, 3600, 0, 36, {});
    EXPECT_EQ(hour.size(), 2 + 100);
    EXPECT_EQ(hour[1], 3564);
    EXPECT_NEAR(hour[2], 3564.36, 1e-9);

    // Voice ramps reaching outside the span are clamped to it.
    const QList<double> clamped = VideoRenderer::envelopeTimes(10, 5, 0, 0, {{8, 10.1}});
    EXPECT_EQ(clamped.first(), 10);
    EXPECT_EQ(clamped.last(), 15);
    EXPECT_TRUE(containsNear(clamped, 10.1));
    EXPECT_TRUE(containsNear(clamped, 10.35));
}

class VideoAudioPlacementTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    std::shared_ptr<MediaComposition> composition = MediaComposition::create();
    QList<MediaAudioMixInputParameters> parameters;
    QList<VideoAudioRenderSegment> segments;

    // 48 kHz stereo at a constant level.
    QUrl constantFile(const QString& name, double seconds, float level = 0.2f)
    {
        const QString path = folder.filePath(name);
        MediaFixtures::writeAudioFile(path, AudioFileType::wav, 48000, 2,
                                      MediaFixtures::constant(qint64(seconds * 48000), {level, level}));
        return QUrl::fromLocalFile(path);
    }

    void add(const QUrl& url, double sourceStart, double length, double position, double gain, double pan = 0,
             double fadeIn = 0, double fadeOut = 0, const Voices& voices = {},
             const QList<VideoAudioEffects>& effects = {}, bool renderOffline = false)
    {
        VideoRenderer::addAudio(url, sourceStart, length, position, gain, pan, fadeIn, fadeOut, voices, effects,
                                *composition, parameters, segments, renderOffline, folder.path());
    }

    // Takes the last track and its last segment as the result of the latest add, so a test can
    // call add several times.
    const MediaCompositionSegment& placed() const
    {
        return composition->tracks(MediaTrackKind::audio).last()->segments().last();
    }

    QString cacheFolder() const { return QDir(folder.filePath("Audio-cache")).filePath(VideoPanProcessor::cacheFolderName); }

    // Takes a time on the timeline, not in the file, and reads the parameters of the latest add.
    float volume(double seconds) const { return parameters.last().volume(time(seconds)); }

    static float firstSample(const QString& path, double seconds)
    {
        AudioFileReader reader(path);
        // The position counts frames, so 1 s at 48 kHz is frame 48000. One stereo frame is read
        // and its left sample returned.
        reader.seek(qint64(seconds * reader.sampleRate()));
        float frame[2] = {};
        reader.readInterleaved(frame, 1);
        return frame[0];
    }
};

TEST_F(VideoAudioPlacementTest, NothingForAnEmptySpan)
{
    for (const double length : {0.0, -1.0})
        add(QUrl::fromLocalFile(folder.filePath("absent.wav")), 0, length, 1, 1, 0.5, 0, 0, {}, {}, true);
    EXPECT_TRUE(composition->tracks().isEmpty());
    EXPECT_TRUE(parameters.isEmpty());
    EXPECT_TRUE(segments.isEmpty());
}

TEST_F(VideoAudioPlacementTest, PlainSpanIsReadFromTheGivenFile)
{
    const QUrl url = constantFile("plain.wav", 4);
    add(url, 1, 2, 5, 0.8);
    ASSERT_EQ(composition->tracks(MediaTrackKind::audio).size(), 1);
    ASSERT_EQ(parameters.size(), 1);
    EXPECT_EQ(parameters[0].trackID(), composition->tracks(MediaTrackKind::audio)[0]->trackID());
    EXPECT_TRUE(segments.isEmpty());
    EXPECT_EQ(placed().path, url.toLocalFile());
    EXPECT_EQ(placed().source, (MediaTimeRange{time(1), time(2)}));
    EXPECT_EQ(placed().target, (MediaTimeRange{time(5), time(2)}));
    // Without fades or voices the curve has only the two ends of the span, and a single flat ramp
    // joins them.
    ASSERT_EQ(parameters[0].volumeRamps().size(), 1);
    EXPECT_EQ(parameters[0].volumeRamps()[0],
              (MediaAudioMixInputParameters::VolumeRamp{0.8f, 0.8f, {time(5), time(2)}}));
}

TEST_F(VideoAudioPlacementTest, GainAboveOneIsRenderedIntoTheFile)
{
    const QUrl url = constantFile("loud.wav", 4, 0.2f);
    add(url, 1, 2, 5, 2.5, 0, 0, 0, {}, {}, true);
    const QString processed = placed().path;
    EXPECT_TRUE(processed.startsWith(cacheFolder())) << processed.toStdString();
    // The processed file holds just the requested span, so reading starts at 0 and no longer at 1.
    EXPECT_EQ(placed().source.start, time(0));
    // The file carries the whole gain, 0.2 × 2.5 = 0.5, and the mix volume is left at one.
    // Otherwise the boost would count twice.
    EXPECT_NEAR(firstSample(processed, 1), 0.5f, 1e-4);
    EXPECT_EQ(volume(6), 1.0f);
    ASSERT_EQ(segments.size(), 1);
    EXPECT_EQ(segments[0], (VideoAudioRenderSegment{QUrl::fromLocalFile(processed), 0, 2, 5, 1, 0, 0, {}}));
}

TEST_F(VideoAudioPlacementTest, BalanceIsRenderedAndGainBelowOneStaysInTheRamps)
{
    const QUrl url = constantFile("pan.wav", 4);
    add(url, 0.5, 2, 0, 0.4, 0.3);
    // The same request prepares the same file, so comparing paths pins down what was passed on: a
    // pan of 0.3 with a gain of 1, while 0.4 stays in the ramps.
    EXPECT_EQ(QUrl::fromLocalFile(placed().path),
              VideoPanProcessor::prepare(url, 0.5, 2, 0.3, folder.filePath("Audio-cache"), 1, {}));
    EXPECT_EQ(volume(1), 0.4f);
    EXPECT_TRUE(segments.isEmpty());
}

TEST_F(VideoAudioPlacementTest, OfflineRenderingAlwaysProcesses)
{
    const QUrl url = constantFile("offline.wav", 4, 0.2f);
    add(url, 1, 2, 3, 1, 0, 0.5, 0.5, {{3.5, 4}}, {}, true);
    ASSERT_EQ(segments.size(), 1);
    const VideoAudioRenderSegment& segment = segments[0];
    EXPECT_TRUE(segment.url.toLocalFile().startsWith(cacheFolder()));
    EXPECT_EQ(segment, (VideoAudioRenderSegment{segment.url, 0, 2, 3, 1, 0.5, 0.5, {{3.5, 4}}}));
    // Fades and voices go into the segment, not the file. Half a second in is 3.5 on the timeline,
    // where ducking would leave 0.2 × 0.28 = 0.056, yet the sample is still 0.2.
    EXPECT_NEAR(firstSample(segment.url.toLocalFile(), 0.5), 0.2f, 1e-4);
}

TEST_F(VideoAudioPlacementTest, ActiveStageProcessesTheSpan)
{
    VideoAudioEffects idle;
    VideoAudioEffects filter;
    filter.highPassHz = 100;
    const QUrl url = constantFile("stage.wav", 4);
    add(url, 0, 1, 0, 1, 0, 0, 0, {}, {idle});
    EXPECT_EQ(placed().path, url.toLocalFile());
    // An idle stage alone keeps the given file, but one active stage in the list is enough to have
    // the span processed.
    add(url, 0, 1, 0, 1, 0, 0, 0, {}, {idle, filter});
    EXPECT_TRUE(placed().path.startsWith(cacheFolder()));
}

TEST_F(VideoAudioPlacementTest, RampsFollowFadesAndDucking)
{
    const QUrl url = constantFile("music.wav", 61);
    // The fade-in runs from 5 to 7, so at 6 half of the gain is reached: 0.5 × 1 / 2 = 0.25.
    add(url, 0, 10, 5, 0.5, 0, 2);
    EXPECT_EQ(volume(5), 0.0f);
    EXPECT_NEAR(volume(6), 0.25f, 1e-4);
    EXPECT_EQ(volume(7), 0.5f);
    EXPECT_EQ(volume(14.9), 0.5f);

    // A fade longer than the span ends at gain × length / fadeIn.
    add(url, 0, 2, 0, 1, 0, 4);
    // Here 1 × 2 / 4 = 0.5, read just before the span ends at 2.
    EXPECT_NEAR(volume(1.99999), 0.5f, 1e-3);

    add(url, 0, 60, 0, 1, 0, 0, 0, {{20, 30}});
    EXPECT_EQ(volume(19.85), 1.0f);
    // Halfway down the ramp from 1 to 0.28, which gives 1 - 0.72 / 2 = 0.64.
    EXPECT_NEAR(volume(19.925), 0.64f, 1e-3);
    EXPECT_NEAR(volume(20), 0.28f, 1e-6);
    EXPECT_NEAR(volume(29.99), 0.28f, 1e-6);
    EXPECT_NEAR(volume(30.25), 1.0f, 1e-6);
    EXPECT_EQ(volume(45), 1.0f);

    // Overlapping voices never duck below 0.28.
    add(url, 0, 60, 0, 1, 0, 0, 0, {{10, 20}, {15, 25}});
    // Both voices sound from 15 to 20, where multiplying their ducking would give 0.28 × 0.28,
    // about 0.08.
    for (double t = 10; t <= 25; t += 0.5)
        EXPECT_NEAR(volume(t), 0.28f, 1e-6) << t;

    // A voice that began before the span: ducked from the span's start.
    add(url, 0, 10, 40, 1, 0, 0, 0, {{38, 42}});
    EXPECT_NEAR(volume(40), 0.28f, 1e-6);
    EXPECT_NEAR(volume(42.25), 1.0f, 1e-6);
}

TEST_F(VideoAudioPlacementTest, FileWithoutSoundFails)
{
    const QString movie = folder.filePath("silent.mp4");
    MediaFixtures::writeMovie(movie, {}, 10);
    EXPECT_EQ(failureMessage([&] { add(QUrl::fromLocalFile(movie), 0, 0.2, 0, 1); }),
              "Could not add audio to the timeline.");
    // The failure leaves no mix parameters behind for a sound that was not placed.
    EXPECT_TRUE(parameters.isEmpty());
}

} // namespace
