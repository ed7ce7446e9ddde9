/*
 * Tests the audio level meters from the sample peaks up to the notice shown while they load. An
 * envelope stores one stereo peak per 0.05 s. VideoMeterEnvelope::read fills it from the audio
 * tracks of a composition, VideoMeterAnalysis::read does so for the master and for each timeline
 * track in the lanes, and VideoMixerMeters::load publishes the result through signals. The fixture
 * writes small WAV files and lays them on tracks, so the expected peaks are known sample values
 * times the volumes.
 */
#include "support/MediaFixtures.h"

#include "render/meters/VideoMixerMeters.h"

#include "base/Cancellation.h"
#include "model/VideoEditorError.h"
#include "platform/media/MediaComposition.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <cmath>
#include <limits>

namespace {

// The tests are inside this unnamed namespace, where the name nan finds this constant first. From
// outside, it could clash with the C library function nan that <cmath> may declare globally.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
const QString durationMessage = QStringLiteral("Audio meters support timelines shorter than 24 hours.");

MediaTime sec(double seconds)
{
    return MediaTime::fromSeconds(seconds);
}

// A 10-second envelope whose bin k holds (k / 1000, (200 - k) / 1000).
VideoMeterEnvelope rampEnvelope()
{
    VideoMeterEnvelope envelope;
    // 10 s at 0.05 s a bin is 200 bins, and one more closes the end. Left rises while right falls,
    // so the maximum over a window takes left from its last bin and right from its first. A window
    // that is wrong at either end therefore gives a wrong peak.
    for (int k = 0; k < 201; ++k)
        envelope.peaks.append({float(k) / 1000, float(200 - k) / 1000});
    return envelope;
}

class VideoMixerMetersTest : public ::testing::Test {
protected:
    QTemporaryDir folder;

    // A 48 kHz stereo WAV file of the given interleaved samples.
    QString wav(const QString& name, const std::vector<float>& samples)
    {
        const QString path = folder.filePath(name);
        MediaFixtures::writeAudioFile(path, AudioFileType::wav, 48000, 2, samples);
        return path;
    }

