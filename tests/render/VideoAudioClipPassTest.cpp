/*
 * Drives the audio side of the render planner from a design to its composition. Each test changes
 * the design, then run() creates the work and passes it through the clip, audio clip and bus
 * steps. The assertions read what the work holds afterwards: tracks and their segments, mix
 * parameters, segments recorded for export, and the lanes that tie a composition track to a
 * timeline track. The sound files are real movies in a temporary folder, since trims are checked
 * against the media itself. Previews and full quality runs keep different records, so several
 * tests plan the same design both ways.
 */
#include "support/FailureMessage.h"
#include "support/MediaFixtures.h"

#include "PlannerTestSupport.h"

#include "render/planner/VideoRenderWork.h"
#include "render/planner/VideoRenderer.h"

#include "audio/AudioPluginHost.h"
#include "pluginrecords/AudioPluginSlot.h"

#include "model/VideoDestination.h"

#include "platform/plugins/Lv2ComponentCodes.h"
#include "platform/plugins/Lv2World.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using VideoRenderer::time;

// Stands for a run without an error and has to equal the text failureMessage gives in that case.
const QString none = QStringLiteral("<no failure>");

class VideoAudioClipPassTest : public PlannerTest {
protected:

    // A movie of one stereo track of `seconds` starting at `start`, and no video.
    QString sound(const QString& name, double seconds, double start = 0)
    {
        const QString path = root + "/" + name;
        // At 48000 frames a second, 4 s are 192000 frames. A later `start` moves the whole tone,
        // so 5 s starting at 3 sound from 3 to 8.
        MediaFixtures::writeMovie(
            path, {MediaFixtures::pcmTrack(2, MediaFixtures::tone(qint64(seconds * 48000), 2), start)});
        return path;
    }

    // The reference points into the design's list and holds only until the next clip is appended,
    // so the tests change the clip in the same statement.
    VideoAudioClip& add(const QString& path, VideoAudioRole role, double inPoint, double outPoint, double position)
    {
        return addAudioClip(path, role, inPoint, outPoint, position);
    }

    // Goes through the index to reach the entry in the design's own list, so that a change made by
    // a test is seen by the next run().
    VideoTimelineTrack& audioTrack()
    {
        return design.tracks[design.tracks.indexOf(design.track(VideoTimelineTrack::primaryAudioID,
                                                                VideoTrackKind::audio))];
    }

    // The buses come last because they combine what the clip steps have gathered. `fullQuality`
    // selects an export, its default a preview.
    VideoRenderWork run(bool fullQuality = false)
    {
        VideoRenderWork work = VideoRenderWork::begin(design, profile, root, fullQuality, false);
        VideoRenderer::addClips(work);
        VideoRenderer::addAudioClips(work);
        VideoRenderer::addBuses(work);
        return work;
    }

    // The work is dropped and only the message is kept, but files written to the render folder
    // stay.
    QString failure(bool fullQuality = false)
    {
        return failureMessage([&] { run(fullQuality); });
    }

    static QList<const MediaCompositionTrack*> audioTracks(const VideoRenderWork& work)
    {
        return std::as_const(*work.composition).tracks(MediaTrackKind::audio);
    }

    // Neither the index nor an empty track is checked, so the track has to exist and hold a
    // segment.
    static const MediaCompositionSegment& placed(const VideoRenderWork& work, qsizetype index)
    {
        return audioTracks(work)[index]->segments().last();
    }

    // The files anywhere inside the folder.
    static int files(const QString& folder)
    {
        int count = 0;
        // The iterator starts before the first entry, so n files are counted in n rounds, and a
        // folder that does not exist gives 0.
        for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
            ++count;
        return count;
    }
};

