#pragma once

#include "timeline/TimelineMenuEntry.h"
#include "timeline/VideoTimelineRange.h"

#include "model/VideoTimelineSelection.h"

#include <QList>
#include <QSet>

struct VideoDesign;
class VideoTimelineViewState;

// The context menu of a clip block, read from the project and the panel at the moment it opens.
// Actions write through the block's actions and the panel's commands.
class TimelineBlockMenu {
public:
    explicit TimelineBlockMenu(VideoTimelineViewState& view);

    // Top to bottom, for the item drawn at `range`; `speed` is the speed submenu's content, shown
    // for clips and audio clips.
    QList<TimelineMenuEntry> entries(const VideoTimelineSelection& item, const VideoTimelineRange& range,
                                     const QList<TimelineMenuEntry>& speed) const;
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
    QList<TimelineMenuEntry> titleEntries(const VideoTimelineSelection& item, const VideoDesign& design) const;
    QList<TimelineMenuEntry> laneEntries(const VideoTimelineSelection& item, bool copy) const;

    VideoTimelineViewState& m_view;
};
