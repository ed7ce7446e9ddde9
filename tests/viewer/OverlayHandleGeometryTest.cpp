/*
 * Checks the geometry of the handles around an overlay: where the rotation knob, its spoke and the
 * strips on edges and corners sit, and how a drag turns into growth. Angles are in degrees and
 * turn clockwise, with y growing downwards; anchors are signs per axis, such as (1, 0) for the
 * right edge. Handles are placed by turning an offset from the centre, while a drag goes the
 * opposite way, back into the item's own axes.
 */
#include "viewer/OverlayHandleGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

namespace H = OverlayHandleGeometry;
using P = Geometry::Point;

// The sine and cosine of a quarter turn in radians aren't exact, so points are compared within
// 1e-9.
void expectNear(P actual, P expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
}

struct AngleCase {
    P pointer;
    double angle;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the case
// type; without it a failing case would be printed as raw bytes.
void PrintTo(const AngleCase& c, std::ostream* os)
{
    *os << "(" << c.pointer.x << ", " << c.pointer.y << ") -> " << c.angle;
}

class PointerAngleTest : public ::testing::TestWithParam<AngleCase> {};

TEST_P(PointerAngleTest, MeasuresClockwiseFromUp)
{
    EXPECT_DOUBLE_EQ(H::pointerAngle(GetParam().pointer, {100, 100}), GetParam().angle);
}

INSTANTIATE_TEST_SUITE_P(Pointers, PointerAngleTest,
                         ::testing::Values(AngleCase{{100, 40}, 0}, AngleCase{{160, 100}, 90},
                                           AngleCase{{100, 160}, -180}, // straight below: -180, not 180
                                           AngleCase{{40, 100}, -90}, AngleCase{{100, 100}, 0},
                                           AngleCase{{150, 50}, 45}));

TEST(OverlayHandleGeometryTest, NonFinitePointerGivesZero)
{
    EXPECT_EQ(H::pointerAngle({std::numeric_limits<double>::quiet_NaN(), 0}, {0, 0}), 0);
}

TEST(OverlayHandleGeometryTest, KnobAndSpokeTurnWithTheAngle)
{
    expectNear(H::knobPoint({100, 100}, 50, 0), {100, 50});
    expectNear(H::knobPoint({100, 100}, 50, 90), {150, 100});
    const H::Segment turned = H::spoke({100, 100}, 50, 90);
    expectNear(turned.from, {130, 100});
    expectNear(turned.to, {150, 100});
}

TEST(OverlayHandleGeometryTest, CornersOnlyKeepsTheFourCorners)
{
    // The results are indexes into boundaryAnchors(), so its order matters: edges at 0 to 3,
    // corners at 4 to 7.
    EXPECT_EQ(H::shownAnchors(H::boundaryAnchors(), true), (QList<int>{4, 5, 6, 7}));
    EXPECT_EQ(H::shownAnchors(H::boundaryAnchors(), false), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(OverlayHandleGeometryTest, StripsAlongEdgesSquaresAtCorners)
{
    // An edge strip is 10 thick and 10 shorter than its edge: 80 − 10 = 70, 200 − 10 = 190.
    EXPECT_EQ(H::stripSize({1, 0}, {200, 80}), (Geometry::Size{10, 70}));
    EXPECT_EQ(H::stripSize({0, -1}, {200, 80}), (Geometry::Size{190, 10}));
    EXPECT_EQ(H::stripSize({-1, 1}, {200, 80}), (Geometry::Size{10, 10}));
    // Under 11 points on an axis the edge strips stay 1 point long.
    EXPECT_EQ(H::stripSize({1, 0}, {200, 6}), (Geometry::Size{10, 1}));
    EXPECT_EQ(H::stripSize({0, 1}, {4, 80}), (Geometry::Size{1, 10}));

    expectNear(H::stripCenter({1, 0}, {100, 100}, {200, 80}, 0), {200, 100});
    // The offset (100, 0) to the right edge turns into (0, 100), straight down.
    expectNear(H::stripCenter({1, 0}, {100, 100}, {200, 80}, 90), {100, 200});
    expectNear(H::stripCenter({-1, -1}, {100, 100}, {200, 80}, 0), {0, 60});
}

struct GrowthCase {
    P anchor;
    Geometry::Size drag;
    double angle;
    Geometry::Size growth;
};

void PrintTo(const GrowthCase& c, std::ostream* os)
{
    *os << "anchor (" << c.anchor.x << ", " << c.anchor.y << ") drag (" << c.drag.width << ", " << c.drag.height
        << ") at " << c.angle;
}

class GrowthTest : public ::testing::TestWithParam<GrowthCase> {};

TEST_P(GrowthTest, ReportsSignedGrowthInTheItemsAxes)
{
    // The drag is turned back by the angle, then multiplied by the anchor's sign per axis. At 180
    // a drag of (−10, −10) becomes (10, 10), and the (−1, −1) corner makes that a shrink by 10
    // each way.
    const Geometry::Size g = H::growth(GetParam().anchor, GetParam().drag, GetParam().angle);
    EXPECT_NEAR(g.width, GetParam().growth.width, 1e-9);
    EXPECT_NEAR(g.height, GetParam().growth.height, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Drags, GrowthTest,
                         ::testing::Values(GrowthCase{{1, 0}, {20, 5}, 0, {20, 0}},   // outwards, other axis 0
                                           GrowthCase{{-1, 0}, {20, 0}, 0, {-20, 0}}, // left edge dragged inwards
                                           GrowthCase{{0, -1}, {0, -15}, 0, {0, 15}},
                                           GrowthCase{{1, 1}, {10, 30}, 0, {10, 30}},
                                           GrowthCase{{1, 0}, {0, 20}, 90, {20, 0}}, // turned item: down is its width
                                           GrowthCase{{-1, -1}, {-10, -10}, 180, {-10, -10}}));

} // namespace