    // One audio track per file, each from timeline 0, in order.
    static std::shared_ptr<MediaComposition> composition(const QList<std::pair<QString, double>>& files)
    {
        auto result = MediaComposition::create();
        // The range is a start and a duration. Tracks are added in the order of the list, so the
        // n-th track ID belongs to the n-th file, which the lanes below rely on.
        for (const auto& [path, seconds] : files)
            result->addTrack(MediaTrackKind::audio)->insertTimeRange({sec(0), sec(seconds)}, path, 0, sec(0));
        return result;
    }
};

TEST_F(VideoMixerMetersTest, PeaksCompareScaleAndTakeTheLouderChannel)
{
    const VideoStereoPeak peak{0.2f, 0.7f};
    EXPECT_FLOAT_EQ(peak.maximum(), 0.7f);
    EXPECT_EQ(peak.scaled(0.5), (VideoStereoPeak{0.1f, 0.35f}));
    EXPECT_EQ(VideoStereoPeak{}, (VideoStereoPeak{0, 0}));
}

TEST_F(VideoMixerMetersTest, AnEnvelopeHasABinPerTwentiethOfASecondAndOneMore)
{
    const MediaComposition empty;
    // The count is the duration over 0.05, rounded up, plus one: 1.26 s gives 25.2, so 26 + 1 =
    // 27. Even 0.01 s gets two bins. The last row is just under the 24 hour limit.
    const struct {
        double duration;
        qsizetype bins;
    } cases[] = {{10, 201}, {0.01, 2}, {0.05, 2}, {1.26, 27}, {86399.99, 1728001}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        // No track: no reader is made, the bins stay silent.
        const VideoMeterEnvelope envelope = VideoMeterEnvelope::read(empty, {}, {}, c.duration);
        ASSERT_EQ(envelope.peaks.size(), c.bins);
        EXPECT_EQ(envelope.peaks.first(), VideoStereoPeak{});
        EXPECT_EQ(envelope.peaks.last(), VideoStereoPeak{});
    }
    // The limit itself, 86400, is refused, as are zero and values that are not finite. They share
    // one message.
    for (const double duration : {0.0, -1.0, 86400.0, 90000.0, inf, nan}) {
        SCOPED_TRACE(duration);
        try {
            VideoMeterEnvelope::read(empty, {}, {}, duration);
            ADD_FAILURE() << "no error";
        } catch (const VideoEditorError& error) {
            EXPECT_EQ(error.message(), durationMessage);
        }
    }
}

TEST_F(VideoMixerMetersTest, PeakReadsTheBinUnderTheTimeAndTheHeldOnesBeforeIt)
{
    const VideoMeterEnvelope envelope = rampEnvelope();
    // Works out the expected peak from the bins themselves, taking the maximum for each channel on
    // its own. Both ends are included. The values are copied without arithmetic, so exact
    // comparison works.
    const auto bins = [&](int first, int last) {
        VideoStereoPeak result;
        for (int k = first; k <= last; ++k) {
            result.left = std::max(result.left, envelope.peaks[k].left);
            result.right = std::max(result.right, envelope.peaks[k].right);
        }
        return result;
    };
    // The bin is the time over 0.05, rounded down: 0.52 gives 10. A hold reaches back by whole
    // bins: 0.26 s is 5.2 bins, so five are added and the window is 95 to 100. A negative hold
    // counts as none and an infinite one goes back to bin 0. Times before 0, past the last bin or
    // not finite read as silence.
    const struct {
        double time;
        double hold;
        VideoStereoPeak expected;
    } cases[] = {
        {0.52, 0, envelope.peaks[10]},
        {0.52, 1, bins(0, 10)}, // the first bin clamps at 0
        {5.0, 1, bins(80, 100)},
        {5.0, 0.26, bins(95, 100)},
        {10.0, 0, envelope.peaks[200]},
        {10.04, 0, envelope.peaks[200]},
        {10.05, 0, {}}, // past the last bin
        {-0.01, 0, {}},
        {inf, 0, {}},
        {nan, 0, {}},
        {2.0, -1, envelope.peaks[40]},
        {2.0, inf, bins(0, 40)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.time << " holding " << c.hold);
        EXPECT_EQ(envelope.peak(c.time, c.hold), c.expected);
    }
}

TEST_F(VideoMixerMetersTest, ReadingKeepsTheLargestFiniteMagnitudePerChannelAndBin)
{
    // 0 to 0.5 s: left -0.8, right 0.25; 0.5 to 0.75 s: non-finite samples only; then 0.1 on both.
    std::vector<float> samples;
    // A bin is 2,400 frames, so the changes at 24,000 and 36,000 fall exactly on bins 10 and 15
    // and no bin mixes two levels. Left and right have opposite signs in places to show that the
    // magnitude counts.
    for (int i = 0; i < 48000; ++i) {
        if (i < 24000) {
            samples.insert(samples.end(), {-0.8f, 0.25f});
        } else if (i < 36000) {
            samples.insert(samples.end(), {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()});
        } else {
            samples.insert(samples.end(), {0.1f, -0.1f});
        }
    }
    // The file plays from 0 to 1 s on a 2-second track: after it, silence.
    const auto asset = composition({{wav("levels.wav", samples), 1}});
    // The empty range starts at 1 s and lasts 1 s. It carries the track past the 1.5 s that are
    // read, so bins 20 to 30 cover a part of the track that has no sound.
    asset->tracks(MediaTrackKind::audio).first()->insertEmptyTimeRange({sec(1), sec(1)});
    const VideoMeterEnvelope envelope = VideoMeterEnvelope::read(*asset, asset->trackIDs(MediaTrackKind::audio), {}, 1.5);
    ASSERT_EQ(envelope.peaks.size(), 31);
    for (int k = 0; k < 31; ++k) {
        SCOPED_TRACE(k);
        const VideoStereoPeak expected = k < 10 ? VideoStereoPeak{0.8f, 0.25f}
                                         : k < 15 ? VideoStereoPeak{}
                                         : k < 20 ? VideoStereoPeak{0.1f, 0.1f}
                                                  : VideoStereoPeak{};
        EXPECT_NEAR(envelope.peaks[k].left, expected.left, 1e-6);
        EXPECT_NEAR(envelope.peaks[k].right, expected.right, 1e-6);
    }

    // The mix's volumes apply.
    MediaAudioMixInputParameters half(asset->trackIDs(MediaTrackKind::audio).first());
    half.setVolume(0.5f, sec(0));
    const VideoMeterEnvelope quieter = VideoMeterEnvelope::read(*asset, asset->trackIDs(MediaTrackKind::audio), {{half}}, 1.5);
    EXPECT_NEAR(quieter.peaks[3].left, 0.4, 1e-6);
    EXPECT_NEAR(quieter.peaks[3].right, 0.125, 1e-6);
}

TEST_F(VideoMixerMetersTest, ReadingFailsWithItsSentencesAndStops)
{
    const QString path = wav("tone.wav", MediaFixtures::constant(48000, {0.5f, 0.5f}));
    const auto asset = composition({{path, 1}});
    // A track list that names no audio track cannot be mixed.
    auto withVideo = MediaComposition::create();
    // This differs from an empty track list, which gives silent bins: here an ID is named, but its
    // track holds no audio, and the read must fail.
    MediaCompositionTrack* video = withVideo->addTrack(MediaTrackKind::video);
    try {
        VideoMeterEnvelope::read(*withVideo, {video->trackID()}, {}, 1);
        ADD_FAILURE() << "no error";
    } catch (const VideoEditorError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Audio levels are unavailable for this mix."));
    }

    // The stop is requested before the read begins, so the outcome does not depend on timing.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(VideoMeterEnvelope::read(*asset, asset->trackIDs(MediaTrackKind::audio), {}, 1, stop.get_token()),
                 CancellationError);
}

