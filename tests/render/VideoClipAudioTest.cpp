/*
 * Checks how VideoRenderer::addClipAudio places the sound of a video clip into a VideoRenderWork.
 * A test writes a movie, builds a clip and passes both through add(), then reads the composition,
 * parameters, lanes and segments that came out. Depending on speed, track plug-ins and camera
 * format, the sound is read from the movie itself or from a prepared file below the work
 * directory. All helpers share one work, so a test that needs a clean start replaces it and calls
 * SetUp() again.
 */
#include "support/MediaFixtures.h"
#include "support/REDTestSupport.h"

#include "render/planner/VideoRenderWork.h"
#include "render/planner/VideoRenderer.h"

#include "audio/VideoAudioRetime.h"

#include "red/NativeREDMedia.h"
#include "red/VTREDSource.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using VideoRenderer::time;

class VideoClipAudioTest : public ::testing::Test {
protected:
    // The SDK is started once for the suite, before a test opens an R3D clip.
    static void SetUpTestSuite() { VTREDSource::startSDK(REDTest::standinFolder()); }

    QTemporaryDir folder;
    // Initialised from folder, which therefore has to be declared first. The canonical path
    // resolves symbolic links, so the startsWith(root) checks compare like with like.
    QString root = QFileInfo(folder.path()).canonicalFilePath();
    VideoRenderWork work;

    // Also called by hand after work is replaced. The design's tracks are kept, and tests rely on
    // tracks[0] being there.
    void SetUp() override
    {
        work.directory = root;
        work.design.clips.clear();
        work.design.audio.clear();
    }

    // A movie with 30 video frames a second for `seconds` and a stereo track from `audioStart`
    // lasting `audioSeconds`.
    QUrl movie(const QString& name, double seconds, double audioStart, double audioSeconds)
    {
        const QString path = root + "/" + name;
        QList<MediaFixtures::AudioTrack> audio;
        // Without audio seconds the movie gets no audio track at all. Otherwise 3.5 seconds give
        // 168000 samples for each channel at 48000 a second.
        if (audioSeconds > 0)
            audio = {MediaFixtures::pcmTrack(2, MediaFixtures::tone(qint64(audioSeconds * 48000), 2), audioStart)};
        MediaFixtures::writeMovie(path, audio, int(seconds * 30));
        return QUrl::fromLocalFile(path);
    }

    VideoClip clip(const QUrl& url, double inPoint, double outPoint, double position, double speed = 1)
    {
        VideoClip result;
        result.id = QUuid::createUuid();
        result.source.path = url.toLocalFile();
        result.inPoint = inPoint;
        result.outPoint = outPoint;
        result.position = position;
        result.speed = speed;
        // The design gets a copy. Changes made later to the returned clip do not reach it, so
        // tests pass the changed clip to add() themselves.
        work.design.clips.append(result);
        return result;
    }

    void add(const VideoClip& clip, const QUrl& source, double mediaDuration,
             const std::shared_ptr<NativeREDSource>& red = nullptr)
    {
        // An out point past the media is cut to its end, so the range passed on stays inside
        // mediaDuration as long as the in point does.
        const double end = std::min(mediaDuration, clip.outPoint);
        VideoRenderer::addClipAudio(work, clip, work.design.track(clip.trackID, VideoTrackKind::video), source, red,
                                    {time(clip.inPoint), time(end - clip.inPoint)});
    }

    bool silent() const
    {
        // A clip may leave its sound in any of these containers, depending on the mode, so silence
        // means that all five are empty.
        return work.composition->tracks().isEmpty() && work.parameters.isEmpty() && work.segments.isEmpty() &&
               work.lanes.isEmpty() && work.trackSegments.isEmpty();
    }

    const MediaCompositionSegment& placed() const
    {
        // Reads the newest audio placement, so a second add() in a test is the one examined.
        // Something must have been placed, as last() needs a non-empty list.
        return work.composition->tracks(MediaTrackKind::audio).last()->segments().last();
    }
};