TEST_F(VideoAudioClipPassTest, AudioClipChecksAndTheirMessages)
{
    const QString path = sound("music.mov", 4);
    const QString check = QStringLiteral("Check the trim, position and volume for music.mov.");
    const QString trim = QStringLiteral("Trim points are outside music.mov.");
    struct Case {
        const char* name;
        std::function<void(VideoAudioClip&)> change;
        QString expected;
        int placed;
    };
    // Each row changes a valid clip of 0 to 4 s at position 0. The out point may pass the end of
    // the media slightly: 4.04 is accepted, 4.06 is not. An in point at or past the end leaves
    // nothing to play, which is an error for music and voice-over, while source audio is skipped
    // silently.
    const QList<Case> cases{
        {"plain", [](VideoAudioClip&) {}, none, 1},
        {"speed 0.09", [](VideoAudioClip& c) { c.speed = 0.09; }, "Choose a speed from 10% to 800%.", 0},
        {"in equals out", [](VideoAudioClip& c) { c.inPoint = 4; }, check, 0},
        {"negative position", [](VideoAudioClip& c) { c.position = -1; }, check, 0},
        {"gain 3.1", [](VideoAudioClip& c) { c.gain = 3.1; }, check, 0},
        {"negative fade", [](VideoAudioClip& c) { c.fadeOut = -0.1; }, check, 0},
        {"out 0.04 s past the end", [](VideoAudioClip& c) { c.outPoint = 4.04; }, none, 1},
        {"out 0.06 s past the end", [](VideoAudioClip& c) { c.outPoint = 4.06; }, trim, 0},
        {"in at the end within the tolerance", [](VideoAudioClip& c) { c.inPoint = 4; c.outPoint = 4.04; }, trim, 0},
        {"voice-over in past the end",
         [](VideoAudioClip& c) { c.role = VideoAudioRole::voiceover; c.inPoint = 4.01; c.outPoint = 4.04; }, trim, 0},
        {"source in past the end is skipped",
         [](VideoAudioClip& c) { c.role = VideoAudioRole::source; c.inPoint = 4.01; c.outPoint = 4.04; }, none, 0},
        {"no channel chosen", [](VideoAudioClip& c) { c.sourceChannels = QList<EmbeddedAudioChannel>{}; }, none, 0},
    };
    for (const Case& c : cases) {
        // Without this a clip refused in one case would still be in the design and fail the next.
        design.audio.clear();
        c.change(add(path, VideoAudioRole::music, 0, 4, 0));
        EXPECT_EQ(failure(), c.expected) << c.name;
        if (c.expected == none) {
            // The design is planned a second time because failure() does not return the work.
            EXPECT_EQ(audioTracks(run()).size(), c.placed) << c.name;
        }
    }
}

TEST_F(VideoAudioClipPassTest, OutPointWithinTheToleranceIsCutToTheMediaEnd)
{
    add(sound("music.mov", 4), VideoAudioRole::music, 1, 4.04, 2);
    const VideoRenderWork work = run();
    ASSERT_EQ(audioTracks(work).size(), 1);
    // The length is probed, not assumed to be exactly 4 s. The clip starts at 1, so it reads end -
    // 1, about 3 s, and not the 3.04 s its trim asks for.
    const double end = MediaAsset::probe(root + "/music.mov").duration;
    EXPECT_EQ(placed(work, 0).source, (MediaTimeRange{time(1), time(end - 1)}));
}

TEST_F(VideoAudioClipPassTest, VoiceSpansDuckMusicOnly)
{
    const QString voice = sound("voice.mov", 8);
    const QString music = sound("music.mov", 20);
    // A copy of the primary track under its own id, with no gain, so a voice placed on it cannot
    // be heard.
    VideoTimelineTrack silentTrack = audioTrack();
    silentTrack.id = QUuid::createUuid();
    silentTrack.gain = 0;
    design.tracks.append(silentTrack);

    // Of the three voice-overs only this one is audible: 8 s at double speed last 4 s, so it fills
    // 10 to 14. The next has no gain and the third lies on the silent track, so neither adds a
    // span from 0 to 8.
    add(voice, VideoAudioRole::voiceover, 0, 8, 10).speed = 2;
    add(voice, VideoAudioRole::voiceover, 0, 8, 0).gain = 0;
    add(voice, VideoAudioRole::voiceover, 0, 8, 0).trackID = silentTrack.id;
    add(music, VideoAudioRole::music, 0, 20, 0);
    add(music, VideoAudioRole::source, 0, 20, 0);

    const QList<std::pair<double, double>> spans{{10, 14}};
    const VideoRenderWork work = run(true);
    EXPECT_EQ(work.voiceSpans, spans);
    // Segments follow the order in which the clips were added, the two without gain included, so
    // music is at 3 and source audio at 4.
    ASSERT_EQ(work.segments.size(), 5) << "every audible clip is pre-rendered in export";
    EXPECT_TRUE(work.segments[0].voices.isEmpty()) << "a voice-over is never ducked";
    EXPECT_EQ(work.segments[3].voices, spans) << "music";
    EXPECT_TRUE(work.segments[4].voices.isEmpty()) << "source audio";
    EXPECT_EQ(work.segments[0].position, 10);
    EXPECT_EQ(work.segments[0].duration, 4);

    design.duckMusic = false;
    EXPECT_TRUE(run(true).segments[3].voices.isEmpty());
}

