/*
 * Checks the two ways of changing how long an item lasts: retime takes a speed, stretch takes a
 * wanted duration. The expected numbers follow from timeline length = source length / speed, with
 * the start of the chosen item held and its linked partner scaled about that same instant. With
 * ripple on, items starting at or after the old end of either half shift by the change of that end
 * and bring their linked partners along. Refused calls are checked by comparing the whole design
 * with a copy taken before.
 */
#include "TimelineEditChecks.h"
#include "TimelineTestProject.h"

#include "timeline/VideoTimelineSpeed.h"

#include <gtest/gtest.h>

#include <limits>

using namespace TimelineTestProject;
using namespace TimelineEditChecks;
using Selection = VideoTimelineSelection;
namespace Editing = VideoTimelineEditing;

namespace {

const QUuid secondVideo = uid(500);
const QUuid secondAudio = uid(600);

// The second tracks hold items that must not ripple by themselves, and sounds that can move only
// because their linked clip does.
VideoDesign withSecondTracks()
{
    VideoDesign design;
    design.tracks.append(VideoTimelineTrack(secondVideo, QStringLiteral("Video 2"), VideoTrackKind::video));
    design.tracks.append(VideoTimelineTrack(secondAudio, QStringLiteral("Audio 2"), VideoTrackKind::audio));
    return design;
}

double positionOf(const VideoDesign& design, const Selection& item)
{
    const std::optional<VideoTimelineRange> r = Editing::range(item, design);
    EXPECT_TRUE(r.has_value()) << text(item.id);
    // EXPECT lets the test go on, and NaN equals nothing, so a missing item also fails the
    // comparison in the caller and is never dereferenced.
    return r ? r->position : std::numeric_limits<double>::quiet_NaN();
}

double durationOf(const VideoDesign& design, const Selection& item)
{
    const std::optional<VideoTimelineRange> r = Editing::range(item, design);
    EXPECT_TRUE(r.has_value()) << text(item.id);
    return r ? r->duration() : std::numeric_limits<double>::quiet_NaN();
}

// Clip 1 at 10 playing 0...10, with clips after it on its track and one on another track.
VideoDesign rippleProject()
{
    VideoDesign design = withSecondTracks();
    VideoClip other = clip(5, 25, 2);
    other.trackID = secondVideo;
    // Clip 1 ends at 20. Clip 3 starts half a microsecond before that and still counts as a
    // follower, clip 4 starts inside clip 1 and does not, and clip 5 starts later but on Video 2.
    design.clips = {clip(1, 10, 0, 10), clip(2, 20, 2), clip(3, 19.9999995, 0.5), clip(4, 18, 1), other};
    return design;
}

} // namespace

TEST(VideoTimelineRetime, SpeedsFromATenthToEightAreAccepted)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double speed;
        bool applied;
    } cases[] = {{0.1, true}, {8, true}, {2, true}, {0.09, false}, {8.01, false}, {0, false},
                 {-1, false}, {nan, false}, {inf, false}};
    // Both limits are inclusive. A speed outside them is refused and not clamped, unlike a stretch
    // that would need such a speed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        VideoDesign design;
        // One second of source lasts 0.125 s even at speed 8, well above the minimum length, so
        // the speed alone decides each case.
        design.clips = {clip(1, 3, 0, 1)};
        const VideoDesign before = design;
        EXPECT_EQ(Editing::retime(Selection::video(uid(1)), c.speed, true, design), c.applied);
        if (c.applied) {
            EXPECT_EQ(design.clips[0].speed, c.speed);
            EXPECT_EQ(design.clips[0].position, 3);
        } else {
            EXPECT_EQ(design, before);
        }
    }
}

