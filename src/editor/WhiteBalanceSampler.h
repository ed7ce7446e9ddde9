#pragma once

#include "effects/AutoWhiteBalanceResult.h"

#include "model/VideoClip.h"

#include <qcoro/qcorotask.h>

#include <stop_token>

// Measures the white balance of one source frame of a clip.
namespace WhiteBalanceSampler {

// The clip's frame at `sourceTime` (seconds in its file), decoded small off the GUI thread and
// analysed by AutoWhiteBalance: RED footage at the decode divisor whose short edge still covers
// 360 pixels, other footage upright within 640 × 640 at exactly that frame. Throws the media
// resolver's, the decoders' and the analysis's errors, and CancellationError once `stop` is
// requested.
QCoro::Task<AutoWhiteBalanceResult> sample(VideoClip clip, double sourceTime, std::stop_token stop);

} // namespace WhiteBalanceSampler
