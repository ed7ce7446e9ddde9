/*
 * Fills a block's callbacks with lambdas that forward to TimelineBlockActions. Each call builds a
 * fresh actions object on the view state, so nothing is kept in it between two steps of a drag.
 */
#include "timeline/ui/TimelineBlockHandlers.h"

#include "timeline/TimelineBlockActions.h"
#include "timeline/VideoTimelineViewState.h"

#include <memory>

namespace TimelineBlockHandlers {

// The block only routes its calls; the actions do every edit and clamp. Its handlers share one
// copy of the context.
void wireDrag(TimelineClipBlock& block, VideoTimelineViewState& state, const TimelineBlockContext& context)
{
    // The handlers keep this plain pointer, so the state must outlive them.
    VideoTimelineViewState* view = &state;
    // The context is a snapshot from the time of wiring: later changes to the caller's object do
    // not reach the handlers until the block is wired again. The last handler to go frees the
    // copy.
    const auto shared = std::make_shared<const TimelineBlockContext>(context);
    block.onBlade = [view, shared](double x) { TimelineBlockActions(*view).onBlade(*shared, x); };
    block.onBegin = [view, shared](bool move) { TimelineBlockActions(*view).onBegin(*shared, move); };
    block.onPreviewMove = [view, shared](double offset, double vertical) {
        TimelineBlockActions(*view).onPreviewMove(*shared, offset, vertical);
    };
    block.onPreviewTrim = [view, shared](VideoTimelineTrimEdge edge, double offset) {
        TimelineBlockActions(*view).onPreviewTrim(*shared, edge, offset);
    };
    block.onFinish = [view, shared] { TimelineBlockActions(*view).onFinish(*shared); };
    block.onMove = [view, shared](double position, double vertical) {
        TimelineBlockActions(*view).onMove(*shared, position, vertical);
    };
}

void wireEdits(TimelineClipBlock& block, VideoTimelineViewState& state, const TimelineBlockContext& context)
{
    VideoTimelineViewState* view = &state;
    // A separate copy from the one in wireDrag(), so either function can be used without the
    // other.
    const auto shared = std::make_shared<const TimelineBlockContext>(context);
    block.onToggleLink = [view, shared] { TimelineBlockActions(*view).onToggleLink(*shared); };
    block.onTrim = [view, shared](VideoTimelineTrimEdge edge, double delta) {
        TimelineBlockActions(*view).onTrim(*shared, edge, delta);
    };
}

} // namespace TimelineBlockHandlers
