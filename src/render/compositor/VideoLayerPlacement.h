#pragma once

#include "render/compositor/VideoFrameLayer.h"

#include "model/VideoDesign.h"
#include "model/VideoVisualEffects.h"

#include "platform/image/FrameImage.h"
#include "platform/image/PixelRect.h"

#include "base/Geometry.h"

#include <functional>
#include <optional>

// How a layer's source lands on the canvas. Orientation, framing at the source time, the crop to
// the canvas and the layer's own scale, rotation and offset fold into one map drawn in one
// resample; the chain breaks only for a mask or where the framing crop cannot join the canvas crop.
namespace VideoLayerPlacement {

// The source's extent to its upright picture at the origin (bottom-left coordinates), from the
// track's preferred transform (top-left coordinates, y down).
Geometry::AffineTransform orientation(const Geometry::AffineTransform& preferred, const PixelRect& extent);

// The canvas after the framing to the canvas with the layer's scale, rotation and offset.
Geometry::AffineTransform layerTransform(const VideoFrameLayer& layer, Geometry::Size canvas);

// The time in the clip's source at composition time `seconds` (the time itself without a clip).
double sourceTime(const VideoFrameLayer& layer, const VideoDesign& design, double seconds);

// Whether the chain reads pixels around each pixel (blur, sharpen, keys, cut-outs, grain).
bool readsNeighbours(const VideoVisualEffects& effects);

// The placed layer with its effects and opacity. Drawn only where it meets `area` (everything it
// can cover when none), unless its effects read neighbouring pixels. Throws the framing's, the
// mask's and the effects' errors.
FrameImage place(const FrameImage& source, const VideoFrameLayer& layer, const VideoDesign& design,
                 Geometry::Size canvas, double seconds, const std::optional<PixelRect>& area);

// A layer source made only where it is read: its whole extent, and any part of it (an image whose
// extent holds that part and lies inside the whole).
struct PartialSource {
    PixelRect extent;
    std::function<FrameImage(const PixelRect&)> part;
};

// The same placement, making only the part of the source it reads.
FrameImage place(const PartialSource& source, const VideoFrameLayer& layer, const VideoDesign& design,
                 Geometry::Size canvas, double seconds, const std::optional<PixelRect>& area);

// Whether placing the layer changes nothing but its geometry (no effects, opacity 1, no mask).
bool isPlain(const VideoFrameLayer& layer);

} // namespace VideoLayerPlacement
