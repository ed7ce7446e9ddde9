/*
 * Checks the edits that shift or shorten timeline items: move, moveGroup, trim and
 * setSourceBoundary, plus the clampedTrimDelta and trimmed calculations on bare ranges. The
 * editing calls change a VideoDesign in place, so a case keeps a copy from before the call and
 * compares against it, either for full equality after a refused edit or through
 * expectCaptionsFollow after an accepted one. linkedPair() covers items that travel together, and
 * magneticLane() covers a primary lane that closes its gaps.
 */
#include "TimelineEditChecks.h"
#include "TimelineTestProject.h"

#include "timeline/VideoTimelineMoveTrim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TimelineTestProject;
using namespace TimelineEditChecks;
using Selection = VideoTimelineSelection;
using Edge = VideoTimelineTrimEdge;
namespace Editing = VideoTimelineEditing;

namespace {

// The track ids start at 500 to stay clear of the small numbers used for clips, sounds and titles.
const QUuid secondVideo = uid(500);
const QUuid secondAudio = uid(501);
// Values that ordinary range comparisons let slip through: a comparison with NaN is false
// whichever way it is written, so such input needs its own refusal.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double infinite = std::numeric_limits<double>::infinity();

VideoDesign withExtraTracks()
{
    VideoDesign design;
    design.tracks.append(VideoTimelineTrack(secondVideo, QStringLiteral("Video 2"), VideoTrackKind::video));
    design.tracks.append(VideoTimelineTrack(secondAudio, QStringLiteral("Audio 2"), VideoTrackKind::audio));
    return design;
}

// Equal field by field, a value that is not a number matching another such value.
bool identical(const VideoTimelineRange& a, const VideoTimelineRange& b)
{
    const auto same = [](double x, double y) { return x == y || (std::isnan(x) && std::isnan(y)); };
    return same(a.position, b.position) && same(a.sourceIn, b.sourceIn) && same(a.sourceOut, b.sourceOut)
        && same(a.sourceDuration, b.sourceDuration) && same(a.speed, b.speed);
}

// Dereferences the optional range without a check, so the item must exist in the design.
double at(const VideoDesign& design, const Selection& item)
{
    return Editing::range(item, design)->position;
}

// Clip 1 at 10 linked to audio clip 2 starting 1 s earlier; caption 30 tied to the audio clip.
VideoDesign linkedPair()
{
    VideoDesign design = withExtraTracks();
    VideoClip picture = clip(1, 10, 0, 4);
    // The sound covers 9 to 14 and the picture 10 to 14. Since the sound starts first, it is the
    // one that reaches 0 first when the pair moves left.
    VideoAudioClip audio = sound(2, 9, 0, 5);
    pair(picture, audio);
    design.clips = {picture};
    design.audio = {audio};
    design.titles = {caption(uid(30), uid(2), 11, 12)};
    return design;
}

// Magnetic lane A [0, 4), B [4, 6), C [6, 10) and clip D of length 1 on the second video track;
// caption 30 tied to C.
VideoDesign magneticLane()
{
    VideoDesign design = withExtraTracks();
    design.magneticEnabled = true;
    // D has its own track and starts far to the right, so it takes no part in the lane until a
    // case drops it there.
    VideoClip d = clip(4, 20, 1);
    d.trackID = secondVideo;
    design.clips = {clip(1, 0, 4), clip(2, 4, 2), clip(3, 6, 4), d};
    design.titles = {caption(uid(30), uid(3), 7, 8)};
    return design;
}

} // namespace

TEST(VideoTimelineMove, ALinkedClipTakesItsSoundAndCaptionsAlong)
{
    VideoDesign design = linkedPair();
    const VideoDesign before = design;
    // Going from 10 to 12 is an offset of 2, which takes the sound from 9 to 11 and the caption
    // from 11 to 13. The target track applies to the named clip alone; the sound stays on its
    // audio track.
    Editing::move(Selection::video(uid(1)), 12, secondVideo, design);
    EXPECT_EQ(at(design, Selection::video(uid(1))), 12);
    EXPECT_EQ(design.clips[0].trackID, secondVideo);
    EXPECT_EQ(at(design, Selection::audio(uid(2))), 11);
    EXPECT_EQ(design.audio[0].trackID, VideoTimelineTrack::primaryAudioID);
    EXPECT_EQ(design.titles[0].start, 13);
    expectCaptionsFollow(before, design);

    // Moving the sound to another audio track carries the clip without changing its track.
    Editing::move(Selection::audio(uid(2)), 5, secondAudio, design);
    EXPECT_EQ(design.audio[0].trackID, secondAudio);
    EXPECT_EQ(at(design, Selection::video(uid(1))), 6);
    EXPECT_EQ(design.clips[0].trackID, secondVideo);
}

