/*
 * Pins the arithmetic between seconds and points along the timeline: ruler steps and labels, beat
 * lines, and the playhead's scrubbing, geometry and snapping. Most checks run a table of rows
 * through one function and stream the inputs, so a failure names its row. The beat helper builds
 * the snap settings that the beat line and playhead tests share, and the NaN constant stands in
 * for unusable input. Only the snap target test needs a whole project.
 */
#include "TimelineTestProject.h"

#include "timeline/TimelineBeatLines.h"
#include "timeline/TimelinePlayhead.h"
#include "timeline/TimelineRuler.h"

#include "model/VideoDesign.h"

#include <gtest/gtest.h>

#include <limits>

using namespace TimelineTestProject;

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

TimelineSnapSettings beat(double bpm, int subdivision, double offset = 0)
{
    return {TimelineSnapMode::beat, bpm, subdivision, offset};
}

TEST(TimelineRuler, StepFollowsTheZoom)
{
    // The expected steps fit a minimum of 65 points between major ticks: 13 points per second
    // needs 5 s for exactly 65, and 64.9 falls just short at 1 s and moves to 2 s. At 0.1 even 600
    // s gives 60 points, but no longer step follows.
    const struct {
        double pixelsPerSecond;
        double step;
    } rows[] = {{42, 2}, {180, 1}, {65, 1}, {64.9, 2}, {4, 30}, {13, 5}, {0.2, 600}, {0.1, 600}};
    for (const auto& row : rows)
        EXPECT_EQ(TimelineRuler::majorStep(row.pixelsPerSecond), row.step) << row.pixelsPerSecond;

    // Four minor ticks every 0.4 s at 42 points per second; the last step's run past any width.
    const auto minor = TimelineRuler::minorPositions(10, 42);
    for (int k = 0; k < 4; ++k)
        EXPECT_DOUBLE_EQ(minor[k], 10 + (k + 1) * 0.4 * 42) << k;
}

TEST(TimelineRuler, MajorTimesThroughTheWidth)
{
    using T = QList<double>;
    EXPECT_EQ(TimelineRuler::majorTimes(600, 42), (T{0, 2, 4, 6, 8, 10, 12, 14}));
    EXPECT_EQ(TimelineRuler::majorTimes(672, 42), (T{0, 2, 4, 6, 8, 10, 12, 14, 16})) << "the end is included";
    EXPECT_EQ(TimelineRuler::majorTimes(0, 42), (T{0}));
    // Culled to an exposed range: the steps that reach into it.
    EXPECT_EQ(TimelineRuler::majorTimes(600, 42, 200, 300), (T{4, 6}));
    // 580 / 42 is about 13.8 s, inside the step from 12 to 14, so 12 stays; the far end stops at
    // the width of 600, not at 900.
    EXPECT_EQ(TimelineRuler::majorTimes(600, 42, 580, 900), (T{12, 14}));
    EXPECT_TRUE(TimelineRuler::majorTimes(600, 0).isEmpty());
    EXPECT_TRUE(TimelineRuler::majorTimes(600, nan).isEmpty());
}

TEST(TimelineRuler, Labels)
{
    // Seconds are cut, not rounded, minutes run past 59 without an hour field, and a negative time
    // shows as zero.
    const struct {
        double seconds;
        const char* text;
    } rows[] = {{0, "0:00"}, {14, "0:14"}, {59.9, "0:59"}, {125, "2:05"}, {3600, "60:00"}, {-1, "0:00"}};
    for (const auto& row : rows)
        EXPECT_EQ(TimelineRuler::label(row.seconds).toStdString(), row.text) << row.seconds;
}

TEST(TimelineBeatLines, StrideKeepsLinesEightPointsApart)
{
    // Spacing is 60 / bpm / subdivision times the zoom: 120 BPM in quarters at 42 gives 0.125 * 42
    // = 5.25, so every second line is drawn, 10.5 apart. Tempos outside 20 to 300 move to the
    // nearer limit and NaN counts as 120, so 0 BPM gives 3 * 42 = 126. The last row would need a
    // stride of 6400 but stops at 80.
    const struct {
        double bpm;
        int subdivision;
        double pixelsPerSecond;
        double spacing;
        int stride;
    } rows[] = {
        {120, 4, 42, 5.25, 2}, {120, 4, 180, 22.5, 1}, {120, 1, 4, 2, 4},
        {0, 1, 42, 126, 1},    {10, 1, 42, 126, 1},    {400, 1, 42, 8.4, 1},
        {nan, 2, 42, 10.5, 1}, {120, 4, 16, 2, 4},   {120, 4, 0.01, 0.00125, 80},
    };
    for (const auto& row : rows) {
        const double spacing = TimelineBeatLines::spacing(beat(row.bpm, row.subdivision), row.pixelsPerSecond);
        EXPECT_DOUBLE_EQ(spacing, row.spacing) << row.bpm << " BPM at " << row.pixelsPerSecond;
        EXPECT_EQ(TimelineBeatLines::stride(spacing), row.stride) << row.bpm << " BPM at " << row.pixelsPerSecond;
    }
    EXPECT_EQ(TimelineBeatLines::stride(nan), 80);
}

TEST(TimelineBeatLines, TimesAfterTheStride)
{
    using T = QList<double>;
    // 0.125 s apart at 42 points per second: every second line, starting with the leading 0.
    const T fine = TimelineBeatLines::times(beat(120, 4), 42, 30, 42);
    const T grid = beat(120, 4).grid(1, 30);
    // The grid's leading 0 takes an index of its own, so a stride of 2 keeps indexes 0, 2, 4 and
    // so on; adding 1 before halving counts the last one when the size is odd.
    ASSERT_EQ(fine.size(), (grid.size() + 1) / 2);
    for (qsizetype i = 0; i < fine.size(); ++i)
        EXPECT_EQ(fine[i], grid[2 * i]);
    EXPECT_EQ(TimelineBeatLines::times(beat(120, 1), 180, 30, 360), (T{0, 0, 0.5, 1, 1.5, 2}));
}

