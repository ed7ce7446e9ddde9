#pragma once

#include "effects/AutoWhiteBalanceResult.h"

#include "platform/image/FrameImage.h"

// Estimates, from one frame, the per-channel gains that make its neutral-looking tones grey.
namespace AutoWhiteBalance {

// The frame is reduced to at most 64 pixels on its longer side; opaque pixels that are neither
// near black, clipped nor strongly coloured count as neutral, and the gains move their mean onto
// its own luminance. Throws VideoEffectError when the frame is smaller than 8 × 8, has too few
// neutral tones, or needs a gain outside 0.5 to 2. Safe to call from any thread.
AutoWhiteBalanceResult analyze(const FrameImage& image);

} // namespace AutoWhiteBalance
