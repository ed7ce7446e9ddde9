/*
 * Checks how linking, packing of the primary lane and single-item moves change a VideoDesign held
 * in memory. The tests build a small design, call Editing functions on it or on a copy, and
 * compare the result with literal positions or with the untouched design. Comparing whole designs
 * shows that a refused call wrote nothing at all, not just that one field stayed put. Packing is
 * reached two ways, through setMagneticEnabled and through packPrimary, and lays lane clips end to
 * end in position order or in an order handed in.
 */
#include "TimelineTestProject.h"

#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelinePrimaryLane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;
namespace Editing = VideoTimelineEditing;

namespace {

const QUuid primaryVideo = VideoTimelineTrack::primaryVideoID;
const QUuid primaryAudio = VideoTimelineTrack::primaryAudioID;
const QUuid secondVideo = uid(500);
const QUuid secondAudio = uid(501);

// The tracks are appended, so the default ones stay in front and the default video track remains
// the primary lane. Video 2 then serves as a place off the lane.
VideoDesign withExtraTracks()
{
    VideoDesign design;
    design.tracks.append(VideoTimelineTrack(secondVideo, QStringLiteral("Video 2"), VideoTrackKind::video));
    design.tracks.append(VideoTimelineTrack(secondAudio, QStringLiteral("Audio 2"), VideoTrackKind::audio));
    return design;
}

// The item must exist in the design, because the optional is dereferenced without a check.
double position(const VideoDesign& design, const Selection& item)
{
    return Editing::range(item, design)->position;
}

// The clips of the primary lane lie end to end from 0 in their primary order.
void expectPacked(const VideoDesign& design)
{
    double cursor = 0;
    for (const QUuid& id : Editing::primaryOrder(design)) {
        const std::optional<VideoTimelineRange> range = Editing::range(Selection::video(id), design);
        // A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(range.has_value());
        EXPECT_NEAR(range->position, cursor, 1e-9) << id.toString().toStdString();
        // The cursor follows the real end of the clip, not a running sum of lengths, so one
        // misplaced clip is reported once and does not make every later clip fail too.
        cursor = range->end();
    }
}

} // namespace

TEST(VideoTimelineSetLinked, SetsBothFlagsFromEitherSideAndKeepsThePairing)
{
    VideoDesign design;
    VideoClip picture = clip(1, 0, 4);
    VideoAudioClip audio = sound(2, 0, 0, 4);
    // Passing false sets the companion ids on both sides but leaves linkedAV off, so the two know
    // each other without being linked.
    pair(picture, audio, false);
    design.clips = {picture};
    design.audio = {audio};

    EXPECT_TRUE(Editing::setLinked(true, Selection::audio(uid(2)), design));
    EXPECT_TRUE(design.clips[0].linkedAV);
    EXPECT_TRUE(design.audio[0].linkedAV);
    EXPECT_TRUE(Editing::isLinked(Selection::video(uid(1)), design));

    // Unlinking clears the two flags only. The companion ids must survive, since setLinked needs
    // them to find the other half when the pair is linked again.
    EXPECT_TRUE(Editing::setLinked(false, Selection::video(uid(1)), design));
    EXPECT_FALSE(design.clips[0].linkedAV);
    EXPECT_FALSE(design.audio[0].linkedAV);
    EXPECT_EQ(design.clips[0].companionAudioID, uid(2));
    EXPECT_EQ(design.audio[0].companionVideoID, uid(1));
    EXPECT_EQ(Editing::companion(Selection::video(uid(1)), design), Selection::audio(uid(2)));
}

TEST(VideoTimelineSetLinked, AFreezeFrameCanBeUnlinkedButNeverLinked)
{
    VideoDesign design;
    VideoClip freeze = clip(1, 0, 4);
    freeze.freezeDuration = 2;
    VideoAudioClip audio = sound(2, 0, 0, 4);
    pair(freeze, audio, false);
    audio.linkedAV = true; // one flag on, the other off
    design.clips = {freeze};
    design.audio = {audio};

    for (const Selection& item : {Selection::video(uid(1)), Selection::audio(uid(2))}) {
        // The half-set pair must come back exactly as it was: a refused link may neither complete
        // the flag on the clip nor clear the one on the sound.
        VideoDesign edited = design;
        EXPECT_FALSE(Editing::setLinked(true, item, edited));
        EXPECT_EQ(edited, design);
    }
    EXPECT_TRUE(Editing::setLinked(false, Selection::audio(uid(2)), design));
    EXPECT_FALSE(design.clips[0].linkedAV);
    EXPECT_FALSE(design.audio[0].linkedAV);
}