TEST(VideoTimelineMove, TheEarliestMemberStopsAtZero)
{
    VideoDesign design = linkedPair();
    const VideoDesign before = design;
    // The request is an offset of −9.5, which would put the sound at −0.5. The offset is cut to −9
    // for the whole pair, so the picture lands at 1 and the 1 s between them is kept.
    Editing::move(Selection::video(uid(1)), 0.5, std::nullopt, design);
    EXPECT_EQ(at(design, Selection::video(uid(1))), 1.0);
    EXPECT_EQ(at(design, Selection::audio(uid(2))), 0);
    expectCaptionsFollow(before, design);

    // Linked title pieces move by one offset too.
    VideoDesign titles;
    VideoTitle first = title(5, 2, 3);
    VideoTitle second = title(6, 6, 7);
    first.pieceLinkID = second.pieceLinkID = uid(99);
    titles.titles = {first, second};
    // The second piece asks for −5, but the first starts at 2 and permits −2. The track argument
    // has no bearing on a title, so the move still goes ahead.
    Editing::move(Selection::title(uid(6)), 1, secondAudio, titles);
    EXPECT_EQ(titles.titles[0].start, 0);
    EXPECT_EQ(titles.titles[1].start, 4);
    EXPECT_EQ(titles.titles[1].end, 5);
}

// A move that cannot be carried out changes nothing at all, linked partners and captions included.
// The last entry pairs the video kind with the sound's id, which names no item because the kind is
// part of the key.
TEST(VideoTimelineMove, RefusedMovesLeaveTheProjectAlone)
{
    const VideoDesign original = linkedPair();
    const struct {
        const char* name;
        Selection item;
        double position;
        std::optional<QUuid> track;
    } cases[] = {
        {"clip to an audio track", Selection::video(uid(1)), 3, VideoTimelineTrack::primaryAudioID},
        {"clip to no track", Selection::video(uid(1)), 3, uid(777)},
        {"audio clip to a video track", Selection::audio(uid(2)), 3, secondVideo},
        {"not a number", Selection::video(uid(1)), notANumber, std::nullopt},
        {"infinite", Selection::video(uid(1)), infinite, std::nullopt},
        {"nothing named", Selection::video(uid(2)), 3, std::nullopt},
    };
    for (const auto& c : cases) {
        VideoDesign design = original;
        Editing::move(c.item, c.position, c.track, design);
        EXPECT_EQ(design, original) << c.name;
    }
}

// The start of the dropped clip is compared with the midpoints of the others. B's midpoint is 5: C
// dropped at 3.5 goes before it, and at 5.5 after it. Comparing C's own middle, 3.5 + 2 = 5.5,
// would give the wrong side in the first case.
TEST(VideoTimelineMove, TheMagneticLaneTakesADroppedClipByMidpoints)
{
    const Selection a = Selection::video(uid(1)), b = Selection::video(uid(2)), c = Selection::video(uid(3)),
                    d = Selection::video(uid(4));
    const struct {
        const char* name;
        Selection item;
        double position;
        std::optional<QUuid> track;
        QList<QUuid> order;
        // Expected positions once the lane has closed up. With the order A, C, B, the 4 s of A and
        // the 4 s of C put B at 8.
        double a, b, c;
    } cases[] = {
        {"C before B's midpoint", c, 3.5, std::nullopt, {uid(1), uid(3), uid(2)}, 0, 8, 4},
        {"C after B's midpoint", c, 5.5, std::nullopt, {uid(1), uid(2), uid(3)}, 0, 4, 6},
        {"B to another track", b, 1, secondVideo, {uid(1), uid(3)}, 0, 1, 4},
        {"D onto the lane at B's midpoint", d, 5, VideoTimelineTrack::primaryVideoID,
         {uid(1), uid(2), uid(4), uid(3)}, 0, 4, 7},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        VideoDesign design = magneticLane();
        const VideoDesign before = design;
        Editing::move(test.item, test.position, test.track, design);
        EXPECT_EQ(Editing::primaryOrder(design), test.order);
        EXPECT_EQ(at(design, a), test.a);
        EXPECT_EQ(at(design, b), test.b);
        EXPECT_EQ(at(design, c), test.c);
        expectPacked(design);
        expectCaptionsFollow(before, design);
    }
    VideoDesign design = magneticLane();
    // A drop exactly on the midpoint goes after that clip, so D follows B and snaps from 5 to B's
    // end at 6, which in turn moves C to 7.
    Editing::move(d, 5, VideoTimelineTrack::primaryVideoID, design);
    EXPECT_EQ(at(design, d), 6);

    // Without the magnet a move leaves the others alone and may overlap them.
    design = magneticLane();
    design.magneticEnabled = false;
    // C now covers 3.5 to 7.5, over the end of A and the whole of B, and neither gives way.
    Editing::move(c, 3.5, std::nullopt, design);
    EXPECT_EQ(at(design, b), 4);
    EXPECT_EQ(at(design, c), 3.5);
}