TEST(TimelinePlayhead, ScrubTimes)
{
    const TimelineSnapSettings edges{TimelineSnapMode::edges, 120, 1, 0};
    // Position over zoom is rounded to a whole frame: 100 / 42 is 2.381 s, or 71.4 frames at 30,
    // hence 71 / 30. Beats apply only once the drag has finished, taking the same 100 to 2.5,
    // while edges mode leaves a finished scrub on its frame.
    const struct {
        double x;
        double pixelsPerSecond;
        int fps;
        TimelineSnapSettings snap;
        bool finished;
        double time;
    } rows[] = {
        {105, 42, 30, edges, false, 2.5},
        {100, 42, 30, edges, false, 71.0 / 30},
        {100, 42, 30, edges, true, 71.0 / 30},
        {100, 42, 30, beat(120, 1), false, 71.0 / 30},
        {100, 42, 30, beat(120, 1), true, 2.5},
        {110, 42, 30, beat(120, 1), true, 2.5},
        {-20, 42, 30, edges, false, 0},
        {-20, 42, 30, beat(120, 1, 0.3), true, 0},
        {nan, 42, 30, edges, false, 0},
        {2.5, 0.5, 30, edges, false, 2.5},  // a zoom below 1 counts as 1
        {2.4, 42, 0, edges, false, 0},      // a frame rate below 1 counts as 1
        {63, 42, 0, edges, false, 2},       // 1.5 s rounds away from zero
        {63, 42, -5, edges, true, 2},
    };
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(TimelinePlayhead::scrubTime(row.x, row.pixelsPerSecond, row.fps, row.snap, row.finished),
                         row.time)
            << "x " << row.x << " finished " << row.finished;
}

TEST(TimelinePlayhead, ColumnLineAndGrip)
{
    EXPECT_EQ(TimelinePlayhead::column(0, 42, 300), QRectF(-6, 0, 12, 300));
    EXPECT_EQ(TimelinePlayhead::column(-3, 42, 300), QRectF(-6, 0, 12, 300));
    EXPECT_EQ(TimelinePlayhead::column(2.5, 42, 300), QRectF(99, 0, 12, 300));
    EXPECT_EQ(TimelinePlayhead::lineWidth(true), 3);
    EXPECT_EQ(TimelinePlayhead::lineWidth(false), 1.5);
    // The offset is gripY - 6 held between 0 and height - 18: 295 gives 289 and is cut to 282.
    // When the height is under 18 the lower bound wins, so a height of 10 gives 0.
    const struct {
        double gripY;
        double height;
        double offset;
    } rows[] = {{24, 300, 18}, {0, 300, 0}, {6, 300, 0}, {295, 300, 282}, {150, 300, 144}, {24, 10, 0}};
    for (const auto& row : rows)
        EXPECT_EQ(TimelinePlayhead::gripOffset(row.gripY, row.height), row.offset) << row.gripY << " in " << row.height;
}

TEST(TimelinePlayhead, SnapToleranceByMode)
{
    const TimelineSnapSettings free{TimelineSnapMode::free, 120, 1, 0};
    const TimelineSnapSettings edges{TimelineSnapMode::edges, 120, 1, 0};
    // Edges mode allows 8 points, here 8 / 42 = 0.1905 s. Beat mode allows half a beat step plus
    // one frame: 0.25 / 2 + 1 / 30 = 0.1583 s.
    EXPECT_NEAR(TimelinePlayhead::snapTolerance(edges, 42, 30), 0.1905, 5e-5);
    EXPECT_NEAR(TimelinePlayhead::snapTolerance(beat(120, 2), 42, 30), 0.1583, 5e-5);
    EXPECT_DOUBLE_EQ(TimelinePlayhead::snapTolerance(beat(120, 1), 42, 24), 0.25 + 1.0 / 24);
    EXPECT_DOUBLE_EQ(TimelinePlayhead::snapTolerance(beat(nan, 4), 42, 60), 0.0625 + 1.0 / 60);
    EXPECT_DOUBLE_EQ(TimelinePlayhead::snapTolerance(beat(120, 1), 42, 0), 1.25) << "a frame rate below 1 counts as 1";
    EXPECT_EQ(TimelinePlayhead::snapTolerance(free, 42, 30), 0);
}

TEST(TimelinePlayhead, SnapTargetsByMode)
{
    VideoDesign design;
    design.clips = {clip(1, 0, 4), clip(2, 5, 3)};
    design.titles = {title(3, 1, 2)};
    const VideoTimelineSelection dragged = VideoTimelineSelection::video(uid(1));

    design.snap = {TimelineSnapMode::free, 120, 1, 0};
    EXPECT_TRUE(TimelinePlayhead::snapTargets(design, dragged, 6.5, 20).isEmpty());

    design.snap.mode = TimelineSnapMode::edges;
    // The comparison fixes the order too: the start, the playhead, then clip and title edges. The
    // dragged clip's own end at 4 is absent, so it can't snap to itself.
    EXPECT_EQ(TimelinePlayhead::snapTargets(design, dragged, 6.5, 20), (QList<double>{0, 6.5, 5, 8, 1, 2}));

    design.snap.mode = TimelineSnapMode::beat;
    QList<double> beats{0};
    for (int k = 0; k <= 40; ++k)
        beats.append(k * 0.5);
    EXPECT_EQ(TimelinePlayhead::snapTargets(design, dragged, 6.5, 20), beats) << "0 twice, then every beat to 20 s";
}

} // namespace
