#pragma once

#include "model/VideoFraming.h"

#include "platform/image/FrameImage.h"
#include "platform/image/FrameResample.h"
#include "platform/image/ProjectiveTransform.h"

#include "base/Geometry.h"

#include <optional>

// Places a clip's source frame on an output canvas through its framing: corner distortion, crop
// and placement, drawn in one resample. Pure; any thread may call it.
namespace VideoFramingRenderer {

// Source to canvas coordinates (both with the origin at the bottom left, the source's corner at
// the origin) and the part of the canvas the crop leaves. A stored distortion without four points,
// or whose points span no quadrilateral, is drawn undistorted.
struct Placement {
    ProjectiveTransform transform;
    std::optional<FrameResample::Clip> clip;

    bool operator==(const Placement&) const = default;
};

Placement placement(const VideoFraming& framing, Geometry::Size source, Geometry::Size canvas);

// The placed picture in canvas coordinates, with the extent of the canvas pixels it covers; null
// when it covers none or the canvas has no pixels.
FrameImage image(const FrameImage& source, const VideoFraming& framing, Geometry::Size canvas);

} // namespace VideoFramingRenderer
