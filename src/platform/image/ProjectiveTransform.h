#pragma once

#include "base/Geometry.h"

#include <array>
#include <optional>

// A plane projective map (homography):
// x' = (m[0] x + m[1] y + m[2]) / w, y' = (m[3] x + m[4] y + m[5]) / w, w = m[6] x + m[7] y + m[8].
// Affine maps are the case m[6] = m[7] = 0, m[8] = 1, so framing, orientation, layer and crop
// transforms fold into one value and one resample.
struct ProjectiveTransform {
    std::array<double, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};

    bool operator==(const ProjectiveTransform&) const = default;

    static ProjectiveTransform affine(const Geometry::AffineTransform& transform);
    // The map sending each of `from` to the point of `to` at the same index; nothing when the four
    // points of either side do not span a quadrilateral (three of them on one line).
    static std::optional<ProjectiveTransform> mapping(const std::array<Geometry::Point, 4>& from,
                                                      const std::array<Geometry::Point, 4>& to);

    bool isAffine() const { return m[6] == 0 && m[7] == 0 && m[8] == 1; }
    bool isIdentity() const { return *this == ProjectiveTransform{}; }
    // Nothing where the point maps to infinity.
    std::optional<Geometry::Point> apply(Geometry::Point p) const;
    // This map first, then `next`.
    ProjectiveTransform concatenating(const ProjectiveTransform& next) const;
    ProjectiveTransform concatenating(const Geometry::AffineTransform& next) const
    {
        return concatenating(affine(next));
    }
    // Nothing when the map is singular or not finite.
    std::optional<ProjectiveTransform> inverted() const;
};
