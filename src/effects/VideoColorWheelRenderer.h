#pragma once

#include "model/VideoColorWheels.h"

#include "platform/image/FrameImage.h"

namespace VideoColorWheelRenderer {

// Validates the grade (throwing VideoEffectError), returns the image itself for an inactive grade,
// else grades it in one pass.
FrameImage apply(FrameImage image, const VideoColorWheels& wheels);

} // namespace VideoColorWheelRenderer
