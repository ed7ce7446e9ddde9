#pragma once

// Points, sizes, rectangles and affine transforms, and the one place that converts between
// top-left coordinates (placements, views; y down) and bottom-left coordinates (images; y up).

namespace Geometry {

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;
    bool operator==(const Rect&) const = default;

    double minX() const { return origin.x; }
    double minY() const { return origin.y; }
    double maxX() const { return origin.x + size.width; }
    double maxY() const { return origin.y + size.height; }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    bool isEmpty() const { return !(size.width > 0) || !(size.height > 0); }
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    Rect intersected(const Rect& other) const; // empty rect at the origin when they do not meet
};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    bool operator==(const AffineTransform&) const = default;

    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise by `radians` in a y-up space (clockwise on a y-down screen).
    static AffineTransform rotation(double radians);

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The bounding box of the transformed corners.
    Rect apply(const Rect& r) const;
    // This transform first, then `next`.
    AffineTransform concatenating(const AffineTransform& next) const;
    bool isIdentity() const { return *this == AffineTransform{}; }
    double determinant() const { return a * d - b * c; }
    // The identity when the transform cannot be inverted.
    AffineTransform inverted() const;
};

// Flip between top-left (y down) and bottom-left (y up) coordinates in a space of the given height.
Point flipped(Point p, double spaceHeight);
Rect flipped(const Rect& r, double spaceHeight);
// The transform that flips y in a space of the given height (its own inverse).
AffineTransform flipTransform(double spaceHeight);

} // namespace Geometry
