/*
 * Checks the value types that carry a render plan and the rule that decides which lanes are heard
 * in preview. Helpers build the common data: a ten-second project, input parameters with a
 * one-second fade, and a preview mix that ties composition track IDs to timeline lanes. The mix
 * tests switch mute or solo on a project, pass it to VideoPreviewMix::mix and compare the volume
 * ramps that come back.
 */
#include "render/planner/VideoAudioRenderSegment.h"
#include "render/planner/VideoMeterSource.h"
#include "render/planner/VideoPreviewMix.h"
#include "render/planner/VideoRenderPlan.h"
#include "render/planner/VideoRenderer.h"

#include "model/VideoDesign.h"

#include <gtest/gtest.h>

namespace {

const QUuid musicTrack(0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);

// Rises from 0 to 1 over ticks 0 to 60000, the first second. Because a ramp is already there
// before mix() runs, the tests can tell that silencing adds to a track's ramps and does not
// replace them.
MediaAudioMixInputParameters faded(qint32 trackID)
{
    MediaAudioMixInputParameters input(trackID);
    input.setVolumeRamp(0, 1, {MediaTime{0}, MediaTime{60000}});
    return input;
}

// A 10-second project with a second audio track "Music" and a clip on the primary video track.
VideoDesign project()
{
    VideoDesign design;
    // Lands behind the two tracks a new design already has, so music is tracks[2]. The cases below
    // switch it by that index, and the primary video by tracks[0].
    design.tracks.append(VideoTimelineTrack(musicTrack, QStringLiteral("Music"), VideoTrackKind::audio));
    VideoMediaReference source;
    source.path = QStringLiteral("/media/clip.mov");
    VideoClip clip(source, 10);
    design.clips = {clip};
    return design;
}

// Tracks 1 (primary video's sound), 2 (music), 3 (master bus, no lane), in that order.
VideoPreviewMix previewMix()
{
    VideoPreviewMix mix;
    mix.parameters = {faded(1), faded(2), faded(3)};
    // Keyed by the track ID given to faded(), not by the position in parameters.
    mix.lanes = {{1, {VideoTimelineTrack::primaryVideoID, VideoTrackKind::video}},
                 {2, {musicTrack, VideoTrackKind::audio}}};
    return mix;
}

// Holds volume 0 up to tick 600000, which is 10 s at 60000 ticks per second, the length of the
// clip in project().
const MediaAudioMixInputParameters::VolumeRamp silence{0, 0, {MediaTime{0}, MediaTime{600000}}};

} // namespace

TEST(VideoRenderer, TimeRoundsSecondsToTheNearestTick)
{
    EXPECT_EQ(VideoRenderer::time(1.5), MediaTime{90000});
    EXPECT_EQ(MediaTime::timescale, 60000);
    // Half a tick: 60000 / 120000 = 0.5 becomes 1, and -0.5 becomes -1, so halves round away from
    // zero.
    EXPECT_EQ(VideoRenderer::time(1 / 120000.0), MediaTime{1});
    EXPECT_EQ(VideoRenderer::time(-1 / 120000.0), MediaTime{-1});
}

TEST(VideoRenderPlan, OptionalFieldsTakeTheirDefaults)
{
    auto composition = MediaComposition::create();
    auto videoComposition = std::make_shared<MediaVideoComposition>();
    auto audioMix = std::make_shared<MediaAudioMix>();
    const VideoAudioRenderSegment segment{QUrl::fromLocalFile(QStringLiteral("/cache/a.caf")), 1, 2, 3, 0.5, 0.1, 0.2,
                                          {{4, 5}}};
    VideoProfileSettings settings;
    settings.fps = 60;
    const VideoRenderPlan plan{composition, videoComposition, audioMix, {segment}, 12.5, settings};
    EXPECT_FALSE(plan.previewMix);
    EXPECT_EQ(plan.masterGain, 1);
    EXPECT_FALSE(plan.meterSource);
    EXPECT_EQ(plan.audioSegments, QList<VideoAudioRenderSegment>{segment});
    EXPECT_EQ(plan.duration, 12.5);
    EXPECT_EQ(plan.settings, settings);

    // Copies share the planned objects; the variable fields are the holder's to replace.
    VideoRenderPlan copy = plan;
    EXPECT_EQ(copy.composition.get(), composition.get());
    EXPECT_EQ(copy.videoComposition.get(), videoComposition.get());
    EXPECT_EQ(copy.audioMix.get(), audioMix.get());
    // Replacing fields on the copy must leave the original with gain 1 and no preview mix, even
    // though both point to the same composition and mixes.
    copy.masterGain = 0.5;
    copy.previewMix = previewMix();
    EXPECT_EQ(plan.masterGain, 1);
    EXPECT_FALSE(plan.previewMix);
}

