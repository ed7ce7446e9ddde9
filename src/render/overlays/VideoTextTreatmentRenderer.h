#pragma once

#include "model/VideoTextTreatment.h"

#include "platform/image/FrameImage.h"

// The text treatments on the image layer, k the treatment's scale:
// outline: the text dilated by a disc of radius max(3k, 0.6), minus the text itself (hollow);
// neon: the text over its own blur (standard deviation max(7k, 0.6)) at 28 % of its alpha;
// offset: the text over a copy in the solid colour (0.94, 0.15, 0.55) moved by (5k, -5k), y up.
// Results keep the input's extent.
namespace VideoTextTreatmentRenderer {

FrameImage render(VideoTextTreatment treatment, const FrameImage& image, double k);

// How far the treatment reaches beyond the text, in whole pixels.
int spread(VideoTextTreatment treatment, double k);

} // namespace VideoTextTreatmentRenderer
