#pragma once

#include "model/VideoCubeLUT.h"

#include "platform/image/FrameImage.h"
#include "platform/image/PixelPass.h"

namespace VideoCubeLUTRenderer {

// Recolours the image through the table, looked up in sRGB-encoded values, and keeps `mix` of the
// result (1: the table's colours; 0.25: a quarter of the way from the input). Mix 0 returns the
// image itself.
FrameImage apply(FrameImage image, const VideoCubeLUT& lut, double mix);

// The same as a stage of a fused pass; null for mix 0.
PixelPass::StagePtr stage(const VideoCubeLUT& lut, double mix);

} // namespace VideoCubeLUTRenderer