TEST_F(VideoMixerMetersTest, AnAnalysisMetersTheMasterAndEachTimelineTrackOfTheChannels)
{
    const QString loud = wav("loud.wav", MediaFixtures::constant(48000, {0.6f, 0.6f}));
    const QString soft = wav("soft.wav", MediaFixtures::constant(48000, {0.2f, 0.1f}));
    const QString late = wav("late.wav", MediaFixtures::constant(24000, {0.3f, 0.3f}));
    const auto master = composition({{loud, 1}});
    const auto channels = composition({{soft, 1}, {late, 0.5}, {loud, 1}});
    const QList<qint32> ids = channels->trackIDs(MediaTrackKind::audio);
    const QUuid dialogue = QUuid::createUuid(), music = QUuid::createUuid(), silent = QUuid::createUuid();
    // Tracks 1 and 2 belong to the dialogue, track 3 to the music; the silent timeline track's lane
    // names a track that does not exist.
    VideoAudioLanes lanes;
    // Lanes map a composition track to the timeline track it belongs to. Several may share one
    // timeline track, and their sound is then summed into one envelope.
    lanes.insert(ids[0], {dialogue, VideoTrackKind::video});
    lanes.insert(ids[1], {dialogue, VideoTrackKind::audio});
    lanes.insert(ids[2], {music, VideoTrackKind::audio});
    lanes.insert(9999, {silent, VideoTrackKind::audio});
    MediaAudioMixInputParameters musicVolume(ids[2]);
    musicVolume.setVolume(0.5f, sec(0));
    MediaAudioMixInputParameters stray(4242); // on no lane: mixed nowhere
    stray.setVolume(0, sec(0));

    // The volumes of the channels are one flat list for all tracks. An entry takes effect where
    // its track ID is on a lane, so musicVolume reaches only the music.
    const VideoMeterSource source(master, std::make_shared<const MediaAudioMix>(), channels, {musicVolume, stray}, lanes, 1);
    const VideoMeterAnalysis analysis = VideoMeterAnalysis::read(source);
    ASSERT_EQ(analysis.master.peaks.size(), 21);
    EXPECT_NEAR(analysis.master.peaks[5].left, 0.6, 1e-6);
    ASSERT_EQ(analysis.channels.keys().size(), 3);
    const VideoMeterEnvelope& speech = analysis.channels.value(dialogue);
    // The dialogue sums its two tracks while both play, then the soft one alone.
    EXPECT_NEAR(speech.peaks[2].left, 0.5, 1e-6);
    EXPECT_NEAR(speech.peaks[2].right, 0.4, 1e-6);
    EXPECT_NEAR(speech.peaks[15].left, 0.2, 1e-6);
    // The loud file's 0.6 at half volume.
    EXPECT_NEAR(analysis.channels.value(music).peaks[15].left, 0.3, 1e-6);
    // A lane whose track does not exist still gets an entry with the full number of silent bins,
    // so a lookup by timeline track finds an envelope of the same length as the master.
    const VideoMeterEnvelope& nothing = analysis.channels.value(silent);
    ASSERT_EQ(nothing.peaks.size(), 21);
    EXPECT_EQ(nothing.peak(0.5, 1), VideoStereoPeak{});

    // Without a channel composition, the master alone.
    const VideoMeterSource masterOnly(master, nullptr, nullptr, {}, lanes, 1);
    const VideoMeterAnalysis alone = VideoMeterAnalysis::read(masterOnly);
    EXPECT_EQ(alone.master, analysis.master);
    EXPECT_TRUE(alone.channels.isEmpty());
}