TEST(VideoTimelineRetime, OnlyRunningFootageCanBeRetimed)
{
    VideoDesign design;
    VideoClip still = clip(1, 0, 3, 3.5);
    still.freezeDuration = 2;
    VideoClip pictured = clip(2, 5, 0, 4);
    VideoAudioClip speech = sound(12, 5, 0, 4);
    // The sound itself could run faster, but its linked picture is frozen, so retiming from the
    // sound has to be refused too.
    pictured.freezeDuration = 4;
    pair(pictured, speech);
    design.clips = {still, pictured, clip(3, 10, 0, 0.05), clip(4, 20, 0, 1.0 / 15)};
    design.audio = {speech};
    design.titles = {title(5, 0, 2)};
    design.graphics = {graphic(6, 0, 2)};
    const VideoDesign before = design;

    for (const Selection& item : {Selection::title(uid(5)), Selection::graphic(uid(6)), Selection::video(uid(1)),
                                  Selection::audio(uid(12)), Selection::video(uid(99))}) {
        SCOPED_TRACE(text(item.id));
        EXPECT_FALSE(Editing::retime(item, 2, false, design));
        EXPECT_EQ(design, before);
    }
    // The speed it already has.
    EXPECT_FALSE(Editing::retime(Selection::video(uid(3)), 1, false, design));
    // 0.05 s of source at speed 2 is shorter than 1/30 s; 1/15 s at speed 2 is exactly 1/30 s.
    EXPECT_FALSE(Editing::retime(Selection::video(uid(3)), 2, false, design));
    EXPECT_EQ(design, before);
    EXPECT_TRUE(Editing::retime(Selection::video(uid(4)), 2, false, design));
    EXPECT_NEAR(durationOf(design, Selection::video(uid(4))), 1.0 / 30, 1e-15);
}

TEST(VideoTimelineRetime, RippleShiftsWhatStartsAtTheOldEndOnTheSameTrack)
{
    for (bool ripple : {false, true}) {
        SCOPED_TRACE(ripple ? "ripple" : "no ripple");
        VideoDesign design = rippleProject();
        // The end moves from 20 to 15, so followers shift by -5. Clip 3 keeps its tiny offset and
        // is not snapped to the new end. Clip 4 stays at 18 although it now lies beyond the end:
        // the old end decides who follows.
        ASSERT_TRUE(Editing::retime(Selection::video(uid(1)), 2, ripple, design));
        EXPECT_EQ(positionOf(design, Selection::video(uid(1))), 10);
        EXPECT_EQ(Editing::range(Selection::video(uid(1)), design)->end(), 15);
        EXPECT_EQ(positionOf(design, Selection::video(uid(2))), ripple ? 15 : 20);
        EXPECT_NEAR(positionOf(design, Selection::video(uid(3))), ripple ? 14.9999995 : 19.9999995, 1e-12);
        EXPECT_EQ(positionOf(design, Selection::video(uid(4))), 18);
        EXPECT_EQ(positionOf(design, Selection::video(uid(5))), 25);
    }

    // Slower: followers make room.
    VideoDesign design = rippleProject();
    // 10 s of source at speed 0.5 last 20 s, so the end moves from 20 to 30 and clip 2 shifts by
    // +10.
    ASSERT_TRUE(Editing::retime(Selection::video(uid(1)), 0.5, true, design));
    EXPECT_EQ(positionOf(design, Selection::video(uid(2))), 30);
    EXPECT_EQ(positionOf(design, Selection::video(uid(4))), 18);
}