TEST(VideoTimelineSetLinked, RefusedWithoutAMutualCompanion)
{
    VideoDesign design;
    VideoClip picture = clip(1, 0, 4);
    VideoAudioClip audio = sound(2, 0, 0, 4);
    picture.companionAudioID = audio.id; // one-sided
    design.clips = {picture, clip(3, 4, 2)};
    design.audio = {audio};
    design.titles = {title(4, 0, 2)};
    design.graphics = {graphic(5, 0, 2)};

    // In turn: a clip naming a sound that does not name it back, that sound, a clip with no
    // companion, the two overlay kinds, and an id found nowhere. Unlinking is refused for them as
    // well, even though it would change nothing.
    for (const Selection& item : {Selection::video(uid(1)), Selection::audio(uid(2)), Selection::video(uid(3)),
                                  Selection::title(uid(4)), Selection::graphic(uid(5)), Selection::video(uid(9))}) {
        for (bool linked : {true, false}) {
            VideoDesign edited = design;
            EXPECT_FALSE(Editing::setLinked(linked, item, edited));
            EXPECT_EQ(edited, design);
        }
    }
}

TEST(VideoTimelinePrimaryLane, PrimaryTrackIsTheFirstVideoTrackWhateverItsName)
{
    VideoDesign design;
    EXPECT_EQ(Editing::primaryTrack(design), primaryVideo);

    // The audio track in front shows that only video tracks are counted, and the default video
    // track at the back shows that its well-known id gives it no precedence.
    design.tracks = {VideoTimelineTrack(secondAudio, QStringLiteral("Audio 2"), VideoTrackKind::audio),
                     VideoTimelineTrack(secondVideo, QStringLiteral("B-roll"), VideoTrackKind::video),
                     VideoTimelineTrack::primaryVideo()};
    EXPECT_EQ(Editing::primaryTrack(design), secondVideo);

    // Without a video track there is no lane. Packing must then do nothing, with or without an
    // explicit order, and clip 1 keeps its position 3.
    design.tracks = {VideoTimelineTrack::primaryAudio()};
    design.clips = {clip(1, 3, 2)};
    EXPECT_EQ(Editing::primaryTrack(design), std::nullopt);
    EXPECT_TRUE(Editing::primaryOrder(design).isEmpty());
    const VideoDesign unchanged = design;
    Editing::packPrimary(std::nullopt, design);
    Editing::packPrimary(QList<QUuid>{uid(1)}, design);
    EXPECT_EQ(design, unchanged);
}

TEST(VideoTimelinePrimaryLane, OrderIsByPositionThenListOrder)
{
    VideoDesign design = withExtraTracks();
    VideoClip other = clip(4, 0, 1);
    other.trackID = secondVideo;
    design.clips = {clip(1, 9, 2), clip(2, 3, 2), other, clip(3, 3, 1), clip(5, 0.5, 1)};
    // Clip 5 is at 0.5, clips 2 and 3 tie at 3 and clip 1 is at 9. The tie needs a stable sort.
    // Clip 4 starts first of all but sits on Video 2, so it is left out.
    EXPECT_EQ(Editing::primaryOrder(design), (QList<QUuid>{uid(5), uid(2), uid(3), uid(1)}));
}

TEST(VideoTimelinePrimaryLane, MagnetOnClosesTheGaps)
{
    VideoDesign design = withExtraTracks();
    VideoClip other = clip(4, 7, 1);
    other.trackID = secondVideo;
    VideoClip slow = clip(3, 3, 0, 4);
    slow.speed = 2; // 2 s on the timeline
    design.clips = {clip(1, 12, 3), clip(2, 3, 1.5), other, slow};
    design.audio = {sound(5, 6, 0, 2)};
    design.titles = {title(6, 8, 9)};
    design.graphics = {graphic(7, 10, 11)};

    // Packing has to use timeline lengths, not source lengths: clip 2 fills 0 to 1.5, clip 3 with
    // 4 s of source at speed 2 fills 1.5 to 3.5, and clip 1 starts at 3.5.
    VideoDesign packed = design;
    Editing::setMagneticEnabled(true, packed);
    EXPECT_TRUE(packed.magneticEnabled);
    // Clips 2 and 3 share position 3 and keep their list order.
    EXPECT_EQ(position(packed, Selection::video(uid(2))), 0);
    EXPECT_EQ(position(packed, Selection::video(uid(3))), 1.5);
    EXPECT_EQ(position(packed, Selection::video(uid(1))), 3.5);
    expectPacked(packed);

    // Nothing off the primary lane moved.
    VideoDesign restored = packed;
    // Undoing the flag and the three lane positions by hand must give back the original, so a
    // change to any other field fails the comparison. Index 2 is skipped because clip 4 is off the
    // lane.
    restored.magneticEnabled = false;
    restored.clips[0].position = 12;
    restored.clips[1].position = 3;
    restored.clips[3].position = 3;
    EXPECT_EQ(restored, design);

    // Switching on again, or off, moves nothing.
    VideoDesign again = packed;
    Editing::setMagneticEnabled(true, again);
    EXPECT_EQ(again, packed);
    Editing::setMagneticEnabled(false, again);
    EXPECT_FALSE(again.magneticEnabled);
    // Switching off does not bring the old gaps back, so the flag is the one difference left to
    // undo.
    again.magneticEnabled = true;
    EXPECT_EQ(again, packed);
}

