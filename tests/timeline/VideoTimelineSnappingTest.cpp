#include "TimelineTestProject.h"

#include "timeline/TimelineBladePosition.h"
#include "timeline/VideoTimelineSnapping.h"

#include "model/TimelineSnapSettings.h"

#include <gtest/gtest.h>

#include <limits>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;
namespace Editing = VideoTimelineEditing;

namespace {

const double notANumber = std::numeric_limits<double>::quiet_NaN();
const double infinity = std::numeric_limits<double>::infinity();

TimelineSnapSettings beat(double bpm, int subdivision, double offset)
{
    return {TimelineSnapMode::beat, bpm, subdivision, offset};
}

void expectLines(const QList<double>& actual, const QList<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-12) << "line " << i;
}

} // namespace

TEST(TimelineSnapSettingsQuantized, BeatModeSnapsToTheGridThenToAFrame)
{
    struct Case {
        TimelineSnapSettings settings;
        double time;
        double fps;
        double expected;
    };
    const TimelineSnapSettings edges;
    const Case cases[] = {
        {beat(120, 2, 0.1), 1.2, 30, 1.1}, // nearest line 0.1 + 4 x 0.25, exactly frame 33
        {edges, 1.2, 30, 1.2},             // edges: frames only
        {TimelineSnapSettings{TimelineSnapMode::free, 120, 2, 0.1}, 1.2, 30, 1.2},
        {edges, -1, 30, 0},
        {beat(120, 1, 0), -0.7, 30, 0},
        {edges, notANumber, 30, 0},
        {edges, infinity, 30, 0},
        {edges, 2.4, 0, 2},          // rate 1: whole seconds
        {edges, 1.0 / 3.0, notANumber, 10.0 / 30.0}, // non-finite rate: 30
        {edges, 0.34, infinity, 10.0 / 30.0},
        // Halves go away from zero, on the grid and on frames.
        {beat(120, 1, 0), 0.25, 1000, 0.5},
        {beat(120, 1, 1), 0.75, 1000, 0.5}, // -0.5 steps from the offset: one whole step back
        {edges, 2.5, 1, 3},
        {edges, 0.25, 2, 0.5},
        // Lines before the offset count: snapping backwards by whole intervals.
        {beat(120, 1, 1), 0.3, 1000, 0.5},
        {beat(120, 1, 1), 0.1, 1000, 0},
        // The clamped tempo and offset, not the stored ones.
        {beat(10, 1, -5), 2.9, 30, 3},   // tempo 20: 3 s lines from 0
        {beat(notANumber, 3, notANumber), 0.3, 30, 0.5},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.settings.quantized(c.time, c.fps), c.expected, 1e-12)
            << rawValue(c.settings.mode).toStdString() << " time " << c.time << " fps " << c.fps;

    EXPECT_FALSE(std::signbit(edges.quantized(-0.01, 30))) << "never -0";
}

TEST(TimelineSnapSettingsGrid, LeadingZeroThenTheQuantisedLines)
{
    const TimelineSnapSettings defaults;
    expectLines(defaults.grid(2, 30), {0, 0, 0.5, 1, 1.5, 2});
    expectLines(TimelineSnapSettings{TimelineSnapMode::edges, 120, 1, 0.3}.grid(2, 30), {0, 0.3, 0.8, 1.3, 1.8});
    // The grid reaches back towards 0 from a late first beat.
    expectLines(beat(120, 1, 1.2).grid(2, 30), {0, 0.2, 0.7, 1.2, 1.7});
    // Quarter-second lines fall between frames at 30 fps: 7.5 and 22.5 frames round up.
    expectLines(beat(120, 2, 0).grid(1, 30), {0, 0, 8.0 / 30, 0.5, 23.0 / 30, 1});
    // Lines land on frames: 0.1 s steps at 4 frames a second.
    expectLines(beat(300, 2, 0).grid(0.5, 4), {0, 0, 0, 0.25, 0.25, 0.5, 0.5});

    for (const double end : {0.0, -1.0, notANumber, infinity, -infinity})
        expectLines(defaults.grid(end, 30), {0});
    // No line between 0 and an end before the first beat.
    expectLines(TimelineSnapSettings{TimelineSnapMode::edges, 120, 1, 0.3}.grid(0.1, 30), {0});
}

TEST(TimelineSnapSettingsGrid, StopsAfterTwentyThousandAndOneLines)
{
    const QList<double> lines = beat(300, 4, 0).grid(100000, 60);
    ASSERT_EQ(lines.size(), 20002);
    EXPECT_EQ(lines[0], 0);
    EXPECT_EQ(lines[1], 0);
    EXPECT_NEAR(lines[2], 0.05, 1e-12);
    EXPECT_NEAR(lines.last(), 1000, 1e-9);

    // The end is limited to one day: 172,800 half-second lines would follow, the cap keeps 20,001.
    EXPECT_EQ(TimelineSnapSettings().grid(1e12, 30).size(), 20002);
    // Fewer lines than the cap: all of them.
    EXPECT_EQ(TimelineSnapSettings().grid(10000, 30).size(), 20002);
    EXPECT_EQ(TimelineSnapSettings().grid(9999.5, 30).size(), 20001);
}

