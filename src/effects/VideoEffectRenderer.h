#pragma once

#include "model/VideoEffectSlot.h"
#include "model/VideoVisualEffects.h"

#include "base/Geometry.h"

#include "platform/image/FrameImage.h"

// Draws effect chains into frames. `size` is the render size of the output being drawn (its
// shorter side scales blur, vignette and grain), `seconds` the timeline time. Failures are thrown
// as VideoEffectError before anything is returned; an inactive chain or slot returns the image
// itself. Results are not cropped: a blur grows the extent. Consecutive per-pixel stages run as one
// fused pass (VideoEffectPipeline).
namespace VideoEffectRenderer {

// Validates the chain (a LUT is required), then draws the legacy colour stage (colour, sharpen,
// blur) and every enabled slot in order.
FrameImage apply(const VideoVisualEffects& effects, FrameImage image, Geometry::Size size, double seconds);

// One slot: validated with a LUT required, then drawn by its kind.
FrameImage apply(const VideoEffectSlot& slot, FrameImage image, Geometry::Size size, double seconds);

// The smaller side of the render size.
double shortEdge(Geometry::Size size);
// A blur value given for a 1080-pixel short edge, in pixels of this render size.
double blurRadius(Geometry::Size size, double value);

} // namespace VideoEffectRenderer