TEST_F(VideoClipAudioTest, ClipsWithoutTheirOwnSound)
{
    const QUrl url = movie("a.mov", 4, 0, 4);
    struct Case {
        const char* name;
        std::function<void(VideoClip&, VideoDesign&)> change;
        bool heard;
    };
    const QList<Case> cases{
        {"plain", [](VideoClip&, VideoDesign&) {}, true},
        {"frozen", [](VideoClip& c, VideoDesign&) { c.freezeDuration = 2; }, false},
        {"source audio off", [](VideoClip& c, VideoDesign&) { c.sourceAudioEnabled = false; }, false},
        {"detached companion",
         [](VideoClip& c, VideoDesign& d) {
             // The link runs both ways here: the clip names the companion and the companion names
             // the clip. That silences the clip's own sound.
             VideoAudioClip companion;
             companion.id = QUuid::createUuid();
             companion.companionVideoID = c.id;
             c.companionAudioID = companion.id;
             d.audio.append(companion);
         },
         false},
        {"companion linking elsewhere",
         [](VideoClip& c, VideoDesign& d) {
             // Only the clip points at this companion, which names another video. A one-sided link
             // leaves the clip audible.
             VideoAudioClip companion;
             companion.id = QUuid::createUuid();
             companion.companionVideoID = QUuid::createUuid();
             c.companionAudioID = companion.id;
             d.audio.append(companion);
         },
         true},
        {"trim outside the audio", [](VideoClip& c, VideoDesign&) { c.inPoint = 5; c.outPoint = 6; }, false},
    };
    for (const Case& c : cases) {
        // A fresh work for each case, or sound placed by an earlier case would make a silent one
        // look heard.
        work = VideoRenderWork{};
        SetUp();
        VideoClip item = clip(url, 0, 4, 0);
        c.change(item, work.design);
        // The trim case claims 8 seconds of media so that its range stays 5 to 6, past the 4
        // seconds of sound. With 4, the end would be cut to 4 and the length would be -1.
        add(item, url, c.name == std::string("trim outside the audio") ? 8 : 4);
        EXPECT_EQ(!silent(), c.heard) << c.name;
    }
}

TEST_F(VideoClipAudioTest, MuteAndSoloApplyOnlyWhenRenderingOffline)
{
    const QUrl url = movie("a.mov", 2, 0, 2);
    work.design.tracks[0].muted = true;
    const VideoClip item = clip(url, 0, 2, 0);
    add(item, url, 2);
    EXPECT_EQ(work.parameters.size(), 1) << "a preview plays muted tracks";
    work = VideoRenderWork{};
    SetUp();
    work.design.tracks[0].muted = true;
    work.renderOffline = true;
    add(clip(url, 0, 2, 0), url, 2);
    EXPECT_TRUE(silent());
}

TEST_F(VideoClipAudioTest, LateAudioStartsLaterOnTheTimeline)
{
    const QUrl url = movie("late.mov", 4, 0.5, 3.5);
    add(clip(url, 0, 4, 10), url, 4);
    EXPECT_EQ(placed().path, url.toLocalFile()) << "speed 1 reads the file itself";
    // The track begins 0.5 seconds into the movie, so sound starts at 10 + 0.5 and lasts the
    // remaining 3.5 seconds.
    EXPECT_EQ(placed().target, (MediaTimeRange{time(10.5), time(3.5)}));
    EXPECT_EQ(placed().source.start, time(0.5));

    add(clip(url, 0, 4, 10, 2), url, 4);
    // Speed 2 halves both the delay and the length: 10 + 0.5 / 2 = 10.25 and 3.5 / 2 = 1.75. The
    // source starts at 0 because a retimed file is read instead of the movie.
    EXPECT_EQ(placed().target, (MediaTimeRange{time(10.25), time(1.75)}));
    EXPECT_EQ(placed().source.start, time(0));
}

TEST_F(VideoClipAudioTest, SpeedTwoReadsTheRetimedFileFromItsStart)
{
    const QUrl url = movie("speed.mov", 6, 0, 6);
    add(clip(url, 1, 5, 10, 2), url, 6);
    const QString retimed = placed().path;
    EXPECT_TRUE(retimed.startsWith(root + "/" + VideoAudioRetime::cacheFolderName)) << retimed.toStdString();
    // The clip uses 5 - 1 = 4 seconds, which last 2 at speed 2. The in point is already applied in
    // the retimed file.
    EXPECT_EQ(placed().source, (MediaTimeRange{time(0), time(2)}));
    EXPECT_EQ(placed().target, (MediaTimeRange{time(10), time(2)}));
    // The same start, length and speed lead to the same file, so the path depends on the request.
    EXPECT_EQ(QUrl::fromLocalFile(retimed), VideoAudioRetime::prepare(url, 1, 4, 2, root));
}

