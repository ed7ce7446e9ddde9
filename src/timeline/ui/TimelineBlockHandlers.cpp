#include "timeline/ui/TimelineBlockHandlers.h"

#include "timeline/VideoTimelineViewState.h"

namespace TimelineBlockHandlers {

void wireDrag(TimelineClipBlock&, VideoTimelineViewState&, const TimelineBlockContext&)
{
    // The blocks do not move yet.
}

void wireEdits(TimelineClipBlock&, VideoTimelineViewState&, const TimelineBlockContext&)
{
    // No trims or link toggles yet.
}

} // namespace TimelineBlockHandlers
