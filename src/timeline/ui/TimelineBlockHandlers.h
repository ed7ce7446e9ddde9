#pragma once

#include "timeline/TimelineBlockContext.h"
#include "timeline/ui/TimelineClipBlock.h"

class VideoTimelineViewState;

namespace TimelineBlockHandlers {

// Gives the block onBlade, onBegin, onPreviewMove, onPreviewTrim, onFinish and onMove.
void wireDrag(TimelineClipBlock& block, VideoTimelineViewState& state, const TimelineBlockContext& context);
// Gives the block onToggleLink and onTrim.
void wireEdits(TimelineClipBlock& block, VideoTimelineViewState& state, const TimelineBlockContext& context);

} // namespace TimelineBlockHandlers
