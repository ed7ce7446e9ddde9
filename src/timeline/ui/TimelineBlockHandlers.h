#pragma once

#include "timeline/VideoTimelineRange.h"
#include "timeline/ui/TimelineClipBlock.h"

#include "model/VideoTimelineSelection.h"
#include "model/VideoTimelineTrack.h"

#include <QList>
#include <QSet>

#include <optional>

class VideoTimelineViewState;

// What a block's drag, trim, blade and link handlers are given.
struct TimelineBlockContext {
    VideoTimelineSelection item;
    VideoTimelineRange range;
    QSet<VideoTimelineSelection> dragGroup; // the items dragged along with it
    std::optional<VideoTimelineSelection> companion;
    bool frameHold = false;
    bool pieceGroup = false;
    std::optional<VideoTimelineTrack> track; // none for titles and graphics
    QList<double> heights;                   // lane heights of the track group
    int trackIndex = 0;
    QList<VideoTimelineTrack> trackGroup;    // the video or the audio tracks
};

namespace TimelineBlockHandlers {

// Gives the block onBlade, onBegin, onPreviewMove, onPreviewTrim, onFinish and onMove.
void wireDrag(TimelineClipBlock& block, VideoTimelineViewState& state, const TimelineBlockContext& context);
// Gives the block onToggleLink and onTrim.
void wireEdits(TimelineClipBlock& block, VideoTimelineViewState& state, const TimelineBlockContext& context);

} // namespace TimelineBlockHandlers