// The earliest member limits the whole group: clip 1 at 3 turns −20 into −3, so the clip at 7 goes
// to 4 and the spacing survives.
TEST(VideoTimelineMoveGroup, MovesByOneOffsetStoppingAtZero)
{
    VideoDesign design = withExtraTracks();
    // The magnet is on to show that a group move skips the packing: further down, clip 1 keeps the
    // empty space before 5.
    design.magneticEnabled = true;
    VideoClip later = clip(2, 7, 2);
    later.trackID = secondVideo;
    design.clips = {clip(1, 3, 2), later};
    design.titles = {caption(uid(30), uid(1), 3.5, 4)};
    const VideoDesign original = design;

    Editing::moveGroup({Selection::video(uid(1)), Selection::video(uid(2)), Selection::title(uid(30))}, -20, design);
    EXPECT_EQ(at(design, Selection::video(uid(1))), 0);
    EXPECT_EQ(at(design, Selection::video(uid(2))), 4);
    EXPECT_EQ(design.clips[1].trackID, secondVideo);
    // The caption moved with the group once, not again through its clip.
    EXPECT_EQ(design.titles[0].start, 0.5);
    expectCaptionsFollow(original, design);

    // No lane packing: the primary clip alone moves to 5 and stays there.
    design = original;
    // The caption is not in the set this time and still goes from 3.5 to 5.5, because it is tied
    // to the clip that moves.
    Editing::moveGroup({Selection::video(uid(1))}, 2, design);
    EXPECT_EQ(at(design, Selection::video(uid(1))), 5);
    EXPECT_EQ(design.titles[0].start, 5.5);

    for (double delta : {notANumber, infinite}) {
        design = original;
        Editing::moveGroup({Selection::video(uid(1))}, delta, design);
        EXPECT_EQ(design, original);
    }
    design = original;
    Editing::moveGroup({Selection::video(uid(9))}, 2, design);
    EXPECT_EQ(design, original);
}