TEST(VideoTimelineRetime, ALinkedPartnerKeepsItsSourceAlignment)
{
    VideoDesign design = withSecondTracks();
    VideoClip picture = clip(1, 10, 0, 10);
    VideoAudioClip speech = sound(11, 9, 0, 11);
    pair(picture, speech);
    design.clips = {picture};
    design.audio = {speech};
    design.titles = {caption(uid(30), uid(11), 12, 13)};
    const VideoDesign before = design;

    // The sound starts 1 s before the clip. At speed 2 that lead halves, giving 10 + (9 - 10) / 2
    // = 9.5, and picture and sound still match. Leaving the sound at 9 would put them out of step.
    ASSERT_TRUE(Editing::retime(Selection::video(uid(1)), 2, false, design));
    EXPECT_EQ(design.clips[0].position, 10);
    EXPECT_EQ(design.audio[0].position, 9.5);
    EXPECT_EQ(design.audio[0].speed, 2);
    EXPECT_EQ(design.clips[0].speed, 2);
    expectCaptionsFollow(before, design);
    // The caption began 3 s into the sound, which is 1.5 s at speed 2, so it now starts at 9.5 +
    // 1.5 = 11.
    EXPECT_EQ(design.titles[0].start, 11);

    // A partner whose scaled position would fall before 0 starts at 0.
    design = before;
    design.clips[0].position = 1;
    design.audio[0].position = 0;
    // Half speed doubles the lead: 1 + (0 - 1) / 0.5 = -1, which is raised to 0. The clip is not
    // pushed later to make up for it.
    ASSERT_TRUE(Editing::retime(Selection::video(uid(1)), 0.5, false, design));
    EXPECT_EQ(design.clips[0].position, 1);
    EXPECT_EQ(design.audio[0].position, 0);
}

TEST(VideoTimelineRetime, FollowersCarryTheirLinkedSound)
{
    // Clip 1 (10...20) with its sound 11 starting 1 s earlier on Audio 1 (9...20 at speed 1).
    // Clip 2 follows on Video 1 with its sound 12 on Audio 2; clip 3 follows with its sound 13 on
    // Audio 1, where it also follows sound 11.
    VideoDesign design = withSecondTracks();
    VideoClip first = clip(1, 10, 0, 10), second = clip(2, 20, 2), third = clip(3, 22, 2);
    VideoAudioClip firstSound = sound(11, 9, 0, 11), secondSound = sound(12, 20, 0, 2),
                   thirdSound = sound(13, 21, 0, 2), unlinked = sound(14, 24, 0, 1);
    // Nothing on Audio 2 is retimed, so this sound can move only as the partner of clip 2.
    secondSound.trackID = secondAudio;
    pair(first, firstSound);
    pair(second, secondSound);
    pair(third, thirdSound);
    design.clips = {first, second, third};
    design.audio = {firstSound, secondSound, thirdSound, unlinked};

    ASSERT_TRUE(Editing::retime(Selection::video(uid(1)), 2, true, design));
    // The clip and its sound (now 9.5...15) both end 5 s earlier.
    EXPECT_EQ(positionOf(design, Selection::video(uid(2))), 15);
    EXPECT_EQ(positionOf(design, Selection::audio(uid(12))), 15);
    EXPECT_EQ(positionOf(design, Selection::video(uid(3))), 17);
    // Sound 13 qualifies twice, as the partner of clip 3 and as a follower of sound 11, but must
    // shift once: 21 - 5 = 16, not 11.
    EXPECT_EQ(positionOf(design, Selection::audio(uid(13))), 16);
    // Sound 14 has no partner. It moves because it starts after 20, the old end of sound 11 on the
    // same track.
    EXPECT_EQ(positionOf(design, Selection::audio(uid(14))), 19);
    expectNoDanglingCompanions(design);
}

