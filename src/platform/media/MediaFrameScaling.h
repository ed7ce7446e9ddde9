#pragma once

#include "MediaVideoFrame.h"

extern "C" {
struct AVFrame;
}

// Picture scaling and layout conversion with libswscale, shared by the frame and pixel buffer
// conversions of this layer. One scaler per thread is kept and reused between calls; spread ones
// are shared between threads.
namespace MediaFrameScaling {

// Scales `source` into `target`, whose format, size and planes are already set. Y'CbCr values
// are converted from the source's matrix and range to the target's (RGB sides ignore theirs).
// Throws MediaError when the conversion cannot be made.
// `smooth`: bicubic; otherwise bilinear (its taps widened when shrinking), about twice as fast.
// `spread`: a picture above 1080p is scaled on several threads (7–11 ms a 2160p frame on one), for
// one scaling that others wait for; where many threads scale at once (an export), each on its own.
void scale(const AVFrame* source, MediaColorMatrix sourceMatrix, bool sourceFullRange, AVFrame* target,
           MediaColorMatrix targetMatrix, bool targetFullRange, bool smooth = true, bool spread = false);

} // namespace MediaFrameScaling
