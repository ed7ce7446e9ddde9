#pragma once

#include "timeline/TimelineBlockContext.h"
#include "timeline/TimelineMenuEntry.h"

#include "model/VideoTimelineSelection.h"

#include <QList>
#include <QSet>

struct VideoDesign;
class TimelineBlockHandlers;
class VideoTimelineViewState;

// The context menu of a clip block, read from the project and the panel at the moment it opens.
// Actions write through the block's handlers and the panel's commands.
class TimelineBlockMenu {
public:
    TimelineBlockMenu(VideoTimelineViewState& view, TimelineBlockHandlers& handlers);

    // Top to bottom; `speed` is the speed submenu's content, shown for clips and audio clips.
    QList<TimelineMenuEntry> entries(const TimelineBlockContext& block, const QList<TimelineMenuEntry>& speed) const;
    // "Copy Attributes", "Paste Attributes…" onto the targets, and the clip-settings link.
    QList<TimelineMenuEntry> attributeMenu(const VideoTimelineSelection& item,
                                           const QSet<VideoTimelineSelection>& targets) const;

    // The selection when it holds the item, else the item alone.
    QSet<VideoTimelineSelection> targets(const VideoTimelineSelection& item) const;
    // The targets, with the item's title pieces when it is not selected.
    QSet<VideoTimelineSelection> actingSet(const VideoTimelineSelection& item) const;
    // The playhead lies at least 1/30 s inside the item and its linked partner.
    static bool canSplitAt(const VideoTimelineSelection& item, double position, const VideoDesign& design);

private:
    QList<TimelineMenuEntry> titleEntries(const TimelineBlockContext& block, const VideoDesign& design) const;
    QList<TimelineMenuEntry> laneEntries(const VideoTimelineSelection& item, bool copy) const;

    VideoTimelineViewState& m_view;
    TimelineBlockHandlers& m_handlers;
};
