/*
 * Does the rectangle and affine-transform arithmetic, with plain values in and out and no shared
 * state. A transformed rectangle is rebuilt as a minimum corner plus a size, so the result stays
 * axis-aligned.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>

namespace Geometry {

Rect Rect::intersected(const Rect& other) const
{
    const double x0 = std::max(minX(), other.minX());
    const double y0 = std::max(minY(), other.minY());
    const double x1 = std::min(maxX(), other.maxX());
    const double y1 = std::min(maxY(), other.maxY());
    // Rectangles that only touch do not meet: x ranges 0 to 10 and 10 to 20 give x0 = x1 = 10. The
    // negated tests also turn a NaN edge into the empty result.
    if (!(x1 > x0) || !(y1 > y0))
        return {};
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

AffineTransform AffineTransform::rotation(double radians)
{
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0, 0};
}

Rect AffineTransform::apply(const Rect& r) const
{
    const Point corners[] = {apply(r.origin), apply(Point{r.maxX(), r.minY()}), apply(Point{r.minX(), r.maxY()}),
                             apply(Point{r.maxX(), r.maxY()})};
    // All four corners count, because a rotation can make any of them the extreme one. A 2 by 1
    // box at the origin turned by 90 degrees spans x from -1 to 0 and y from 0 to 2.
    double x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Point& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// Order matters: a translation by 10 followed by a scale of 2 gives tx = 20, the reverse gives 10.
AffineTransform AffineTransform::concatenating(const AffineTransform& next) const
{
    return {a * next.a + b * next.c,
            a * next.b + b * next.d,
            c * next.a + d * next.c,
            c * next.b + d * next.d,
            tx * next.a + ty * next.c + next.tx,
            tx * next.b + ty * next.d + next.ty};
}

AffineTransform AffineTransform::inverted() const
{
    const double det = determinant();
    if (det == 0 || !std::isfinite(det))
        return {};
    return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
}

Point flipped(Point p, double spaceHeight)
{
    return {p.x, spaceHeight - p.y};
}

Rect flipped(const Rect& r, double spaceHeight)
{
    // The origin is the minimum corner in both spaces, so the height comes off too: y 10 with
    // height 20 in a space of 100 becomes 70.
    return {{r.origin.x, spaceHeight - r.origin.y - r.size.height}, r.size};
}

AffineTransform flipTransform(double spaceHeight)
{
    return {1, 0, 0, -1, 0, spaceHeight};
}

} // namespace Geometry
