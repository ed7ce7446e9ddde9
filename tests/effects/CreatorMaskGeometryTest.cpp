/*
 * Checks the mapping between a preview quadrilateral and the unit square of the source, in both
 * directions. Corners run top left, top right, bottom right, bottom left, and must be reached from
 * (0, 0), (1, 0), (1, 1) and (0, 1). A geometry can hold a matrix and still be invalid, so the
 * tests look at both states.
 */
#include "effects/CreatorMaskGeometry.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Geometry::Point;

// The assertion ends only this helper, which keeps an empty optional from being read; the calling
// test runs on.
void expectPointNear(std::optional<Point> actual, Point expected, double tolerance = 1e-9)
{
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->x, expected.x, tolerance);
    EXPECT_NEAR(actual->y, expected.y, tolerance);
}

void expectSourceNear(std::optional<CreatorMaskPoint> actual, CreatorMaskPoint expected, double tolerance = 1e-9)
{
    ASSERT_TRUE(actual.has_value());
    EXPECT_NEAR(actual->x, expected.x, tolerance);
    EXPECT_NEAR(actual->y, expected.y, tolerance);
}

} // namespace

TEST(CreatorMaskGeometry, RectangleMapsBothWaysAndClampsOnRequest)
{
    const CreatorMaskGeometry geometry({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    ASSERT_TRUE(geometry.matrix.has_value());
    EXPECT_TRUE(geometry.valid());
    expectPointNear(geometry.viewPoint({0.5, 0.5}), {50, 25});
    // Without clamping, 150 / 100 stays 1.5. With it each axis is limited on its own, so (-30, 80)
    // goes from (-0.3, 1.6) to (0, 1).
    expectSourceNear(geometry.sourcePoint({150, 25}, false), {1.5, 0.5});
    expectSourceNear(geometry.sourcePoint({150, 25}, true), {1, 0.5});
    expectSourceNear(geometry.sourcePoint({-30, 80}, true), {0, 1});

    // The rectangle form gives the same corners in the same order.
    const CreatorMaskGeometry fromRect(Geometry::Rect{{0, 0}, {100, 50}});
    EXPECT_EQ(fromRect, geometry);
}

TEST(CreatorMaskGeometry, PerspectiveCornersMapToTheUnitSquareAndBack)
{
    // A trapezoid: not a parallelogram, so the map is projective.
    const CreatorMaskGeometry geometry({{40, 10}, {160, 30}, {190, 140}, {5, 120}});
    ASSERT_TRUE(geometry.valid());
    // The x sums of opposite corners differ, 40 + 190 against 160 + 5, which no affine map can
    // produce.
    EXPECT_NE((*geometry.matrix)[6], 0.0);
    const CreatorMaskPoint unitCorners[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
        expectPointNear(geometry.viewPoint(unitCorners[i]), geometry.corners[i]);
    for (const CreatorMaskPoint source : {CreatorMaskPoint{0.25, 0.75}, CreatorMaskPoint{0.6, 0.1},
                                          CreatorMaskPoint{0.5, 0.5}}) {
        const std::optional<Point> view = geometry.viewPoint(source);
        ASSERT_TRUE(view.has_value());
        expectSourceNear(geometry.sourcePoint(*view, false), source);
    }
}

TEST(CreatorMaskGeometry, UnusableCornersGiveNoMapOrAnInvalidOne)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const CreatorMaskGeometry three({{0, 0}, {100, 0}, {100, 50}});
    EXPECT_FALSE(three.matrix.has_value());
    EXPECT_FALSE(three.valid());
    EXPECT_FALSE(three.viewPoint({0.5, 0.5}).has_value());
    EXPECT_FALSE(three.sourcePoint({10, 10}, true).has_value());

    // One NaN coordinate is enough to leave the matrix empty.
    const CreatorMaskGeometry notANumber({{0, 0}, {100, nan}, {100, 50}, {0, 50}});
    EXPECT_FALSE(notANumber.matrix.has_value());
    EXPECT_FALSE(notANumber.valid());

    // Corners 1, 2 and 3 on one line: the projective terms cannot be solved.
    const CreatorMaskGeometry collinear({{0, 0}, {100, 0}, {50, 0}, {0, 0}});
    // 0 - 100 + 50 - 0 = -50 rules out an affine map, and the two edges meeting at corner 2 both
    // run along x, so their determinant is zero.
    EXPECT_FALSE(collinear.matrix.has_value());

    // Four equal corners make an (all-zero) affine map, but nothing maps back.
    const CreatorMaskGeometry collapsed({{7, 7}, {7, 7}, {7, 7}, {7, 7}});
    EXPECT_TRUE(collapsed.matrix.has_value());
    EXPECT_FALSE(collapsed.valid());
    EXPECT_FALSE(collapsed.sourcePoint({7, 7}, true).has_value());

    // A non-finite view position maps to nothing.
    const CreatorMaskGeometry good(Geometry::Rect{{0, 0}, {100, 50}});
    // Clamping must not turn NaN into an edge position.
    EXPECT_FALSE(good.sourcePoint({nan, 10}, true).has_value());
    EXPECT_FALSE(good.sourcePoint({std::numeric_limits<double>::infinity(), 10}, false).has_value());
}
