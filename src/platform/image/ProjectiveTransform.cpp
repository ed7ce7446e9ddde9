/*
 * Builds, applies, composes and inverts 3 × 3 projective maps held row by row in nine doubles.
 * Composition and inversion end in normalised(), because isAffine() and == compare coefficients
 * exactly and would otherwise tell apart two scalings of one map. mapping() solves for the
 * coefficients, then accepts them only if inverted() succeeds. A map or point that cannot be
 * computed comes back as an empty optional.
 */
#include "ProjectiveTransform.h"

#include <opencv2/core.hpp>

#include <cmath>

namespace {

// Scales the matrix so that m[8] is 1 where it can, keeping affine maps exactly affine.
ProjectiveTransform normalised(ProjectiveTransform t)
{
    // A common factor does not change the map: diag(2, 2, 2) becomes the identity. The divisor is
    // a copy because the loop overwrites m[8] too; with m[8] at 0 the map is returned unscaled.
    const double w = t.m[8];
    if (w != 0 && w != 1 && std::isfinite(w)) {
        for (double& value : t.m)
            value /= w;
        t.m[8] = 1;
    }
    return t;
}

bool finite(const ProjectiveTransform& t)
{
    for (double value : t.m) {
        if (!std::isfinite(value))
            return false;
    }
    return true;
}

} // namespace

ProjectiveTransform ProjectiveTransform::affine(const Geometry::AffineTransform& t)
{
    // a and b form the first column, not the first row: x' = a x + c y + tx.
    return {{t.a, t.c, t.tx, t.b, t.d, t.ty, 0, 0, 1}};
}

std::optional<ProjectiveTransform> ProjectiveTransform::mapping(const std::array<Geometry::Point, 4>& from,
                                                                const std::array<Geometry::Point, 4>& to)
{
    // Eight equations in the eight unknowns m[0] ... m[7], with m[8] = 1.
    cv::Matx<double, 8, 8> a;
    cv::Vec<double, 8> b;
    for (int i = 0; i < 4; ++i) {
        const double x = from[std::size_t(i)].x, y = from[std::size_t(i)].y;
        const double u = to[std::size_t(i)].x, v = to[std::size_t(i)].y;
        // u = (m[0] x + m[1] y + m[2]) / (m[6] x + m[7] y + 1), multiplied out to be linear in m.
        // For (2, 3) sent to u = 5 the row is 2, 3, 1, 0, 0, 0, -10, -15 with 5 on the right.
        const double rowU[8] = {x, y, 1, 0, 0, 0, -x * u, -y * u};
        const double rowV[8] = {0, 0, 0, x, y, 1, -x * v, -y * v};
        for (int j = 0; j < 8; ++j) {
            a(2 * i, j) = rowU[j];
            a(2 * i + 1, j) = rowV[j];
        }
        b[2 * i] = u;
        b[2 * i + 1] = v;
    }
    cv::Vec<double, 8> solution;
    if (!cv::solve(a, b, solution, cv::DECOMP_LU))
        return std::nullopt;
    ProjectiveTransform result;
    for (int j = 0; j < 8; ++j)
        result.m[std::size_t(j)] = solution[j];
    result.m[8] = 1;
    // Degenerate quadrilaterals can give a solvable but singular system on one side.
    if (!finite(result) || !result.inverted())
        return std::nullopt;
    return result;
}

std::optional<Geometry::Point> ProjectiveTransform::apply(Geometry::Point p) const
{
    // For an affine map w is 1. A negative w still yields a point.
    const double w = m[6] * p.x + m[7] * p.y + m[8];
    if (w == 0 || !std::isfinite(w))
        return std::nullopt;
    return Geometry::Point{(m[0] * p.x + m[1] * p.y + m[2]) / w, (m[3] * p.x + m[4] * p.y + m[5]) / w};
}

ProjectiveTransform ProjectiveTransform::concatenating(const ProjectiveTransform& next) const
{
    // next × this, as 3 × 3 matrices acting on column vectors.
    ProjectiveTransform result;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += next.m[std::size_t(row * 3 + k)] * m[std::size_t(k * 3 + column)];
            result.m[std::size_t(row * 3 + column)] = sum;
        }
    }
    return normalised(result);
}

std::optional<ProjectiveTransform> ProjectiveTransform::inverted() const
{
    const auto& a = m;
    // Cofactors of the first row, used for the determinant and again as the first column of the
    // inverse.
    const double c00 = a[4] * a[8] - a[5] * a[7];
    const double c01 = a[5] * a[6] - a[3] * a[8];
    const double c02 = a[3] * a[7] - a[4] * a[6];
    const double determinant = a[0] * c00 + a[1] * c01 + a[2] * c02;
    if (determinant == 0 || !std::isfinite(determinant))
        return std::nullopt;
    const double inverse = 1 / determinant;
    ProjectiveTransform result{{c00 * inverse, (a[2] * a[7] - a[1] * a[8]) * inverse, (a[1] * a[5] - a[2] * a[4]) * inverse,
                                c01 * inverse, (a[0] * a[8] - a[2] * a[6]) * inverse, (a[2] * a[3] - a[0] * a[5]) * inverse,
                                c02 * inverse, (a[1] * a[6] - a[0] * a[7]) * inverse, (a[0] * a[4] - a[1] * a[3]) * inverse}};
    // A determinant as tiny as 1e-310 passes the zero test, but its reciprocal overflows to
    // infinity and is caught here.
    if (!finite(result))
        return std::nullopt;
    return normalised(result);
}
