/*
 * Checks the trim arithmetic of timeline items on plain numbers, with no view or project involved.
 * A range lists position, in point, out point, source length and speed. One function returns the
 * trimmed range; the other returns how far an edge may move for one or several ranges, or nothing
 * when the request is unusable. The first test drives single ranges against each limit, and the
 * second shows that several ranges share one movement and that one bad range voids the request.
 */
#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelineMoveTrim.h"

#include <gtest/gtest.h>

#include <limits>

namespace Editing = VideoTimelineEditing;
using Edge = VideoTimelineTrimEdge;

namespace {

// The largest finite double marks a source without an end. Infinity will not do, because the
// "infinite source" case below is refused.
constexpr double unbounded = std::numeric_limits<double>::max();
const double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(VideoTimelineTrimRange, ClampsToSourceLengthMinimumAndTimelineStart)
{
    // Ten of twelve source seconds are in use, so a request for 5 more gets the 2 that are left.
    const VideoTimelineRange tenOfTwelve{0, 0, 10, 12, 1};
    EXPECT_EQ(Editing::trimmed(tenOfTwelve, Edge::end, 5), (VideoTimelineRange{0, 0, 12, 12, 1}));
    EXPECT_DOUBLE_EQ(*Editing::clampedTrimDelta(5, Edge::end, {tenOfTwelve}), 2);
    const VideoTimelineRange shortest = Editing::trimmed(tenOfTwelve, Edge::end, -20);
    EXPECT_NEAR(shortest.duration(), Editing::minimumDuration, 1e-12);
    EXPECT_DOUBLE_EQ(*Editing::clampedTrimDelta(-20, Edge::end, {tenOfTwelve}), Editing::minimumDuration - 10);

    // Start edge at speed 2: neither source 0 (0.5 s back) nor timeline 0 (2 s back) is passed.
    const VideoTimelineRange fast{2, 1, 9, 60, 2};
    // The range lasts (9 - 1) / 2 = 4 s. Moving its start back 0.5 s uses up the 1 s of source
    // before the in point, so the position goes from 2 to 1.5.
    EXPECT_EQ(Editing::trimmed(fast, Edge::start, -5), (VideoTimelineRange{1.5, 0, 9, 60, 2}));
    EXPECT_DOUBLE_EQ(*Editing::clampedTrimDelta(-5, Edge::start, {fast}), -0.5);
    // Shortening from the start keeps the end in place.
    const VideoTimelineRange fromStart = Editing::trimmed(fast, Edge::start, 100);
    EXPECT_NEAR(fromStart.end(), fast.end(), 1e-12);
    EXPECT_NEAR(fromStart.duration(), Editing::minimumDuration, 1e-12);

    // An item already shorter than the minimum is not shortened, but may grow.
    const VideoTimelineRange tiny{0, 0, 0.02, 60, 1};
    EXPECT_DOUBLE_EQ(*Editing::clampedTrimDelta(-1, Edge::end, {tiny}), 0);
    EXPECT_DOUBLE_EQ(*Editing::clampedTrimDelta(1, Edge::end, {tiny}), 1);
    // Trimming the start by 0.01 would shorten the item further, so the range comes back
    // unchanged.
    EXPECT_EQ(Editing::trimmed(tiny, Edge::start, 0.01), tiny);

    // Overlays and freeze frames have no source end.
    const VideoTimelineRange overlay{4, 4, 6, unbounded, 1};
    EXPECT_EQ(Editing::trimmed(overlay, Edge::end, 1000), (VideoTimelineRange{4, 4, 1006, unbounded, 1}));
}

TEST(VideoTimelineTrimRange, OneDeltaForAllRangesAndNoneForUnusableOnes)
{
    // A clip with 2 s of source left and its sound with 1 s: both take 1.
    const VideoTimelineRange picture{10, 0, 4, 6, 1};
    const VideoTimelineRange audio{9, 0, 6, 7, 1};
    EXPECT_DOUBLE_EQ(*Editing::clampedTrimDelta(3, Edge::end, {picture, audio}), 1);
    // Earlier start: the sound reaches source 0 first.
    const VideoTimelineRange lateSound{9, 0.5, 6.5, 7, 1};
    // The picture could go back 2 s, but the sound has 0.5 s before its in point, and the tighter
    // limit holds for both.
    EXPECT_DOUBLE_EQ(*Editing::clampedTrimDelta(-3, Edge::start, {VideoTimelineRange{10, 2, 6, 6, 1}, lateSound}), -0.5);

    struct Case {
        const char* name;
        VideoTimelineRange range;
    };
    const Case unusable[] = {
        {"out beyond source", {0, 0, 13, 12, 1}},
        {"negative position", {-1, 0, 5, 12, 1}},
        {"negative in", {0, -1, 5, 12, 1}},
        {"empty", {0, 5, 5, 12, 1}},
        {"NaN out", {0, 0, notANumber, 12, 1}},
        {"infinite source", {0, 0, 5, std::numeric_limits<double>::infinity(), 1}},
        {"NaN speed", {0, 0, 5, 12, std::numeric_limits<double>::quiet_NaN()}},
    };
    for (const Case& c : unusable) {
        // This checks that no value is returned. A delta of 0 would be a usable answer and fail
        // here.
        EXPECT_FALSE(Editing::clampedTrimDelta(1, Edge::end, {c.range})) << c.name;
        // A valid range in front does not rescue the request.
        EXPECT_FALSE(Editing::clampedTrimDelta(1, Edge::start, {picture, c.range})) << c.name;
    }
    EXPECT_FALSE(Editing::clampedTrimDelta(1, Edge::end, {}));
    EXPECT_FALSE(Editing::clampedTrimDelta(notANumber, Edge::end, {picture}));
    EXPECT_TRUE(Editing::clampedTrimDelta(1, Edge::end, {VideoTimelineRange{-0.0, 0, 4, 6, 1}})) << "-0 counts as 0";

    // The trim by -1 would bring the out point back to 12, inside the source, yet an unusable
    // range is returned as it was.
    EXPECT_EQ(Editing::trimmed(VideoTimelineRange{0, 0, 13, 12, 1}, Edge::end, -1), (VideoTimelineRange{0, 0, 13, 12, 1}));
    EXPECT_EQ(Editing::trimmed(picture, Edge::end, notANumber), picture);
}