TEST_F(VideoAudioClipPassTest, SourceClipStartsWhereTheFileHasAudio)
{
    // The file sounds from 3 to 8 and the clip asks for 2 to 6. The first second has no audio, so
    // the source becomes 3 to 6 and the target moves by the same second, from 10 to 11. Without
    // that shift picture and sound would drift apart.
    add(sound("camera.mov", 5, 3), VideoAudioRole::source, 2, 6, 10);
    const VideoRenderWork work = run();
    ASSERT_EQ(audioTracks(work).size(), 1);
    const MediaCompositionSegment& segment = placed(work, 0);
    EXPECT_EQ(segment.source, (MediaTimeRange{time(3), time(3)}));
    EXPECT_EQ(segment.target, (MediaTimeRange{time(11), time(3)}));
    EXPECT_TRUE(work.segments.isEmpty()) << "a preview records no segments";
}

TEST_F(VideoAudioClipPassTest, TrackGainAndPanApply)
{
    audioTrack().gain = 0.5;
    audioTrack().pan = -0.4;
    // Track and clip gain multiply to 0.5 × 1.5 = 0.75. That is below one and stays a volume in
    // the mix, while the pan is rendered into a file.
    add(sound("music.mov", 2), VideoAudioRole::music, 0, 2, 0).gain = 1.5;
    const VideoRenderWork work = run();
    ASSERT_EQ(work.parameters.size(), 1);
    EXPECT_FLOAT_EQ(work.parameters[0].volume(time(1)), 0.75f);
    EXPECT_TRUE(placed(work, 0).path.startsWith(root + "/Audio-cache/")) << "processed for the pan";
    EXPECT_EQ(work.lanes.value(work.parameters[0].trackID()),
              std::pair(VideoTimelineTrack::primaryAudioID, VideoTrackKind::audio));
}

TEST_F(VideoAudioClipPassTest, MutedTrackPlaysInPreviewsOnly)
{
    audioTrack().muted = true;
    add(sound("music.mov", 2), VideoAudioRole::music, 0, 2, 0);
    const VideoRenderWork preview = run();
    ASSERT_EQ(preview.parameters.size(), 1);
    EXPECT_EQ(preview.lanes.value(preview.parameters[0].trackID()).first, VideoTimelineTrack::primaryAudioID);
    ASSERT_TRUE(preview.channels);
    // The channel records hold the state before the buses. No bus is at work here, so they equal
    // the final ones.
    EXPECT_EQ(preview.channelLanes, preview.lanes);
    EXPECT_EQ(preview.channelParameters, preview.parameters);

    const VideoRenderWork exported = run(true);
    EXPECT_TRUE(audioTracks(exported).isEmpty());
    EXPECT_TRUE(exported.segments.isEmpty());
    EXPECT_FALSE(exported.channels) << "no snapshots in full quality";
}

TEST_F(VideoAudioClipPassTest, MasterBusReplacesEveryLane)
{
    design.masterAudioEffects.enabled = true;
    design.masterAudioEffects.highPassHz = 80;
    ASSERT_TRUE(design.masterAudioEffects.isActive());
    add(sound("music.mov", 2), VideoAudioRole::music, 0, 2, 0);
    add(sound("voice.mov", 1), VideoAudioRole::voiceover, 0, 1, 1);

    const VideoRenderWork preview = run();
    // The master bus leaves one track that belongs to no timeline track, hence no lanes. The
    // channel records below still hold both clips, each with its own lane.
    EXPECT_EQ(audioTracks(preview).size(), 1);
    EXPECT_TRUE(preview.lanes.isEmpty());
    EXPECT_TRUE(preview.segments.isEmpty()) << "the master bus is not recorded in a preview";
    ASSERT_TRUE(preview.channels);
    EXPECT_EQ(std::as_const(*preview.channels).tracks(MediaTrackKind::audio).size(), 2);
    EXPECT_EQ(preview.channelLanes.size(), 2);

    const VideoRenderWork exported = run(true);
    EXPECT_EQ(audioTracks(exported).size(), 1);
    ASSERT_EQ(exported.segments.size(), 1);
    // One segment as long as the whole project takes the place of one for each clip.
    EXPECT_EQ(exported.segments[0].duration, exported.duration);

    audioTrack().muted = true;
    const VideoRenderWork silent = run();
    // With the master effects active even a preview leaves out the muted track, unlike in the test
    // above without them.
    EXPECT_TRUE(audioTracks(silent).isEmpty()) << "no master bus without audible sound";
}

