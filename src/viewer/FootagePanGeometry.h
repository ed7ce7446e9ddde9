#pragma once

#include "viewer/FormatEditTool.h"

#include "model/VideoFraming.h"

#include "base/Geometry.h"

#include <QList>

#include <optional>

// The geometry of the on-canvas framing view: where a framing puts the source picture in a view
// laid over the output's preview (points, origin top-left, y down), its handles, and what a drag
// does to the framing.
namespace FootagePanGeometry {

inline constexpr double handleInset = 7;     // handles stay this far inside the view
inline constexpr double knobDistance = 40;   // rotation knob from the picture centre
inline constexpr double grabRadius = 12;     // a press this close takes the knob or a handle

// A normalised source point (x right, y down, 0 ... 1) in view coordinates.
Geometry::Point toView(const VideoFraming& framing, Geometry::Size source, Geometry::Size view, double u, double v);
Geometry::Point center(const VideoFraming& framing, Geometry::Size source, Geometry::Size view);
// The crop rectangle's corners in crop mode, else the distortion points, in view coordinates.
QList<Geometry::Point> corners(const VideoFraming& framing, FormatEditTool mode, Geometry::Size source,
                               Geometry::Size view);
// The corners, then (outside distort mode) the top, right, bottom and left edge midpoints, each
// kept handleInset inside the view.
QList<Geometry::Point> handlePoints(const VideoFraming& framing, FormatEditTool mode, Geometry::Size source,
                                    Geometry::Size view);
Geometry::Point knob(const VideoFraming& framing, Geometry::Size source, Geometry::Size view);

// What a press at a point grabs: the knob (transform mode) first, else the first handle in reach.
struct Grab {
    bool rotating = false;
    std::optional<int> handle;
    bool operator==(const Grab&) const = default;
};
Grab grab(const VideoFraming& framing, FormatEditTool mode, Geometry::Size source, Geometry::Size view,
          Geometry::Point at);

// A running drag: where and on what it started.
struct Drag {
    Geometry::Point start;
    VideoFraming startFraming;
    Grab grabbed;
    double initialAngle = 0;    // radians, pointer around the picture centre
    double initialDistance = 1; // points from the picture centre, at least 1
};
Drag beginDrag(const VideoFraming& framing, FormatEditTool mode, Geometry::Size source, Geometry::Size view,
               Geometry::Point at);

// The framing for the pointer at `at`, computed from the drag's start; `current` is the last
// accepted framing, whose centre a rotation turns around. Nothing when the view has no area or
// the result does not validate.
std::optional<VideoFraming> dragStep(const Drag& drag, const VideoFraming& current, FormatEditTool mode,
                                     Geometry::Size source, Geometry::Size view, Geometry::Point at);

} // namespace FootagePanGeometry
