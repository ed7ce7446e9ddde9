#pragma once

#include "base/Geometry.h"
#include "model/Creator3DOrientation.h"
#include "model/Creator3DTextConfiguration.h"

// One pointer drag on the 3D orientation control: the sphere turns and tilts, the ring around it
// rolls. Positions are in the control's coordinates (y down).
struct Creator3DOrientationDrag {
    enum class Part { orbit, roll };

    Creator3DOrientation origin;
    Geometry::Point start;
    double diameter = 1;
    Part part = Part::orbit;

    // A press at `start` on a control `diameter` points across: farther than 0.36 x diameter from
    // the centre grabs the ring.
    Creator3DOrientationDrag(const Creator3DTextConfiguration& configuration, Geometry::Point start, double diameter);

    bool operator==(const Creator3DOrientationDrag&) const = default;

    // The orientation with the pointer at `at`; yaw and pitch stay within +-85, the roll is wrapped.
    Creator3DOrientation orientation(Geometry::Point at) const;
};