TEST(VideoMeterSource, EachSourceWithoutAnIdGetsANewOne)
{
    auto composition = MediaComposition::create();
    composition->addTrack(MediaTrackKind::audio, 4);
    const std::shared_ptr<const MediaComposition> asset = composition->copy();
    const auto mix = std::make_shared<const MediaAudioMix>();
    const VideoAudioLanes lanes{{4, {musicTrack, VideoTrackKind::audio}}};

    const VideoMeterSource first(asset, mix, nullptr, {faded(4)}, lanes, 8);
    const VideoMeterSource second(asset, mix, nullptr, {faded(4)}, lanes, 8);
    EXPECT_FALSE(first.id.isNull());
    EXPECT_FALSE(second.id.isNull());
    // Identical arguments still give different IDs, so an ID tells two sources apart when asset,
    // mix and lanes all match.
    EXPECT_NE(first.id, second.id);
    EXPECT_FALSE(first.channels);
    EXPECT_EQ(first.lanes, lanes);
    EXPECT_EQ(first.duration, 8);

    const QUuid given(0x22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // This overload takes the ID first and keeps it. The channels pointer is compared by address,
    // so the object passed in must be the one held.
    const VideoMeterSource named(given, asset, mix, asset, {}, {}, 8);
    EXPECT_EQ(named.id, given);
    EXPECT_EQ(named.channels.get(), asset.get());

    // The copy taken for the meters does not follow later edits of the composition.
    composition->addTrack(MediaTrackKind::audio, 5);
    EXPECT_EQ(first.asset->tracks(MediaTrackKind::audio).size(), 1);
}

TEST(VideoPreviewMix, SilencesExactlyTheLanesTheProjectDoesNotLetBeHeard)
{
    const VideoPreviewMix preview = previewMix();
    // Compared again after each case, so a silencing ramp written into the preview mix itself
    // would be noticed.
    const VideoPreviewMix before = preview;

    struct Case {
        const char* name;
        std::function<void(VideoDesign&)> change;
        bool videoSilenced;
        bool musicSilenced;
    };
    // Solo works by exclusion: with music soloed, the video lane is silenced although its own mute
    // is off, and the other way round.
    const QList<Case> cases{
        {"nothing switched", [](VideoDesign&) {}, false, false},
        {"music muted", [](VideoDesign& d) { d.tracks[2].muted = true; }, false, true},
        {"video muted", [](VideoDesign& d) { d.tracks[0].muted = true; }, true, false},
        {"music soloed", [](VideoDesign& d) { d.tracks[2].solo = true; }, true, false},
        {"video soloed", [](VideoDesign& d) { d.tracks[0].solo = true; }, false, true},
        {"both muted", [](VideoDesign& d) { d.tracks[0].muted = d.tracks[2].muted = true; }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoDesign design = project();
        c.change(design);
        const std::shared_ptr<MediaAudioMix> mix = preview.mix(design);
        ASSERT_EQ(mix->inputParameters.size(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(mix->inputParameters[i].trackID(), i + 1);
        const bool silenced[] = {c.videoSilenced, c.musicSilenced, false};
        for (int i = 0; i < 3; ++i) {
            QList<MediaAudioMixInputParameters::VolumeRamp> expected = faded(i + 1).volumeRamps();
            // Order counts in this comparison: a silenced track has its fade first and the silence
            // second, two ramps in all.
            if (silenced[i])
                expected.append(silence);
            EXPECT_EQ(mix->inputParameters[i].volumeRamps(), expected) << "track " << i + 1;
        }
        // The master bus track has no lane and keeps its volume.
        EXPECT_EQ(mix->inputParameters[2], faded(3));
        EXPECT_EQ(preview, before);
    }
}

TEST(VideoPreviewMix, DecidesOnTheProjectPassedInAndMakesANewMixEachTime)
{
    const VideoPreviewMix preview = previewMix();
    VideoDesign muted = project();
    muted.tracks[2].muted = true;
    const std::shared_ptr<MediaAudioMix> first = preview.mix(muted);
    const std::shared_ptr<MediaAudioMix> second = preview.mix(muted);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(*first, *second);
    // The fade reached 1 after one second, so a 0 at 5 s shows that the appended silence wins over
    // the earlier ramp it overlaps.
    EXPECT_EQ(first->inputParameters[1].volume(VideoRenderer::time(5)), 0);

    // Unmuting the track in a later project lets it be heard again from the same preview mix.
    const std::shared_ptr<MediaAudioMix> unmuted = preview.mix(project());
    EXPECT_EQ(unmuted->inputParameters, preview.parameters);
    EXPECT_EQ(unmuted->inputParameters[1].volume(VideoRenderer::time(5)), 1);
}

TEST(VideoPreviewMix, AnEmptyListGivesAMixWithoutParameters)
{
    const VideoPreviewMix empty;
    const std::shared_ptr<MediaAudioMix> mix = empty.mix(project());
    // Nothing to mix still yields an object, not a null pointer; the next line dereferences it.
    ASSERT_TRUE(mix);
    EXPECT_TRUE(mix->inputParameters.isEmpty());
}
