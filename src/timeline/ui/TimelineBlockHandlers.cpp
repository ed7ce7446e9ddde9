#include "timeline/ui/TimelineBlockHandlers.h"

#include "timeline/TimelineBlockActions.h"
#include "timeline/VideoTimelineViewState.h"

namespace TimelineBlockHandlers {

// The block only routes its calls; the actions do every edit and clamp.
void wireDrag(TimelineClipBlock& block, VideoTimelineViewState& state, const TimelineBlockContext& context)
{
    VideoTimelineViewState* view = &state;
    block.onBlade = [view, context](double x) { TimelineBlockActions(*view).onBlade(context, x); };
    block.onBegin = [view, context](bool move) { TimelineBlockActions(*view).onBegin(context, move); };
    block.onPreviewMove = [view, context](double offset, double vertical) {
        TimelineBlockActions(*view).onPreviewMove(context, offset, vertical);
    };
    block.onPreviewTrim = [view, context](VideoTimelineTrimEdge edge, double offset) {
        TimelineBlockActions(*view).onPreviewTrim(context, edge, offset);
    };
    block.onFinish = [view, context] { TimelineBlockActions(*view).onFinish(context); };
    block.onMove = [view, context](double position, double vertical) {
        TimelineBlockActions(*view).onMove(context, position, vertical);
    };
}

void wireEdits(TimelineClipBlock& block, VideoTimelineViewState& state, const TimelineBlockContext& context)
{
    VideoTimelineViewState* view = &state;
    block.onToggleLink = [view, context] { TimelineBlockActions(*view).onToggleLink(context); };
    block.onTrim = [view, context](VideoTimelineTrimEdge edge, double delta) {
        TimelineBlockActions(*view).onTrim(context, edge, delta);
    };
}

} // namespace TimelineBlockHandlers
