#pragma once

#include "timeline/TimelineBlockContext.h"
#include "timeline/VideoTimelineTrimEdge.h"

#include "model/CreatorHook.h"
#include "model/VideoTimelineSelection.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

struct VideoDesign;
class VideoTimelineViewState;

// What a clip block's gestures do: live moves, trims and stretches shown through the panel's drag
// coordinator, their commits, blade cuts, link toggles and hook drops. Every edit is made by the
// timeline engine on a copy of the project and written back whole through the panel's binding; the
// selection and the editing brackets go through the panel's bindings and callbacks. It keeps nothing
// itself: what a drag must remember lives in the panel state. Main thread only.
class TimelineBlockActions {
public:
    explicit TimelineBlockActions(VideoTimelineViewState& view) : m_view(view) {}

    // A drag changed. Only the first call of a drag starts it, reading Alt (the panel's optionHeld)
    // then: a move started with it copies. A move of a block in a group of several moves the group.
    void onBegin(const TimelineBlockContext& block, bool move);
    // Shows every dragged item shifted by the offset (seconds); vertical in points.
    void onPreviewMove(const TimelineBlockContext& block, double offset, double vertical);
    // Shows the edge trimmed by the offset, or with the Speed tool the item stretched by it.
    void onPreviewTrim(const TimelineBlockContext& block, VideoTimelineTrimEdge edge, double offset);
    // Ends the live preview of the drag this block owns; anything else is ignored.
    void onFinish(const TimelineBlockContext& block);
    // Commits a move to the proposed start with the vertical offset: a copy, a group move, or a
    // move that may change lane or title lane.
    void onMove(const TimelineBlockContext& block, double position, double vertical);
    // Commits a trim of the edge by the delta, or with the Speed tool a new duration.
    void onTrim(const TimelineBlockContext& block, VideoTimelineTrimEdge edge, double delta);
    // Cuts the item at the point x (from the block's leading edge) on the frame or beat grid.
    void onBlade(const TimelineBlockContext& block, double x);
    // Unlinks a title's pieces, else links or unlinks a clip with its sound.
    void onToggleLink(const TimelineBlockContext& block);
    // A plain-text drop: true, and the hook action called, only for a hook dropped on a video clip.
    bool dropText(const VideoTimelineSelection& item, const QList<QString>& texts);
    // Links or unlinks a clip with its sound; the link buttons pass the opposite of what they show.
    void setAVLinked(const VideoTimelineSelection& item, bool linked);

    // The project edited by the function on a copy, written back whole.
    void edit(const std::function<void(VideoDesign&)>& change);
    // Sets the single selection and lets the panel follow it.
    void select(const std::optional<VideoTimelineSelection>& item);

private:
    void beginEditing(const VideoTimelineSelection& item);
    void endEditing();
    void moveIntoTitleLane(const QList<VideoTimelineSelection>& titles, const QString& laneID, bool relink);

    VideoTimelineViewState& m_view;
};