TEST(VideoTimelineRetime, TheFirstShiftGivenToAnElementWins)
{
    // Sound 11 starts 1 s before clip 1 and ends 1 s after it (9...21), so retimed about the
    // chosen item's start their ends move by different amounts. Sound 12, the partner of clip 2,
    // follows both: as a partner of a follower of the clip and on Audio 1 after sound 11.
    VideoDesign design;
    VideoClip first = clip(1, 10, 0, 10), second = clip(2, 20, 2);
    VideoAudioClip firstSound = sound(11, 9, 0, 12), secondSound = sound(12, 21, 0, 2);
    pair(first, firstSound);
    pair(second, secondSound);
    design.clips = {first, second};
    design.audio = {firstSound, secondSound, sound(13, 22, 0, 1)};
    const VideoDesign before = design;

    // From the clip: the clip's shift (−5) comes first, the sound's (−5.5) second.
    ASSERT_TRUE(Editing::retime(Selection::video(uid(1)), 2, true, design));
    // Scaled about the clip's start at 10, the sound runs from 9.5 to 15.5. Its end moves from 21
    // by -5.5, while the clip's end moves from 20 to 15.
    EXPECT_EQ(positionOf(design, Selection::audio(uid(11))), 9.5);
    EXPECT_EQ(positionOf(design, Selection::video(uid(2))), 15);
    // Sound 12 is reached first through clip 2 and takes its -5, from 21 to 16, so that pair stays
    // aligned. Sound 13 follows sound 11 alone and takes -5.5.
    EXPECT_EQ(positionOf(design, Selection::audio(uid(12))), 16);
    EXPECT_EQ(positionOf(design, Selection::audio(uid(13))), 16.5);

    // From the sound: its shift (−6) comes first and carries clip 2 along; the clip's is −5.5.
    design = before;
    // Now 9 is the fixed instant: the sound runs 9 to 15, and the clip starts at 9 + 1 / 2 = 9.5
    // and ends at 14.5. Clip 2 gets -6 through sound 12 before the clip's own -5.5 could reach it.
    ASSERT_TRUE(Editing::retime(Selection::audio(uid(11)), 2, true, design));
    EXPECT_EQ(positionOf(design, Selection::audio(uid(11))), 9);
    EXPECT_EQ(positionOf(design, Selection::video(uid(1))), 9.5);
    EXPECT_EQ(positionOf(design, Selection::audio(uid(12))), 15);
    EXPECT_EQ(positionOf(design, Selection::video(uid(2))), 14);
    EXPECT_EQ(positionOf(design, Selection::audio(uid(13))), 16);
    expectNoDanglingCompanions(design);
}

TEST(VideoTimelineRetime, TheMagneticLaneIsNotPacked)
{
    VideoDesign design;
    design.magneticEnabled = true;
    design.clips = {clip(1, 0, 4), clip(2, 4, 2)};
    // Clip 1 shrinks to 0...2 and clip 2 stays at 4, so a gap opens on the lane even with the
    // magnet on.
    ASSERT_TRUE(Editing::retime(Selection::video(uid(1)), 2, false, design));
    EXPECT_EQ(positionOf(design, Selection::video(uid(2))), 4);
    // With ripple the follower moves by the change of the end only; the gap stays.
    ASSERT_TRUE(Editing::retime(Selection::video(uid(1)), 4, true, design));
    EXPECT_EQ(positionOf(design, Selection::video(uid(2))), 3);
}

TEST(VideoTimelineStretch, TitlesAndGraphicsGetANewEnd)
{
    VideoDesign design;
    design.titles = {title(1, 4, 6)};
    design.graphics = {graphic(2, 1, 2)};
    EXPECT_TRUE(Editing::stretch(Selection::title(uid(1)), 3, design));
    EXPECT_EQ(design.titles[0].start, 4);
    EXPECT_EQ(design.titles[0].end, 7);
    // A positive duration below the minimum is raised to 1/30 s and the call succeeds, whereas
    // zero, negative and non-finite durations are refused below.
    EXPECT_TRUE(Editing::stretch(Selection::graphic(uid(2)), 0.01, design));
    EXPECT_NEAR(design.graphics[0].end - design.graphics[0].start, 1.0 / 30, 1e-12);

    const VideoDesign before = design;
    for (double duration : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_FALSE(Editing::stretch(Selection::title(uid(1)), duration, design));
        EXPECT_EQ(design, before);
    }
    EXPECT_FALSE(Editing::stretch(Selection::title(uid(9)), 2, design));
    EXPECT_EQ(design, before);
}

