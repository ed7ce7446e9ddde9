#pragma once

#include "platform/image/FrameImage.h"

// Filters that read neighbouring pixels.
namespace SpatialFilters {

// Gaussian blur with standard deviation `sigma` pixels. Outside the extent counts as clear, and the
// result grows by ceil(3 × sigma) on every side so the soft edge is kept. Small sigmas use the exact
// kernel; larger ones three box passes whose combined variance is the nearest to sigma² that whole
// box widths give (cost independent of the radius). sigma 0 returns the image itself.
FrameImage gaussianBlur(const FrameImage& image, double sigma);

// The same blur of a float matrix (any channel count) with its edge pixels repeated outwards without
// limit, cropped back to the matrix's own size: a flat matrix stays flat up to its border.
cv::Mat gaussianBlurClamped(const cv::Mat& pixels, double sigma);

// The radius used by gaussianBlur's padding.
int gaussianPadding(double sigma);

// Unsharp mask on luminance: every channel gains sharpness × (L − blur(L)), with L the BT.709 luma of
// the premultiplied pixel and a blur of standard deviation 1.69 pixels (edges repeat their border
// pixels). The same offset on all channels sharpens detail without colour fringes; a flat image
// stays as it is. Keeps the extent; sharpness 0 returns the image itself.
FrameImage sharpenLuminance(FrameImage image, double sharpness);

} // namespace SpatialFilters