TEST(VideoTimelineTrim, ClampsToTheSourceTheMinimumAndZero)
{
    // delta is in timeline seconds, while in and out are source seconds. At speed 2 the start has
    // 1 s of source before it, which is 0.5 s of timeline, so −5 becomes −0.5 and the position
    // goes from 2 to 1.5.
    const struct {
        const char* name;
        VideoClip clip;
        Edge edge;
        double delta;
        double position, in, out;
    } cases[] = {
        {"end past the source", clip(1, 0, 0, 10), Edge::end, 5, 0, 0, 12},
        {"end below the minimum", clip(1, 0, 0, 10), Edge::end, -20, 0, 0, 1.0 / 30},
        {"start at speed 2", clip(1, 2, 1, 11), Edge::start, -5, 1.5, 0, 11},
        {"start below the minimum", clip(1, 2, 1, 11), Edge::start, 20, 2 + 10 - 1.0 / 30, 11 - 1.0 / 30, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VideoDesign design;
        design.clips = {c.clip};
        design.clips[0].sourceDuration = 12;
        // Picks out the one row that needs speed 2; the other three keep the speed that clip()
        // gives them.
        if (c.edge == Edge::start && c.delta < 0)
            design.clips[0].speed = 2;
        Editing::trim(Selection::video(uid(1)), c.edge, c.delta, design);
        // A tolerance is needed because the shortest length, 1/30 s, has no exact binary form.
        EXPECT_NEAR(design.clips[0].position, c.position, 1e-12);
        EXPECT_NEAR(design.clips[0].inPoint, c.in, 1e-12);
        EXPECT_NEAR(design.clips[0].outPoint, c.out, 1e-12);
    }
}

TEST(VideoTimelineTrim, ALinkedPairTakesTheDeltaBothAllow)
{
    VideoDesign design;
    VideoClip picture = clip(1, 4, 0, 10); // 50 s of source left
    VideoAudioClip audio = sound(2, 4, 2, 12);
    audio.sourceDuration = 13; // 1 s left
    pair(picture, audio);
    design.clips = {picture};
    design.audio = {audio};
    design.titles = {caption(uid(30), uid(2), 5, 6)};
    const VideoDesign before = design;

    // The picture could grow by 3, the sound by 1. Both take 1, so their ends stay level.
    Editing::trim(Selection::video(uid(1)), Edge::end, 3, design);
    EXPECT_EQ(design.clips[0].outPoint, 11);
    EXPECT_EQ(design.audio[0].outPoint, 13);
    // Extending the start earlier is bounded by the audio clip's source 0 at 2 s.
    Editing::trim(Selection::audio(uid(2)), Edge::start, -3, design);
    EXPECT_EQ(design.clips[0].position, 4); // the clip's own in point is 0
    EXPECT_EQ(design.audio[0].position, 4);
    Editing::trim(Selection::audio(uid(2)), Edge::start, 1, design);
    EXPECT_EQ(design.clips[0].position, 5);
    EXPECT_EQ(design.clips[0].inPoint, 1);
    EXPECT_EQ(design.audio[0].inPoint, 3);
    // The caption starts 1 s into the sound, at source second 3. After the trim the sound starts
    // at 5 with in point 3, so that moment still falls at 5 on the timeline.
    EXPECT_EQ(design.titles[0].start, 5); // the caption's source moments did not move
    expectCaptionsFollow(before, design);
}

TEST(VideoTimelineTrim, ShortItemsFreezeFramesAndOverlays)
{
    VideoDesign design;
    VideoClip tiny = clip(1, 0, 0, 0.02);
    VideoClip freeze = clip(2, 5, 3, 4);
    freeze.freezeDuration = 2;
    design.clips = {tiny, freeze};
    design.titles = {title(3, 1, 3)};

    // At 0.02 s the clip is already under the 1/30 s minimum. It cannot be shortened from either
    // edge and is not stretched up to the minimum, but it can still be extended, by the full
    // second asked for.
    Editing::trim(Selection::video(uid(1)), Edge::end, -1, design);
    EXPECT_EQ(design.clips[0].outPoint, 0.02);
    Editing::trim(Selection::video(uid(1)), Edge::start, 1, design);
    EXPECT_EQ(design.clips[0].inPoint, 0);
    Editing::trim(Selection::video(uid(1)), Edge::end, 1, design);
    EXPECT_EQ(design.clips[0].outPoint, 1.02);

    Editing::trim(Selection::video(uid(2)), Edge::end, 1, design);
    EXPECT_EQ(design.clips[1].freezeDuration, 3);
    EXPECT_EQ(design.clips[1].inPoint, 3);
    EXPECT_EQ(design.clips[1].outPoint, 4);
    // A freeze frame has no source limit on its length, so only the timeline's zero stops it: from
    // position 5 the delta becomes −5 and the hold grows from 3 to 8.
    Editing::trim(Selection::video(uid(2)), Edge::start, -10, design);
    EXPECT_EQ(design.clips[1].position, 0);
    EXPECT_EQ(design.clips[1].freezeDuration, 8);

    Editing::trim(Selection::title(uid(3)), Edge::start, 0.5, design);
    EXPECT_EQ(design.titles[0].start, 1.5);
    EXPECT_EQ(design.titles[0].end, 3);
    // A title has no source either, so its end takes the full 100 s.
    Editing::trim(Selection::title(uid(3)), Edge::end, 100, design);
    EXPECT_EQ(design.titles[0].end, 103);
}

TEST(VideoTimelineTrim, TheMagneticLaneRipples)
{
    VideoDesign design = magneticLane();
    const VideoDesign before = design;
    // A now ends at 3, and B and C each move back by the second that was cut.
    Editing::trim(Selection::video(uid(1)), Edge::end, -1, design);
    EXPECT_EQ(at(design, Selection::video(uid(2))), 3);
    EXPECT_EQ(at(design, Selection::video(uid(3))), 5);
    expectPacked(design);
    expectCaptionsFollow(before, design);

    // A start trim of B keeps the lane closed: B stays at the end of A, C closes up.
    const VideoDesign step = design;
    Editing::trim(Selection::video(uid(2)), Edge::start, 1, design);
    EXPECT_EQ(at(design, Selection::video(uid(2))), 3);
    EXPECT_EQ(design.clips[1].inPoint, 1);
    EXPECT_EQ(at(design, Selection::video(uid(3))), 4);
    expectPacked(design);
    expectCaptionsFollow(step, design);

    // A clip off the lane does not ripple it.
    design = magneticLane();
    // D grows from 1 s to 4 s on its own track, and C on the primary lane stays at 6.
    Editing::trim(Selection::video(uid(4)), Edge::end, 3, design);
    EXPECT_EQ(design.clips[3].outPoint, 4);
    EXPECT_EQ(at(design, Selection::video(uid(3))), 6);
}

TEST(VideoTimelineTrim, UnusableRangesAndValuesChangeNothing)
{
    VideoDesign design;
    VideoClip beyond = clip(1, 0, 0, 70); // out past the 60 s source
    VideoClip negative = clip(2, -1, 0, 4);
    VideoClip empty = clip(3, 0, 5, 5);
    design.clips = {beyond, negative, empty, clip(4, 0, 4)};
    const VideoDesign original = design;
    // Each of the three clips breaks one rule for a usable range, and id 9 names no clip. Since
    // nothing may change, one design can serve the whole loop.
    for (int n : {1, 2, 3, 9})
        for (Edge edge : {Edge::start, Edge::end}) {
            Editing::trim(Selection::video(uid(n)), edge, 0.5, design);
            EXPECT_EQ(design, original) << n;
        }
    for (double delta : {notANumber, infinite, -infinite}) {
        // Clip 4 is a valid one, so a refusal here is due to the delta alone.
        Editing::trim(Selection::video(uid(4)), Edge::end, delta, design);
        EXPECT_EQ(design, original);
    }
}

// The fields are position, in, out, source length and speed. For plain, (5 − 1) / 2 gives 2 s on
// the timeline. The end may grow by (10 − 5) / 2 = 2.5, and the start may go back by 1 / 2 = 0.5,
// less than the 2 s its position would allow.
TEST(VideoTimelineTrim, ClampedTrimDeltaRules)
{
    const VideoTimelineRange plain{2, 1, 5, 10, 2}; // duration 2
    EXPECT_EQ(Editing::clampedTrimDelta(10, Edge::end, {plain}), 2.5);
    EXPECT_EQ(Editing::clampedTrimDelta(-10, Edge::end, {plain}), 1.0 / 30 - 2);
    EXPECT_EQ(Editing::clampedTrimDelta(-10, Edge::start, {plain}), -0.5);
    EXPECT_EQ(Editing::clampedTrimDelta(10, Edge::start, {plain}), 2 - 1.0 / 30);
    EXPECT_EQ(Editing::clampedTrimDelta(0.25, Edge::start, {plain}), 0.25);
    // Several ranges: the tightest bound of each side wins.
    const VideoTimelineRange early{0.2, 3, 7, 8, 1};
    EXPECT_EQ(Editing::clampedTrimDelta(-10, Edge::start, {plain, early}), -0.2);
    EXPECT_EQ(Editing::clampedTrimDelta(10, Edge::end, {plain, early}), 1);
    // −0 counts as 0.
    EXPECT_EQ(Editing::clampedTrimDelta(-1, Edge::start, {{-0.0, 2, 4, 10, 1}}), 0);

    const struct {
        const char* name;
        VideoTimelineRange range;
    } unusable[] = {
        {"out past the source", {0, 0, 11, 10, 1}},
        {"negative position", {-1, 0, 4, 10, 1}},
        {"negative in", {0, -1, 4, 10, 1}},
        {"no length", {0, 4, 4, 10, 1}},
        {"out before in", {0, 5, 4, 10, 1}},
        {"position not a number", {notANumber, 0, 4, 10, 1}},
        {"infinite source", {0, 0, 4, infinite, 1}},
        {"negative speed", {0, 0, 4, 10, -1}},
    };
    for (const auto& c : unusable) {
        // One unusable range voids the result for the whole set, even though plain alone would
        // give an answer. No value is returned, which callers can tell apart from a permitted
        // delta of 0.
        EXPECT_EQ(Editing::clampedTrimDelta(1, Edge::end, {plain, c.range}), std::nullopt) << c.name;
        EXPECT_TRUE(identical(Editing::trimmed(c.range, Edge::end, 1), c.range)) << c.name;
    }
    EXPECT_EQ(Editing::clampedTrimDelta(1, Edge::end, {}), std::nullopt);
    EXPECT_EQ(Editing::clampedTrimDelta(notANumber, Edge::end, {plain}), std::nullopt);
}

TEST(VideoTimelineTrim, TrimmedMatchesTheClampForOneRange)
{
    const VideoTimelineRange plain{2, 1, 5, 10, 2};
    for (Edge edge : {Edge::start, Edge::end}) {
        for (double delta : {-10.0, -1.0, -0.3, 0.0, 0.4, 1.5, 10.0}) {
            // Safe to dereference because plain is usable and the deltas are finite. Values such
            // as −10 and 10 pass the limits, and the small ones stay within them.
            const double clamped = *Editing::clampedTrimDelta(delta, edge, {plain});
            const VideoTimelineRange result = Editing::trimmed(plain, edge, delta);
            EXPECT_EQ(result.sourceDuration, plain.sourceDuration);
            EXPECT_EQ(result.speed, plain.speed);
            if (edge == Edge::end) {
                EXPECT_EQ(result.position, plain.position);
                // The factor 2 is the speed of plain: one second on the timeline uses up two of
                // source.
                EXPECT_DOUBLE_EQ(result.sourceOut, plain.sourceOut + 2 * clamped) << delta;
            } else {
                EXPECT_DOUBLE_EQ(result.position, plain.position + clamped) << delta;
                EXPECT_DOUBLE_EQ(result.sourceIn, plain.sourceIn + 2 * clamped) << delta;
                // A start trim moves position and in point together so that the end stays in
                // place.
                EXPECT_NEAR(result.end(), plain.end(), 1e-12) << delta;
            }
        }
    }
    EXPECT_EQ(Editing::trimmed(plain, Edge::end, notANumber), plain);
}

// The target is a source time, and the distance to it divided by the speed becomes an ordinary
// trim: from 4 to 6 at speed 2 is 1 s, so the position goes from 3 to 4.
TEST(VideoTimelineSetSourceBoundary, TrimsByTheSourceDistanceOverTheSpeed)
{
    VideoDesign design;
    VideoClip fast = clip(1, 3, 4, 14);
    fast.speed = 2;
    VideoAudioClip audio = sound(2, 3, 4, 14);
    audio.speed = 2;
    pair(fast, audio);
    design.clips = {fast};
    design.audio = {audio};
    design.titles = {title(3, 0, 2)};
    const VideoDesign original = design;

    Editing::setSourceBoundary(Selection::video(uid(1)), Edge::start, 6, design);
    EXPECT_EQ(design.clips[0].position, 4);
    EXPECT_EQ(design.clips[0].inPoint, 6);
    EXPECT_EQ(design.audio[0].inPoint, 6); // the linked partner goes with it
    // Past the end of the source the usual clamp applies, so 100 stops at 60 for both partners.
    Editing::setSourceBoundary(Selection::audio(uid(2)), Edge::end, 100, design);
    EXPECT_EQ(design.audio[0].outPoint, 60);
    EXPECT_EQ(design.clips[0].outPoint, 60);

    design = original;
    // A title has no source to set a boundary in. Together with the NaN and the unknown id, these
    // three calls run on one design, and the single comparison after them covers all three.
    Editing::setSourceBoundary(Selection::title(uid(3)), Edge::end, 5, design);
    Editing::setSourceBoundary(Selection::video(uid(1)), Edge::end, notANumber, design);
    Editing::setSourceBoundary(Selection::video(uid(9)), Edge::end, 5, design);
    EXPECT_EQ(design, original);
}
