#pragma once

#include "model/VideoBlendMode.h"

#include "platform/image/FrameImage.h"

namespace VideoBlending {

// The layer laid over the background by the track's mode: normal is ordinary alpha compositing,
// the others blend with their own formula (see Compositing::BlendFunction). Never throws.
FrameImage composite(VideoBlendMode mode, const FrameImage& layer, const FrameImage& background);

} // namespace VideoBlending
