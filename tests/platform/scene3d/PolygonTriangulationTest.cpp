/*
 * Checks polygon triangulation by geometry rather than by an expected list of triangles, so a
 * different but equally valid division still passes. Well-formed outlines, with and without holes,
 * must be covered exactly by counter-clockwise triangles, while degenerate ones must merely end
 * without a triangle of zero or negative area. The shared helpers build the contours and measure
 * signed area.
 */
#include "platform/scene3d/PolygonTriangulation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Points = QList<QPointF>;

// Shoelace formula; the remainder joins the last point to the first. Counter-clockwise contours
// are positive with y up, and reversed ones negative.
double signedArea(const Points& c)
{
    double sum = 0;
    for (int i = 0; i < c.size(); ++i)
        sum += c[i].x() * c[(i + 1) % c.size()].y() - c[(i + 1) % c.size()].x() * c[i].y();
    return sum / 2;
}

Points reversed(Points points)
{
    std::reverse(points.begin(), points.end());
    return points;
}

Points rectangle(double x, double y, double w, double h)
{
    return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

struct Case {
    const char* name;
    Points outline;
    QList<Points> holes;
    double area;
};

} // namespace

// Expected areas are worked out by hand: the comb loses two gaps 2 wide and 8 high, 100 - 32 = 68,
// and the aligned holes leave 200 - 36 - 36 - 4 = 124.
TEST(PolygonTriangulationTest, CoversTheAreaWithCounterClockwiseTriangles)
{
    // A comb: a concave outline with several teeth.
    Points comb{{0, 0}, {10, 0}, {10, 10}, {8, 10}, {8, 2}, {6, 2}, {6, 10}, {4, 10}, {4, 2}, {2, 2}, {2, 10}, {0, 10}};
    // An outline whose holes share x and y with each other and with bridge points.
    const QList<Case> cases{
        {"square", rectangle(0, 0, 4, 4), {}, 16},
        {"comb", comb, {}, 100 - 2 * 2 * 8},
        {"ring", rectangle(0, 0, 10, 10), {reversed(rectangle(3, 3, 4, 4))}, 84},
        {"two holes", rectangle(0, 0, 20, 10), {reversed(rectangle(2, 2, 5, 5)), reversed(rectangle(12, 2, 5, 5))}, 150},
        {"aligned holes", rectangle(0, 0, 10, 20),
         {reversed(rectangle(2, 2, 6, 6)), reversed(rectangle(2, 10, 6, 6)), reversed(rectangle(4, 17, 2, 2))}, 124},
        {"hole in a comb", comb, {reversed(rectangle(0.5, 0.5, 9, 1))}, 100 - 32 - 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Triangle indices count through the outline first and then the holes in their given
        // order, so the points are joined the same way.
        Points all = c.outline;
        for (const Points& hole : c.holes)
            all += hole;
        const auto triangles = PolygonTriangulation::triangulate(c.outline, c.holes);
        double area = 0;
        for (const auto& t : triangles) {
            for (int i : t)
                ASSERT_TRUE(i >= 0 && i < all.size());
            const double a = signedArea({all[t[0]], all[t[1]], all[t[2]]});
            EXPECT_GT(a, 0);
            area += a;
        }
        EXPECT_NEAR(area, c.area, 1e-9);
    }
}

TEST(PolygonTriangulationTest, DegenerateInputEndsWithoutBadTriangles)
{
    const QList<Points> inputs{
        {{0, 0}, {1, 0}},
        {{0, 0}, {1, 1}, {2, 2}, {3, 3}},
        {{0, 0}, {2, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}, {0, 0}},
        {{0, 0}, {4, 0}, {0, 4}, {4, 4}}, // a bow tie crosses itself
    };
    for (const Points& points : inputs) {
        const auto triangles = PolygonTriangulation::triangulate(points, {});
        for (const auto& t : triangles)
            EXPECT_GT(signedArea({points[t[0]], points[t[1]], points[t[2]]}), 0);
    }
}