TEST(VideoTimelineStretch, OneFrameOfSourceBecomesAFreezeFrame)
{
    VideoDesign design;
    // At this rate the 1/30 s of source below is exactly one frame, which is what makes stretch
    // freeze the clip and not slow it down.
    design.timelineFPS = 30;
    VideoClip frame = clip(1, 2, 5, 5 + 1.0 / 30);
    VideoAudioClip speech = sound(11, 2, 5, 5 + 1.0 / 30);
    pair(frame, speech);
    design.clips = {frame};
    design.audio = {speech};

    ASSERT_TRUE(Editing::stretch(Selection::video(uid(1)), 2, design));
    const VideoClip& still = design.clips[0];
    // The new length lives in freezeDuration alone. Source range and speed stay as they were, and
    // the pair keeps its companion ids but loses the link, as a freeze frame cannot be linked.
    EXPECT_EQ(still.freezeDuration, 2);
    EXPECT_FALSE(still.sourceAudioEnabled);
    EXPECT_EQ(still.inPoint, 5);
    EXPECT_EQ(still.outPoint, 5 + 1.0 / 30);
    EXPECT_EQ(still.speed, 1);
    EXPECT_EQ(Editing::companion(Selection::video(uid(1)), design), Selection::audio(uid(11)));
    EXPECT_FALSE(Editing::isLinked(Selection::video(uid(1)), design));
    EXPECT_EQ(design.audio[0].inPoint, speech.inPoint);

    // The clip is already frozen, so a further stretch just replaces the freeze length.
    ASSERT_TRUE(Editing::stretch(Selection::video(uid(1)), 3, design));
    EXPECT_EQ(design.clips[0].freezeDuration, 3);

    // Never shorter than the minimum.
    ASSERT_TRUE(Editing::stretch(Selection::video(uid(1)), 0.001, design));
    EXPECT_EQ(design.clips[0].freezeDuration, Editing::minimumDuration);
}

TEST(VideoTimelineStretch, FootageIsRetimedAtAClampedSpeedWithoutRipple)
{
    // The source is 10 s long. 20 s needs speed 0.5; 200 s would need 0.05, which is raised to 0.1
    // and gives 100 s; 1 s would need 10, which is lowered to 8 and gives 1.25 s. 10 s needs speed
    // 1, which the clip already has, so nothing changes.
    const struct {
        double duration, speed, length;
    } cases[] = {{20, 0.5, 20}, {200, 0.1, 100}, {1, 8, 1.25}, {10, 1, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        VideoDesign design;
        design.clips = {clip(1, 0, 5, 15), clip(2, 10, 2)};
        const bool changed = Editing::stretch(Selection::video(uid(1)), c.duration, design);
        EXPECT_EQ(changed, c.speed != 1);
        EXPECT_EQ(design.clips[0].speed, c.speed);
        EXPECT_EQ(design.clips[0].freezeDuration, std::nullopt);
        EXPECT_EQ(durationOf(design, Selection::video(uid(1))), c.length);
        // Clip 2 stays put even where clip 1 now runs over it: stretching never ripples.
        EXPECT_EQ(positionOf(design, Selection::video(uid(2))), 10);
    }

    // Audio clips are never frozen: a tiny audio clip is retimed or refused.
    VideoDesign design;
    design.audio = {sound(1, 0, 0, 0.02)};
    const VideoDesign before = design;
    // 0.02 s of source in 0.01 s needs speed 2, a legal speed, but the result would be shorter
    // than the minimum length.
    EXPECT_FALSE(Editing::stretch(Selection::audio(uid(1)), 0.01, design));
    EXPECT_EQ(design, before);
    // 0.02 / 0.1 = 0.2 is within the speed limits, and 0.1 s is long enough.
    EXPECT_TRUE(Editing::stretch(Selection::audio(uid(1)), 0.1, design));
    EXPECT_NEAR(design.audio[0].speed, 0.2, 1e-12);
}
