#pragma once

#include "model/CreatorMotionPose.h"
#include "model/VideoGraphic.h"
#include "model/VideoGraphicLayout.h"
#include "model/VideoVisualEffects.h"

#include "base/Geometry.h"

#include <optional>

// What one graphic raster is drawn from: the graphic still, centred and unrotated, so moving,
// turning or animating it along its path never asks for a new raster.
struct PreviewGraphicRenderInput {
    bool rendersContent = true;
    std::optional<VideoVisualEffects> effects;
    double seconds = 0;        // on a 1/30 s grid for a GIF, else 0
    VideoGraphic item;         // without per-output layouts or movement
    VideoGraphicLayout layout; // x 0.5, y 0.5, the graphic's width and height, rotation 0
    Geometry::Size size;       // the preview in points
    double scale = 1;          // display scale

    bool operator==(const PreviewGraphicRenderInput&) const = default;

    // (ceil(width × scale), ceil(height × scale)).
    Geometry::Size pixelSize() const;

    static PreviewGraphicRenderInput make(const VideoGraphic& item, double seconds,
                                          const std::optional<VideoVisualEffects>& effects,
                                          const VideoGraphicLayout& layout, Geometry::Size size, double scale,
                                          bool rendersContent);
};

namespace PreviewGraphicGeometry {

// A graphic is never shown smaller than this on either side.
inline constexpr double minimumSide = 8;

// The time a GIF frame is asked for: `seconds` on the 1/30 s grid, halves away from zero.
double gifSeconds(double seconds);

// The graphic's movement at `seconds`: the recording's pose when one is given, else its path
// while movement is on, else the rest pose.
CreatorMotionPose pose(const VideoGraphic& item, double seconds, const std::optional<CreatorMotionPose>& recordingPose);

// The shown centre, in points, with a live drag.
Geometry::Point center(Geometry::Size size, const VideoGraphicLayout& layout, const CreatorMotionPose& pose,
                       Geometry::Size translation);
// The shown size, in points, with a live resize counted on both sides; at least 8 per side.
Geometry::Size extent(Geometry::Size size, const VideoGraphicLayout& layout, const CreatorMotionPose& pose,
                      Geometry::Size resizing);

// A plain resize's end: the size grown on both sides, within 0.02 … 1 of the preview.
VideoGraphicLayout resized(const VideoGraphicLayout& layout, Geometry::Size delta, Geometry::Size size);

// The raster's stretch: the shown size over the size it was drawn at.
Geometry::Size rasterScale(Geometry::Size shown, Geometry::Size size, const VideoGraphicLayout& rasterLayout);

// "Move " + the file name, else the kind's raw value, + " graphic".
QString accessibleName(const VideoGraphic& item);

} // namespace PreviewGraphicGeometry
