#pragma once

#include "base/Geometry.h"

// Turning and dragging overlays in the viewer (top-left coordinates, y down, clockwise degrees).
namespace OverlayGeometry {

// The point turned about the centre; the angle is wrapped into [-180, 180) and counts as 0 when
// not finite.
Geometry::Point rotate(Geometry::Point point, Geometry::Point around, double degrees);

// A drag measured on screen, expressed in the frame of an overlay turned by `degrees`.
Geometry::Size localTranslation(Geometry::Size drag, double degrees);

} // namespace OverlayGeometry
