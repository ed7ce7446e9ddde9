/*
 * Checks the arithmetic that places motion keys and the playhead on a strip and turns a pointer
 * position back into a time. The mappings share one layout, a margin of 10 points on both sides
 * and a usable width of at least 1, and one frame grid in which a rate below 1 counts as 1. Going
 * from pointer to time also rounds to a frame, so it is not an exact inverse.
 */
#include "motion/CreatorMotionKeyStripGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

namespace G = CreatorMotionKeyStripGeometry;
using Range = G::Range;

TEST(CreatorMotionKeyStripGeometry, FractionsMapOntoTheWidthInsideTenPointMargins)
{
    struct Case {
        double width;
        double fraction;
        double x;
    };
    const QList<Case> cases{
        {220, 0, 10}, {220, 1, 210}, {220, 0.5, 110}, {220, 1.25, 260}, {220, -0.1, -10},
        {20, 1, 11}, {5, 0.5, 10.5}, // 20 pt or narrower: a usable width of 1 pt
    };
    // Fractions outside 0 to 1 are not held back: 1.25 lands at 10 + 1.25 * 200 = 260, beyond the
    // strip.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(G::x(c.fraction, c.width), c.x) << c.width << " " << c.fraction;
    EXPECT_DOUBLE_EQ(G::usableWidth(0), 1);
    EXPECT_DOUBLE_EQ(G::usableWidth(420), 400);
}

TEST(CreatorMotionKeyStripGeometry, PlayheadUsesASpanOfAtLeastOneFrameHeldInTheStrip)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double position;
        Range range;
        int fps;
        double span;
        double fraction;
    };
    const QList<Case> cases{
        {"middle", 3, {2, 4}, 30, 2, 0.5},
        {"before the span", 1, {2, 4}, 30, 2, 0},
        {"after the span", 9, {2, 4}, 30, 2, 1},
        {"shorter than a frame", 0.02, {0, 0.02}, 30, 1.0 / 30, 0.6},
        {"empty span", 5, {5, 5}, 30, 1.0 / 30, 0},
        {"fps 0 is 1", 0.5, {0, 0.2}, 0, 1, 0.5},
        {"negative fps is 1", 0.25, {0, 0.1}, -24, 1, 0.25},
        {"not a number", nan, {0, 4}, 30, 4, 0},
    };
    // The span is widened before dividing, so an empty range cannot divide by zero. For 0.02 s at
    // 30 fps it becomes 1/30 s, which puts a playhead at 0.02 s at 0.6 and not at the end.
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(G::span(c.range, c.fps), c.span) << c.name;
        EXPECT_DOUBLE_EQ(G::playheadFraction(c.position, c.range, c.fps), c.fraction) << c.name;
    }
}

TEST(CreatorMotionKeyStripGeometry, ScrubbingSeeksTheFrameUnderThePointer)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double x;
        double width;
        Range range;
        int fps;
        double time;
    };
    // A strip 320 wide over 0…3 s: each point of the usable 300 is 0.01 s.
    const QList<Case> cases{
        {"1.02 s rounds to frame 31", 112, 320, {0, 3}, 30, 31.0 / 30},
        {"at the leading margin", 10, 320, {1, 3}, 30, 1},
        {"before it", 0, 320, {1, 3}, 30, 1},
        {"past the trailing margin", 400, 320, {0, 3}, 30, 3},
        {"halves round away from zero", 15, 320, {0, 3}, 10, 0.1},
        {"negative span start", 10, 320, {-1.04, 3}, 10, -1},
        {"fps 0 scrubs whole seconds", 112, 320, {0, 3}, 0, 1},
        {"shorter than a frame", 1000, 320, {0, 0.02}, 30, 1.0 / 30},
        {"narrow strip", 10.5, 10, {0, 2}, 30, 1},
        {"not a number", nan, 320, {2, 3}, 30, 2},
    };
    // At x 112 the pointer is 102 points in, or 1.02 s, which is 30.6 frames and rounds to 31. A
    // start of -1.04 s at 10 fps is -10.4 frames and gives -1 s.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(G::scrubTime(c.x, c.width, c.range, c.fps), c.time) << c.name;
}

TEST(CreatorMotionKeyStripGeometry, LabelsShowBoundsInSecondsAndTheKeyCount)
{
    // The double nearest to 1.005 lies slightly below it, so two decimals give 1.00.
    EXPECT_EQ(G::boundText(1.005), QStringLiteral("1.00s"));
    EXPECT_EQ(G::boundText(12.5), QStringLiteral("12.50s"));
    EXPECT_EQ(G::countText(0), QStringLiteral("0 motion points"));
    EXPECT_EQ(G::countText(3), QStringLiteral("3 motion points"));
}

} // namespace