TEST(VideoTimelineSnapTargets, EdgesInKindOrderWithoutTheDraggedItemAndItsLinkedPartners)
{
    VideoDesign design;
    VideoClip linkedClip = clip(1, 10, 0, 4);
    VideoAudioClip linkedSound = sound(2, 9, 0, 6);
    pair(linkedClip, linkedSound);
    VideoClip frozen = clip(3, 20, 0, 10);
    frozen.freezeDuration = 1.5;
    VideoClip fast = clip(4, 30, 0, 10);
    fast.speed = 2;
    VideoTitle first = title(5, 2, 3);
    VideoTitle second = title(6, 3, 5);
    first.pieceLinkID = second.pieceLinkID = uid(900);
    design.clips = {linkedClip, frozen, fast};
    design.audio = {linkedSound};
    design.titles = {first, second, title(7, 8, 7)};
    design.graphics = {graphic(8, 1, 6)};

    const QList<double> all{0, 2.5, 10, 14, 20, 21.5, 30, 35, 9, 15, 2, 3, 3, 5, 8, 7, 1, 6};
    EXPECT_EQ(Editing::snapTargets(design, std::nullopt, 2.5), all);

    // Dragging the linked clip (or its sound) leaves out both; 0 and the playhead always stay.
    const QList<double> withoutPair{0, 2.5, 20, 21.5, 30, 35, 2, 3, 3, 5, 8, 7, 1, 6};
    EXPECT_EQ(Editing::snapTargets(design, Selection::video(uid(1)), 2.5), withoutPair);
    EXPECT_EQ(Editing::snapTargets(design, Selection::audio(uid(2)), 2.5), withoutPair);

    // A linked title piece takes its partner along.
    EXPECT_EQ(Editing::snapTargets(design, Selection::title(uid(6)), -1),
              (QList<double>{0, -1, 10, 14, 20, 21.5, 30, 35, 9, 15, 8, 7, 1, 6}));

    // An unlinked pair: only the dragged half is left out.
    design.clips[0].linkedAV = false;
    EXPECT_EQ(Editing::snapTargets(design, Selection::video(uid(1)), 2.5),
              (QList<double>{0, 2.5, 20, 21.5, 30, 35, 9, 15, 2, 3, 3, 5, 8, 7, 1, 6}));
}

TEST(VideoTimelineSnappedPosition, NearestUsableCandidateWithinTheTolerance)
{
    struct Case {
        const char* name;
        double start;
        double duration;
        QList<double> targets;
        double tolerance;
        double expected;
    };
    const Case cases[] = {
        {"end lands on 7", 5.02, 2, {0, 3, 7}, 0.1, 5},
        {"start lands on 3", 2.95, 2, {0, 3, 7}, 0.1, 3},
        {"nothing within tolerance", 4, 2, {0, 3, 7}, 0.1, 4},
        {"exactly the tolerance away", 4.5, 0, {5}, 0.5, 5},
        {"equal distance: earlier target", 5, 0, {4, 6}, 2, 4},
        {"equal distance: later listed first", 5, 0, {6, 4}, 2, 6},
        {"equal distance: start before end", 4, 2, {5}, 2, 5},
        {"end candidate below 0 dropped", 0.3, 2.4, {2}, 1, 0.3},
        {"unusable targets ignored", 1.2, 0, {-1, notANumber, infinity, -infinity}, 5, 1.2},
        {"negative start raised first", -3, 1, {0.5}, 1, 0.5},
        {"no targets", -3, 1, {}, 1, 0},
        {"zero tolerance: off", 5.02, 2, {7}, 0, 5.02},
        {"negative tolerance: off", -2, 2, {0.1}, -1, 0},
        {"NaN tolerance: off", 5.02, 2, {7}, notANumber, 5.02},
        {"infinite tolerance: off", 5.02, 2, {7}, infinity, 5.02},
        {"NaN start", notANumber, 2, {7}, 1, 0},
        {"infinite start", infinity, 2, {7}, 1, 0},
        {"negative duration", 5, -1, {5}, 1, 0},
        {"NaN duration", 5, notANumber, {5}, 1, 0},
        {"infinite duration", 5, infinity, {5}, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Editing::snappedPosition(c.start, c.duration, c.targets, c.tolerance), c.expected) << c.name;
}

TEST(TimelineBladePosition, FrameRoundedTimeUnderThePointer)
{
    struct Case {
        double x, pixelsPerSecond, origin, fps, expected;
    };
    const Case cases[] = {
        {150, 100, 2, 30, 3.5},
        {151, 100, 2, 30, 3.5},        // 3.51 s: frame 105
        {152, 100, 2, 30, 3.0 + 16.0 / 30.0},
        {3, 0, 0, 30, 3},              // zoom at least 1 point per second
        {2.4, 1, 0, 0, 2},             // rate at least 1
        {2.5, 1, 0, 1, 3},             // halves away from zero
        {-500, 100, 2, 30, 0},         // never negative
        {notANumber, 100, 0, 30, 0},
        {10, notANumber, 0, 30, 0},
        {10, 100, 0, infinity, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TimelineBladePosition::time(c.x, c.pixelsPerSecond, c.origin, c.fps), c.expected, 1e-12)
            << "x " << c.x << " zoom " << c.pixelsPerSecond << " fps " << c.fps;
}
