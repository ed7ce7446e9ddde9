#pragma once

#include "base/Geometry.h"

#include <optional>

// The subject picker's geometry: the frame shown within 600 × 360 points and the box dragged over
// it, in points from the shown image's top left.
namespace ReframeSubjectPickerGeometry {

inline constexpr double maximumWidth = 600;
inline constexpr double maximumHeight = 360;
// The least width and height of a usable box, in points.
inline constexpr double minimumSide = 12;
// A press becomes a drag once it has moved this far.
inline constexpr double dragDistance = 2;

// min(600 / w, 360 / h): smaller images are enlarged to fit. 0 for an image without area.
double scale(Geometry::Size image);
// The image's size on screen.
Geometry::Size displaySize(Geometry::Size image);
// The rectangle spanned by the two points, each first held inside the shown image.
Geometry::Rect box(Geometry::Point start, Geometry::Point current, Geometry::Size display);
// Whether the box is at least 12 points wide and high.
bool usable(const std::optional<Geometry::Rect>& box);
// The box normalised to the shown image with the origin at its lower left.
Geometry::Rect normalized(const Geometry::Rect& box, Geometry::Size display);

} // namespace ReframeSubjectPickerGeometry
