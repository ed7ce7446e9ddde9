#pragma once

#include "model/VideoLookSettings.h"
#include "model/VideoVisualEffects.h"

#include "base/Geometry.h"

#include "platform/image/FrameImage.h"
#include "platform/image/PixelPass.h"

namespace VideoLookRenderer {

// The looked frame: the intensity is checked first (VideoEffectError "Look intensity must be between
// 0 and 100%."), then a switched-off look, `original` or intensity 0 returns the image itself.
// Otherwise the preset's effect chain, its tone curve and colour matrix where it has them, and a
// blend with the input by the intensity (cropped to the input's extent when below 1), as one fused
// pass (VideoEffectPipeline).
FrameImage apply(const VideoLookSettings& look, FrameImage image, Geometry::Size size);

// The effect chain of a preset's recipe (legacy colour fields and at most one slot).
VideoVisualEffects effectChain(VideoLook preset);
// The preset's tone curve and colour matrix, where it has them, as stages after its chain.
PixelPass::Program finishingStages(VideoLook preset);

} // namespace VideoLookRenderer