TEST_F(VideoAudioClipPassTest, ErrorInALaterClipKeepsEarlierPreRenders)
{
    VideoAudioEffects broken;
    broken.highPassHz = -5;
    // The message is taken from the validation itself, so the test does not depend on its wording.
    // The check after it makes sure the value is really refused.
    const QString expected = failureMessage([&] { broken.validated(); });
    ASSERT_NE(expected, none);
    const QString path = sound("music.mov", 2);
    add(path, VideoAudioRole::music, 0, 2, 0);
    add(path, VideoAudioRole::music, 0, 1, 1);
    add(path, VideoAudioRole::music, 0, 2, 0).audioEffects = broken;
    EXPECT_EQ(failure(true), expected);
    // The first two clips differ in length and so get a file each. Both were written before the
    // third clip failed, and the failure does not remove them.
    EXPECT_EQ(files(root + "/Audio-cache"), 2);
}

// Runs a real system plug-in through the worker program.
class VideoTrackBusPlugInTest : public VideoAudioClipPassTest {
protected:
    void SetUp() override
    {
        // The skip returns from here, so neither override is set and the test body does not run.
        if (!QDir(QStringLiteral("/usr/lib/lv2/matrix_st_ms-swh.lv2")).exists())
            GTEST_SKIP() << "swh-lv2 is not installed";
        Lv2World::setSearchPathOverride(QStringLiteral("/usr/lib/lv2"));
        AudioPluginHost::setWorkerExecutableOverride(QStringLiteral(VT_WORKER_PATH));
    }

    // The overrides belong to no fixture object and would otherwise last into later tests of the
    // same program.
    void TearDown() override
    {
        AudioPluginHost::setWorkerExecutableOverride(std::nullopt);
        Lv2World::setSearchPathOverride(std::nullopt);
    }
};

TEST_F(VideoTrackBusPlugInTest, TrackWithAPlugInGetsOneBusLane)
{
    // A slot names its plug-in by component codes, so these are derived from the LV2 URI first.
    const Lv2ComponentCodes codes = Lv2ComponentCodes::forUri(QStringLiteral("http://plugin.org.uk/swh-plugins/matrixStMS"));
    audioTrack().audioEffects.enabled = true;
    audioTrack().audioEffects.plugins = {AudioPluginSlot{QUuid::createUuid(), QStringLiteral("MS"),
                                                         AudioPluginSlot::effectComponentType, codes.subType,
                                                         codes.manufacturer, true, {}, std::nullopt}};
    const QString path = sound("music.mov", 2);
    add(path, VideoAudioRole::music, 0, 2, 0);
    add(path, VideoAudioRole::voiceover, 0, 1, 3);

    const VideoRenderWork work = run();
    // The clips are recorded for the track's bus instead of being placed one by one, because the
    // plug-in works on their sum.
    ASSERT_EQ(work.trackSegments.value(VideoTimelineTrack::primaryAudioID).size(), 2);
    EXPECT_EQ(work.trackSegments.value(VideoTimelineTrack::primaryAudioID)[1].position, 3);
    ASSERT_EQ(audioTracks(work).size(), 1) << "one bus for the track, none for its clips";
    // The bus runs from 0 to the end of the project, so the gap between the clips, from 2 to 3, is
    // part of it.
    EXPECT_EQ(placed(work, 0).target, (MediaTimeRange{time(0), time(work.duration)}));
    ASSERT_EQ(work.lanes.size(), 1);
    EXPECT_EQ(work.lanes.first(), std::pair(VideoTimelineTrack::primaryAudioID, VideoTrackKind::audio));
}

} // namespace
