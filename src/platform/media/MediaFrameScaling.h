#pragma once

#include "MediaVideoFrame.h"

extern "C" {
struct AVFrame;
}

// Picture scaling and layout conversion with libswscale, shared by the frame and pixel buffer
// conversions of this layer. Scalers are kept and reused between calls; pictures above 1080p are
// scaled on several threads.
namespace MediaFrameScaling {

// Scales `source` into `target`, whose format, size and planes are already set. Y'CbCr values
// are converted from the source's matrix and range to the target's (RGB sides ignore theirs).
// Throws MediaError when the conversion cannot be made.
// `smooth`: bicubic; otherwise bilinear (its taps widened when shrinking), about twice as fast.
void scale(const AVFrame* source, MediaColorMatrix sourceMatrix, bool sourceFullRange, AVFrame* target,
           MediaColorMatrix targetMatrix, bool targetFullRange, bool smooth = true);

} // namespace MediaFrameScaling
