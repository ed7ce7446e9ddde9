#pragma once

#include "model/CreatorMotionPose.h"
#include "model/VideoGraphic.h"
#include "model/VideoGraphicLayout.h"

// A graphic's movement at a moment of the timeline.
namespace VideoGraphicMotion {

// The path sampled at (time − start) / (end − start); the rest pose when movement is off, the span
// is empty or the path gives no sample.
CreatorMotionPose pose(const VideoGraphic& graphic, double time);

// The base placement moved by the pose at that moment: offsets added, size scaled, rotation added.
VideoGraphicLayout layout(const VideoGraphic& graphic, const VideoGraphicLayout& base, double time);

} // namespace VideoGraphicMotion