TEST_F(VideoMixerMetersTest, LoadingShowsItsStateInTheNotice)
{
    const QString tone = wav("tone.wav", MediaFixtures::constant(48000, {0.5f, 0.25f}));
    const VideoMeterSource source(composition({{tone, 1}}), nullptr, nullptr, {}, {}, 1);
    VideoMixerMeters meters;
    EXPECT_FALSE(meters.analysis());
    EXPECT_FALSE(meters.notice());
    // Connected before the first load, so the count of 1 below also shows that loading nothing,
    // with no analysis present, sends no change signal.
    int analysisChanges = 0;
    QObject::connect(&meters, &VideoMixerMeters::analysisChanged, [&] { ++analysisChanges; });

    QCoro::waitFor(meters.load(std::nullopt));
    EXPECT_EQ(meters.notice(), QStringLiteral("Prepare playback to show levels"));
    EXPECT_FALSE(meters.analysis());

    // Connected after the first load has left its notice. The three entries are therefore that
    // notice being cleared, the preparing text and its removal on success.
    QStringList notices;
    QObject::connect(&meters, &VideoMixerMeters::noticeChanged, [&] { notices.append(meters.notice().value_or("none")); });
    QCoro::waitFor(meters.load(source));
    EXPECT_EQ(notices, (QStringList{"none", QStringLiteral("Preparing audio meters\u2026"), "none"}));
    ASSERT_TRUE(meters.analysis());
    EXPECT_EQ(*meters.analysis(), VideoMeterAnalysis::read(source));
    EXPECT_EQ(analysisChanges, 1);

    // A failure clears the last analysis and names the error.
    VideoMeterSource endless = source;
    endless.duration = 86400;
    QCoro::waitFor(meters.load(endless));
    EXPECT_FALSE(meters.analysis());
    EXPECT_EQ(meters.notice(), QStringLiteral("Levels unavailable: ") + durationMessage);

    // A caller that stopped gets nothing published: the notice stays until the next load.
    std::stop_source stop;
    stop.request_stop();
    QCoro::waitFor(meters.load(source, stop.get_token()));
    EXPECT_FALSE(meters.analysis());
    EXPECT_EQ(meters.notice(), QStringLiteral("Preparing audio meters\u2026"));
}

} // namespace
