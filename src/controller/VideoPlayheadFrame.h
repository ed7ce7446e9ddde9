#pragma once

#include "render/compositor/VideoFrameCompositor.h"
#include "render/compositor/VideoFrameInstruction.h"
#include "render/compositor/VideoFrameSourceRequest.h"

#include "platform/media/MediaPlayerItem.h"

#include "model/VideoDesign.h"

#include <memory>
#include <optional>

// The frame a preview shows under the playhead, looked up in its player item: the item's frame
// compositor, the frame instruction of the slice, and where a layer's source frame lies in its file.
namespace VideoPlayheadFrame {

// The item's compositor when it is the frame compositor.
VideoFrameCompositor* compositor(const MediaPlayerItem& item);

// The first frame instruction of the item's video composition whose range holds `seconds` (at the
// media timescale); none without a video composition or such an instruction.
std::shared_ptr<const VideoFrameInstruction> instruction(const MediaPlayerItem& item, double seconds);

// The source frame of the layer's clip shown at timeline time `seconds`: the clip's media at its
// in point (frozen) or at inPoint + speed × max(seconds − position, 0). None when the layer names
// no clip of `design`.
std::optional<VideoFrameSourceRequest> sourceRequest(const VideoFrameLayer& layer, const VideoDesign& design,
                                                     double seconds);

} // namespace VideoPlayheadFrame
