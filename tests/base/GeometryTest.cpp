/*
 * Pins down the small arithmetic and text helpers that other code builds on: angle wrapping,
 * rounding, media time, affine transforms, rectangles and path names. Most checks compare exact
 * values; a tolerance is used where a rotation brings in rounding errors.
 */
#include "base/Geometry.h"
#include "base/MediaTime.h"
#include "base/Numeric.h"
#include "base/PathText.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace Geometry;

TEST(Numeric, WrapsAnglesIntoHalfOpenRange)
{
    // The range includes -180 but not 180, so 180 becomes -180. 540 less one turn is 180, which
    // wraps again to -180.
    const std::pair<double, double> cases[] = {{0, 0},      {180, -180}, {-180, -180}, {190, -170}, {-190, 170},
                                               {540, -180}, {359, -1},   {720.5, 0.5}, {-725, -5}};
    for (const auto& [angle, wrapped] : cases)
        EXPECT_DOUBLE_EQ(Numeric::wrapAngle(angle), wrapped) << angle;
    // Infinity and NaN have no place in the range and give 0, so they do not spread into later
    // sums.
    EXPECT_EQ(Numeric::wrapAngle(std::numeric_limits<double>::infinity()), 0);
    EXPECT_EQ(Numeric::wrapAngle(std::nan("")), 0);
}

TEST(Numeric, RoundsHalvesAwayFromZero)
{
    EXPECT_EQ(Numeric::roundHalfAwayFromZero(2.5), 3);
    EXPECT_EQ(Numeric::roundHalfAwayFromZero(-2.5), -3);
    EXPECT_EQ(Numeric::roundHalfAwayFromZero(640.5), 641);
}

TEST(MediaTime, CountsSixtyThousandthsOfASecond)
{
    EXPECT_EQ(MediaTime::fromSeconds(1.5).value, 90000);
    EXPECT_EQ(MediaTime::fromSeconds(1.0 / 120000.0).value, 1); // half a tick rounds away from zero
    EXPECT_EQ(MediaTime::fromSeconds(-1.0 / 120000.0).value, -1);
    EXPECT_EQ(MediaTime::fromSeconds(std::nan("")).value, 0);
    EXPECT_DOUBLE_EQ(MediaTime{30000}.seconds(), 0.5);
}

TEST(Geometry, TransformsComposeInOrderAndInvert)
{
    const auto scale = AffineTransform::scale(2, 3);
    const auto move = AffineTransform::translation(10, 20);
    const Point p{1, 1};
    // The left transform is applied first: (1, 1) scales to (2, 3) and moves to (12, 23). In the
    // other order it moves to (11, 21) and scales to (22, 63).
    EXPECT_EQ(scale.concatenating(move).apply(p), (Point{12, 23}));
    EXPECT_EQ(move.concatenating(scale).apply(p), (Point{22, 63}));
    const auto t = scale.concatenating(AffineTransform::rotation(0.3)).concatenating(move);
    const Point back = t.inverted().apply(t.apply(p));
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 1, 1e-12);
    // A scale of 0 on one axis cannot be undone; the result is then the identity, not a matrix of
    // infinities.
    EXPECT_TRUE(AffineTransform::scale(0, 1).inverted().isIdentity());
}

TEST(Geometry, RotationTurnsClockwiseOnAYDownScreen)
{
    // A quarter turn in y-up space maps +x to +y; seen on a y-down screen that is clockwise.
    const Point q = AffineTransform::rotation(M_PI / 2).apply(Point{1, 0});
    EXPECT_NEAR(q.x, 0, 1e-12);
    EXPECT_NEAR(q.y, 1, 1e-12);
}

TEST(Geometry, FlipsBetweenTopLeftAndBottomLeft)
{
    const Rect r{{10, 20}, {30, 40}};
    // The flipped origin is the height less the old bottom edge: 100 - (20 + 40) = 40. A point has
    // no height of its own, so 30 becomes 70 below.
    EXPECT_EQ(flipped(r, 100), (Rect{{10, 40}, {30, 40}}));
    EXPECT_EQ(flipped(flipped(r, 100), 100), r);
    EXPECT_EQ(flipTransform(100).apply(Point{5, 30}), (Point{5, 70}));
    EXPECT_EQ(flipTransform(100).apply(r), flipped(r, 100));
    // The first rectangle ends at (40, 60), which leaves 5 by 5 from (35, 55).
    EXPECT_EQ(r.intersected(Rect{{35, 55}, {100, 100}}), (Rect{{35, 55}, {5, 5}}));
    EXPECT_TRUE(r.intersected(Rect{{100, 100}, {1, 1}}).isEmpty());
}

TEST(PathText, NamesAndExtensionsFromTheTextAlone)
{
    struct Case {
        const char* path;
        const char* name;
        const char* extension;
        const char* stem;
    };
    // Only the last dot starts an extension, a leading dot belongs to the name, and a trailing
    // slash is dropped unless it is the whole path.
    const Case cases[] = {
        {"/Volumes/Drive/Shoot/A001.R3D", "A001.R3D", "R3D", "A001"},
        {"/x/clip.r3d.mov", "clip.r3d.mov", "mov", "clip.r3d"},
        {"/x/folder/", "folder", "", "folder"},
        {"/x/.hidden", ".hidden", "", ".hidden"},
        {"plain", "plain", "", "plain"},
        {"/", "/", "", "/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathText::lastComponent(QString::fromUtf8(c.path)), QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(PathText::extension(QString::fromUtf8(c.path)), QString::fromUtf8(c.extension)) << c.path;
        EXPECT_EQ(PathText::stem(QString::fromUtf8(c.path)), QString::fromUtf8(c.stem)) << c.path;
    }
}