TEST(VideoTimelinePrimaryLane, MagnetKeepsCaptionsOnTheirClip)
{
    VideoDesign design;
    design.clips = {clip(1, 5, 10, 14)};
    VideoTitle caption = title(2, 6, 7);
    caption.isCaption = true;
    caption.captionSourceID = uid(1);
    design.titles = {caption, title(3, 6, 7)};

    // The clip moves from 5 to 0, and its caption takes the same shift of 5 s, from 6...7 to
    // 1...2. The second title has the same times but names no source clip.
    Editing::setMagneticEnabled(true, design);
    EXPECT_EQ(design.clips[0].position, 0);
    EXPECT_DOUBLE_EQ(design.titles[0].start, 1);
    EXPECT_DOUBLE_EQ(design.titles[0].end, 2);
    // A free title stays where it was.
    EXPECT_EQ(design.titles[1].start, 6);
}

TEST(VideoTimelinePrimaryLane, LinkedSoundKeepsItsLeadAndNeverStartsBeforeZero)
{
    VideoDesign design;
    VideoClip first = clip(1, 5, 4);
    VideoAudioClip audio = sound(2, 3, 0, 8);
    pair(first, audio);
    design.clips = {first, clip(3, 20, 2)};
    design.audio = {audio};

    // The sound leads its clip by 2 s (3 against 5). With the clip at 0 it would start at -2, so
    // the clip goes to 2 and the next one to 2 + 4 = 6. The lane therefore need not begin at 0.
    VideoDesign packed = design;
    Editing::packPrimary(std::nullopt, packed);
    EXPECT_EQ(packed.clips[0].position, 2);
    EXPECT_EQ(packed.audio[0].position, 0);
    EXPECT_EQ(packed.clips[1].position, 6);

    // The same pair unlinked: no lead, and the sound stays.
    VideoDesign unlinked = design;
    // One cleared flag is enough to end the link, even though the clip still has its own flag set.
    unlinked.audio[0].linkedAV = false;
    Editing::packPrimary(std::nullopt, unlinked);
    EXPECT_EQ(unlinked.clips[0].position, 0);
    EXPECT_EQ(unlinked.audio[0].position, 3);
    EXPECT_EQ(unlinked.clips[1].position, 4);

    // Sound that starts after its clip follows it at the same offset.
    VideoDesign trailing = design;
    // The offset is 6.5 - 5 = 1.5 s. A sound that starts late needs no room in front, so the clip
    // can go to 0.
    trailing.audio[0].position = 6.5;
    Editing::packPrimary(std::nullopt, trailing);
    EXPECT_EQ(trailing.clips[0].position, 0);
    EXPECT_EQ(trailing.audio[0].position, 1.5);
}

TEST(VideoTimelinePrimaryLane, ExplicitOrderSkipsClipsOffTheLane)
{
    VideoDesign design = withExtraTracks();
    VideoClip other = clip(3, 1, 5);
    other.trackID = secondVideo;
    design.clips = {clip(1, 0, 2), clip(2, 4, 3), other};

    VideoDesign packed = design;
    // The given order overrides the positions. Id 3 is on Video 2 and id 99 does not exist; both
    // are passed over without taking up time, so clip 1 starts at 3, right after clip 2.
    Editing::packPrimary(QList<QUuid>{uid(2), uid(3), uid(99), uid(1)}, packed);
    EXPECT_EQ(packed.clips[1].position, 0);
    EXPECT_EQ(packed.clips[0].position, 3);
    EXPECT_EQ(packed.clips[2], other);

    // An order that leaves a lane clip out leaves that clip alone.
    VideoDesign partial = design;
    // Clips 1 and 2 now both start at 0. Packing makes no room for clips missing from the order,
    // so a caller has to list the whole lane to avoid overlaps.
    Editing::packPrimary(QList<QUuid>{uid(2)}, partial);
    EXPECT_EQ(partial.clips[1].position, 0);
    EXPECT_EQ(partial.clips[0].position, 0);
}

