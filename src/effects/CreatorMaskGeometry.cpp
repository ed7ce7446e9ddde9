/*
 * Builds the projective map from the unit square to four corners and evaluates it in both
 * directions. The constructors store the corners and, when possible, the matrix; viewPoint applies
 * it and sourcePoint solves it backwards. Without a matrix both return nothing.
 */
#include "CreatorMaskGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double parallelogramTolerance = 1e-9;
constexpr double singularTolerance = 1e-12;

bool finitePoint(Geometry::Point p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

CreatorMaskGeometry::CreatorMaskGeometry(const QList<Geometry::Point>& corners) : corners(corners)
{
    // An early return keeps the corners but leaves the matrix absent.
    if (corners.size() != 4 || !std::all_of(corners.cbegin(), corners.cend(), finitePoint))
        return;
    const auto [x0, y0] = corners[0];
    const auto [x1, y1] = corners[1];
    const auto [x2, y2] = corners[2];
    const auto [x3, y3] = corners[3];
    // Both sums are zero when opposite sides are parallel and equal, as in a rectangle. Then g and
    // h stay 0 and the map is affine.
    const double sx = x0 - x1 + x2 - x3;
    const double sy = y0 - y1 + y2 - y3;
    double g = 0, h = 0;
    if (std::abs(sx) + std::abs(sy) > parallelogramTolerance) {
        const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
        const double det = dx1 * dy2 - dx2 * dy1;
        // A zero determinant means that the second, third and fourth corners lie on one line.
        if (std::abs(det) <= singularTolerance)
            return;
        g = (sx * dy2 - dx2 * sy) / det;
        h = (dx1 * sy - sx * dy1) / det;
    }
    // At u = 1, v = 0 the x formula gives (x1 + g x1) / (g + 1) = x1, the top-right corner.
    matrix = std::array<double, 9>{
        x1 - x0 + g * x1, x3 - x0 + h * x3, x0, y1 - y0 + g * y1, y3 - y0 + h * y3, y0, g, h, 1,
    };
}

CreatorMaskGeometry::CreatorMaskGeometry(const Geometry::Rect& rect)
    : CreatorMaskGeometry(QList<Geometry::Point>{{rect.minX(), rect.minY()},
                                                 {rect.maxX(), rect.minY()},
                                                 {rect.maxX(), rect.maxY()},
                                                 {rect.minX(), rect.maxY()}})
{
}

// A parallelogram squashed to a line or a point still gets a matrix, since the constructor tests
// no determinant for it. Solving for the centre exposes it.
bool CreatorMaskGeometry::valid() const
{
    if (!matrix)
        return false;
    Geometry::Point centre;
    for (const Geometry::Point& corner : corners) {
        centre.x += corner.x * 0.25;
        centre.y += corner.y * 0.25;
    }
    return sourcePoint(centre, false).has_value();
}

std::optional<Geometry::Point> CreatorMaskGeometry::viewPoint(const CreatorMaskPoint& point) const
{
    if (!matrix)
        return std::nullopt;
    const auto& [a, b, c, d, e, f, g, h, one] = *matrix;
    // The denominator is zero on the line that the projection sends to infinity, where no view
    // position exists.
    const double denominator = g * point.x + h * point.y + one;
    if (std::abs(denominator) <= singularTolerance)
        return std::nullopt;
    return Geometry::Point{(a * point.x + b * point.y + c) / denominator,
                           (d * point.x + e * point.y + f) / denominator};
}

std::optional<CreatorMaskPoint> CreatorMaskGeometry::sourcePoint(Geometry::Point position, bool clamped) const
{
    if (!matrix || !finitePoint(position))
        return std::nullopt;
    [[maybe_unused]] const auto& [a, b, c, d, e, f, g, h, one] = *matrix;
    const double X = position.x, Y = position.y;
    // (a − X g) u + (b − X h) v = X − c and (d − Y g) u + (e − Y h) v = Y − f, by Cramer's rule.
    const double m11 = a - X * g, m12 = b - X * h, r1 = X - c;
    const double m21 = d - Y * g, m22 = e - Y * h, r2 = Y - f;
    const double det = m11 * m22 - m12 * m21;
    if (std::abs(det) <= singularTolerance)
        return std::nullopt;
    double u = (r1 * m22 - m12 * r2) / det;
    double v = (m11 * r2 - r1 * m21) / det;
    if (!std::isfinite(u) || !std::isfinite(v))
        return std::nullopt;
    // Limiting comes after solving, so a pointer outside the clip lands on its edge; otherwise it
    // keeps values beyond 0 to 1.
    if (clamped) {
        u = std::clamp(u, 0.0, 1.0);
        v = std::clamp(v, 0.0, 1.0);
    }
    return CreatorMaskPoint{u, v};
}
