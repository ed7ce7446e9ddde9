#pragma once

#include "model/VideoColorWheels.h"

#include "platform/image/FrameImage.h"
#include "platform/image/PixelPass.h"

namespace VideoColorWheelRenderer {

// Validates the grade (throwing VideoEffectError), returns the image itself for an inactive grade,
// else grades it in one pass.
FrameImage apply(FrameImage image, const VideoColorWheels& wheels);

// The validated grade as a stage of a fused pass; null for an inactive grade.
PixelPass::StagePtr stage(const VideoColorWheels& wheels);

} // namespace VideoColorWheelRenderer