TEST(VideoTimelineMoveSingle, PlacesOneItemOnATrackOfItsKind)
{
    VideoDesign design = withExtraTracks();
    VideoClip picture = clip(1, 2, 3);
    VideoAudioClip audio = sound(2, 2, 0, 3);
    pair(picture, audio);
    design.clips = {picture};
    design.audio = {audio};

    VideoDesign moved = design;
    Editing::moveSingle(Selection::video(uid(1)), 7, secondVideo, moved);
    EXPECT_EQ(moved.clips[0].trackID, secondVideo);
    EXPECT_EQ(moved.clips[0].position, 7);
    // Without partners: the linked sound stays.
    EXPECT_EQ(moved.audio, design.audio);

    Editing::moveSingle(Selection::audio(uid(2)), 1, secondAudio, moved);
    EXPECT_EQ(moved.audio[0].trackID, secondAudio);
    EXPECT_EQ(moved.audio[0].position, 1);

    // No track id means the current track, which is Video 2 by now, and not a return to the
    // primary one.
    Editing::moveSingle(Selection::video(uid(1)), 4, std::nullopt, moved);
    EXPECT_EQ(moved.clips[0].trackID, secondVideo);
    EXPECT_EQ(moved.clips[0].position, 4);
}

TEST(VideoTimelineMoveSingle, RefusedMovesChangeNothing)
{
    VideoDesign design = withExtraTracks();
    design.clips = {clip(1, 2, 3)};
    design.audio = {sound(2, 2, 0, 3)};
    design.titles = {title(3, 1, 2)};
    design.graphics = {graphic(4, 1, 2)};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();

    // The track and id cases use the valid time 5, so the track or id alone causes the refusal.
    // The last two ids do exist, but as an audio clip and a graphic: lookup goes by kind as well
    // as by id.
    const struct {
        const char* name;
        Selection item;
        double position;
        std::optional<QUuid> track;
    } cases[] = {
        {"clip onto an audio track", Selection::video(uid(1)), 5, primaryAudio},
        {"clip onto a missing track", Selection::video(uid(1)), 5, uid(77)},
        {"audio clip onto a video track", Selection::audio(uid(2)), 5, secondVideo},
        {"audio clip onto a missing track", Selection::audio(uid(2)), 5, uid(77)},
        {"not a number", Selection::video(uid(1)), nan, std::nullopt},
        {"infinite", Selection::audio(uid(2)), infinity, std::nullopt},
        {"minus infinity", Selection::title(uid(3)), -infinity, std::nullopt},
        {"not a number for a graphic", Selection::graphic(uid(4)), nan, std::nullopt},
        {"an id of nothing", Selection::video(uid(2)), 5, std::nullopt},
        {"an id of no title", Selection::title(uid(4)), 5, std::nullopt},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        VideoDesign edited = design;
        Editing::moveSingle(example.item, example.position, example.track, edited);
        EXPECT_EQ(edited, design);
    }
}

TEST(VideoTimelineMoveSingle, NegativeTimesLandAtZeroAndOverlaysKeepTheMinimum)
{
    VideoDesign design;
    design.clips = {clip(1, 2, 3)};
    design.audio = {sound(2, 2, 0, 3)};
    // Lengths of 0, 2 and -1 s. The first and last are below the minimum and get a new end when
    // moved, while the middle one keeps its length.
    design.titles = {title(3, 5, 5), title(4, 1, 3), title(5, 2, 1)};
    design.graphics = {graphic(6, 1, 1.01)};

    Editing::moveSingle(Selection::video(uid(1)), -3, std::nullopt, design);
    Editing::moveSingle(Selection::audio(uid(2)), -0.5, primaryAudio, design);
    EXPECT_EQ(design.clips[0].position, 0);
    EXPECT_EQ(design.audio[0].position, 0);

    // Titles and graphics ignore the track id.
    Editing::moveSingle(Selection::title(uid(3)), 4, primaryAudio, design);
    EXPECT_EQ(design.titles[0].start, 4);
    EXPECT_DOUBLE_EQ(design.titles[0].end, 4 + 1.0 / 30.0);
    // The start is raised to 0 before the end is worked out, so the title keeps its full 2 s and
    // is not cut at the front.
    Editing::moveSingle(Selection::title(uid(4)), -3, std::nullopt, design);
    EXPECT_EQ(design.titles[1].start, 0);
    EXPECT_EQ(design.titles[1].end, 2);
    Editing::moveSingle(Selection::title(uid(5)), 1, std::nullopt, design);
    EXPECT_NEAR(design.titles[2].end - design.titles[2].start, Editing::minimumDuration, 1e-12);
    Editing::moveSingle(Selection::graphic(uid(6)), 2, std::nullopt, design);
    EXPECT_EQ(design.graphics[0].start, 2);
    EXPECT_DOUBLE_EQ(design.graphics[0].end, 2 + Editing::minimumDuration);
}