TEST_F(VideoClipAudioTest, TrackLevelsAndLane)
{
    const QUrl url = movie("lane.mov", 2, 0, 2);
    work.design.sourceGain = 0.5;
    VideoTimelineTrack& own = work.design.tracks[0];
    own.id = QUuid::createUuid();
    own.gain = 1.5;
    VideoClip stray = clip(url, 0, 2, 0);
    stray.trackID = QUuid::createUuid(); // no such track: the primary video track
    add(stray, url, 2);
    ASSERT_EQ(work.parameters.size(), 1);
    // The stray clip gets the source gain alone; the 1.5 of tracks[0] belongs to another track ID
    // and must not leak in.
    EXPECT_EQ(work.parameters[0].volume(time(1)), 0.5f);
    EXPECT_EQ(work.lanes.value(work.parameters[0].trackID()),
              (std::pair{VideoTimelineTrack::primaryVideoID, VideoTrackKind::video}));
    EXPECT_TRUE(work.segments.isEmpty());

    // work is not reset, so the earlier entries stay and the new clip's parameters are the last
    // ones.
    work.renderOffline = true;
    VideoClip placedOnOwn = clip(url, 0, 2, 0);
    placedOnOwn.trackID = own.id;
    add(placedOnOwn, url, 2);
    ASSERT_EQ(work.segments.size(), 1);
    // Source gain times track gain: 0.5 * 1.5 = 0.75. The preview above filled no segments;
    // offline rendering does.
    EXPECT_EQ(work.segments[0].gain, 0.75);
    EXPECT_EQ(work.lanes.value(work.parameters.last().trackID()), (std::pair{own.id, VideoTrackKind::video}));
}

TEST_F(VideoClipAudioTest, TrackWithPlugInsGetsABusSegment)
{
    const QUrl url = movie("bus.mov", 3, 0, 3);
    work.design.sourceGain = 1.5;
    work.design.tracks[0].audioEffects.plugins = {AudioPluginSlot{}};
    work.renderOffline = true;
    add(clip(url, 0.5, 2.5, 4), url, 3);
    EXPECT_TRUE(work.composition->tracks().isEmpty());
    EXPECT_TRUE(work.parameters.isEmpty() && work.lanes.isEmpty() && work.segments.isEmpty());
    const QList<VideoAudioRenderSegment> bus = work.trackSegments.value(VideoTimelineTrack::primaryVideoID);
    ASSERT_EQ(bus.size(), 1);
    // The length is 2.5 - 0.5 = 2, the timeline position 4 and the gain 1.5. The URL is compared
    // with itself here, so its folder is checked on the next line.
    EXPECT_EQ(bus[0], (VideoAudioRenderSegment{bus[0].url, 0, 2, 4, 1.5, 0, 0, {}}));
    EXPECT_TRUE(bus[0].url.toLocalFile().startsWith(root + "/AudioCache/"));
}

TEST_F(VideoClipAudioTest, REDCameraAudio)
{
    // This movie has no audio track, so sound that is placed can only come from the R3D clip.
    const QUrl carrier = movie("carrier.mov", 2, 0, 0);
    const QUrl withAudio = QUrl::fromLocalFile(REDTest::writeClip(root, "A001_C001_0101AB_001.R3D", {}));
    const auto red = NativeREDMedia::open(withAudio);
    add(clip(withAudio, 0, 1, 3), carrier, red->duration(), red);
    EXPECT_TRUE(placed().path.startsWith(root + "/RED-native-audio/")) << placed().path.toStdString();
    EXPECT_EQ(placed().target, (MediaTimeRange{time(3), time(1)}));

    REDTest::ClipSpec mute;
    mute.audioChannels = 0;
    mute.audioSamples = 0;
    const QUrl without = QUrl::fromLocalFile(REDTest::writeClip(root, "B001_C001_0101AB_001.R3D", mute));
    const auto silentRED = NativeREDMedia::open(without);
    // Makes sure the silence below comes from a clip without audio.
    ASSERT_FALSE(silentRED->hasAudio());
    work = VideoRenderWork{};
    SetUp();
    add(clip(without, 0, 1, 3), carrier, silentRED->duration(), silentRED);
    EXPECT_TRUE(silent());
}

} // namespace
