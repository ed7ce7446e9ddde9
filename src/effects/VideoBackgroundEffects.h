#pragma once

#include "model/VideoChromaKeyColor.h"

#include "base/Geometry.h"

#include "platform/image/FrameImage.h"

// Background removal for the green / blue screen and person cutout slots.
// Both currently pass the frame through unchanged; the keyer and the segmentation arrive here.
namespace VideoBackgroundEffects {

FrameImage chromaKey(FrameImage image, VideoChromaKeyColor color, double tolerance, double softness, double spill);
FrameImage personCutout(FrameImage image, Geometry::Size size);

} // namespace VideoBackgroundEffects
