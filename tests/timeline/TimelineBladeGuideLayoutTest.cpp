#include "timeline/TimelineBladeGuideLayout.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct LabelRow {
    double time;
    double fps;
    const char* text;
};

void PrintTo(const LabelRow& row, std::ostream* out)
{
    *out << row.time << " s at " << row.fps << " fps";
}

class BladeLabelTest : public ::testing::TestWithParam<LabelRow> {};

TEST_P(BladeLabelTest, ReadsMinutesSecondsAndFrames)
{
    EXPECT_EQ(TimelineBladeGuideLayout::label(GetParam().time, GetParam().fps), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Times, BladeLabelTest,
    ::testing::Values(LabelRow{62.5, 30, "01:02:15"}, LabelRow{0, 30, "00:00:00"},
                      // Minutes are not wrapped at an hour.
                      LabelRow{3725, 25, "62:05:00"},
                      // The frame of a time a hair under its frame boundary still counts.
                      LabelRow{1.0 + 2.0 / 30.0 - 1e-9, 30, "00:01:02"}, LabelRow{10.98, 50, "00:10:49"},
                      LabelRow{std::numeric_limits<double>::quiet_NaN(), 30, "00:00:00"},
                      LabelRow{2.5, std::numeric_limits<double>::infinity(), "00:02:00"}));

struct FrameRow {
    double lineX;
    double left;
    double expectedX;
};

void PrintTo(const FrameRow& row, std::ostream* out)
{
    *out << "line " << row.lineX << " visible from " << row.left;
}

class BladeLabelFrameTest : public ::testing::TestWithParam<FrameRow> {};

// A visible part 300 points wide starting at `left`, 40 points down.
TEST_P(BladeLabelFrameTest, StaysInsideTheVisiblePart)
{
    const QRectF visible(GetParam().left, 40, 300, 200);
    EXPECT_EQ(TimelineBladeGuideLayout::labelFrame(GetParam().lineX, visible),
              QRectF(GetParam().expectedX, 40, 80, 18));
}

INSTANTIATE_TEST_SUITE_P(Lines, BladeLabelFrameTest,
                         ::testing::Values(FrameRow{100, 0, 106},
                                           // Near the right edge: 86 points before the visible maximum.
                                           FrameRow{250, 0, 214}, FrameRow{900, 0, 214},
                                           // Scrolled: never before the visible minimum.
                                           FrameRow{10, 500, 500}, FrameRow{600, 500, 606},
                                           FrameRow{795, 500, 714}));

TEST(BladeGuideTimeTest, FollowsTheSnapSettings)
{
    TimelineSnapSettings snap;
    // Clip edges: the frame under the pointer.
    EXPECT_DOUBLE_EQ(TimelineBladeGuideLayout::time(105, 42, 30, snap), 2.5);
    // Beat grid at 120 bpm: half-second lines, so 2.3 s goes to 2.5 s.
    snap.mode = TimelineSnapMode::beat;
    EXPECT_DOUBLE_EQ(TimelineBladeGuideLayout::time(2.3 * 42, 42, 30, snap), 2.5);
    EXPECT_EQ(TimelineBladeGuideLayout::time(10, 0, 30, snap), 0);
}

} // namespace
