/*
 * Carries a block's gesture from first movement to committed edit. While a drag runs, the begin
 * and preview calls change the drag coordinator, the selection and the panel's drag flags, and
 * leave the project alone; the commit methods then recompute the snapped result and write it
 * through edit(). onBegin has to come first, because it sets the owner, groupMoving and
 * duplicatingDrag that later calls read. onFinish has to come after the commit: it clears
 * duplicatingDrag, and a copying drag committed after that would move the originals.
 */
#include "timeline/TimelineBlockActions.h"

#include "timeline/TimelineClipboard.h"
#include "timeline/TimelineTrackSizing.h"
#include "timeline/TitlePieceLinks.h"
#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelineMoveTrim.h"
#include "timeline/VideoTimelinePrimaryLane.h"
#include "timeline/VideoTimelineSnapping.h"
#include "timeline/VideoTimelineSpeed.h"
#include "timeline/VideoTimelineSplit.h"
#include "timeline/VideoTimelineViewLayout.h"
#include "timeline/VideoTimelineViewState.h"

#include <algorithm>

namespace {

using Kind = VideoTimelineSelection::Kind;

// True for an empty container as well, so a caller that needs at least one title must check for
// emptiness itself, as the copy branch of onMove does.
template <typename Items>
bool allTitles(const Items& items)
{
    return std::all_of(items.cbegin(), items.cend(), [](const VideoTimelineSelection& item) { return item.kind == Kind::title; });
}

// The items in timeline order, so that "any one of them" is always the same one.
QList<VideoTimelineSelection> inOrder(const QSet<VideoTimelineSelection>& items, const VideoDesign& design)
{
    // A QSet has no stable iteration order, so the order comes from walking the design's items and
    // keeping those in the set. An item the design no longer holds drops out.
    QList<VideoTimelineSelection> ordered;
    for (const VideoTimelineSelection& item : VideoTimelineViewLayout::orderedItems(design))
        if (items.contains(item))
            ordered.append(item);
    return ordered;
}

} // namespace

// The change runs to its end before the write, so callers may capture locals by reference and read
// their results as soon as this returns. Each call is a write of its own.
void TimelineBlockActions::edit(const std::function<void(VideoDesign&)>& change)
{
    VideoDesign next = m_view.design();
    change(next);
    m_view.writeDesign(next);
}

// Sets the binding before telling the panel, so selectionChanged() already sees the new item. The
// set of selected items is separate, and callers set it first when both change.
void TimelineBlockActions::select(const std::optional<VideoTimelineSelection>& item)
{
    m_view.inputs().selection.set(item);
    m_view.selectionChanged();
}

void TimelineBlockActions::beginEditing(const VideoTimelineSelection& item)
{
    // A drag taken over by another block is still one editing span.
    const bool already = m_view.editingDrag.has_value();
    m_view.editingDrag = item;
    if (!already)
        m_view.inputs().onEditingChanged(true);
}

// Does nothing when no drag is recorded, so each "false" sent here follows a "true" from
// beginEditing.
void TimelineBlockActions::endEditing()
{
    if (!m_view.editingDrag)
        return;
    m_view.editingDrag.reset();
    m_view.inputs().onEditingChanged(false);
}

void TimelineBlockActions::onBegin(const TimelineBlockContext& block, bool move)
{
    TimelineDragCoordinator& preview = m_view.dragPreview();
    // Read only while the preview has no owner. Pressing or releasing Alt later in the drag
    // therefore doesn't switch between moving and copying.
    if (!preview.owner())
        m_view.duplicatingDrag = move && m_view.optionHeld;

    if (move && block.dragGroup.size() > 1) {
        // Every later change of the same drag ends here; without this the preview would restart
        // and the selection would be set again on each pointer move.
        if (preview.owner() == block.item)
            return;
        const VideoDesign design = m_view.design();
        QHash<VideoTimelineSelection, VideoTimelineRange> ranges;
        // The preview needs a starting range for each member, so members without one are left out
        // of it.
        for (const VideoTimelineSelection& member : VideoTimelineEditing::expandedSelection(block.dragGroup, design))
            if (const auto range = VideoTimelineEditing::range(member, design))
                ranges.insert(member, *range);
        // When the coordinator refuses the group, the return comes before groupMoving, the editing
        // bracket and the selection are touched.
        if (!preview.beginGroup(block.item, ranges, m_view.duplicatingDrag))
            return;
        m_view.groupMoving = true;
        beginEditing(block.item);
        // The whole group stays selected while the grabbed block becomes the single selection. The
        // set goes first, so it is in place when select() notifies the panel.
        m_view.inputs().selectedItems.set(block.dragGroup);
        select(block.item);
        m_view.takeFocus();
        return;
    }

    if (preview.owner() == block.item)
        return;
    std::optional<VideoTimelineRange> companionRange;
    if (block.companion)
        companionRange = VideoTimelineEditing::range(*block.companion, m_view.design());
    // A single drag hands its snap targets and tolerance to the coordinator here. A group gets
    // none from beginGroup, so onPreviewMove snaps it instead.
    preview.begin(block.item, block.range, block.companion, companionRange, m_view.snapTargets(block.item),
                  m_view.snapTolerance(), m_view.duplicatingDrag);
    m_view.groupMoving = false;
    beginEditing(block.item);
    m_view.inputs().selectedItems.set({block.item});
    if (m_view.selection() != block.item)
        select(block.item);
    if (!m_view.focused())
        m_view.takeFocus();
}

void TimelineBlockActions::onPreviewMove(const TimelineBlockContext& block, double offset, double vertical)
{
    // The grabbed block decides the snap for the whole group, and the result is turned back into
    // an offset. If it starts at 10 s, is dragged by 2.03 and snaps to 12, every member is shown
    // shifted by 2.
    if (m_view.groupMoving) {
        const VideoTimelineRange& range = block.range;
        offset = VideoTimelineEditing::snappedPosition(range.position + offset, range.duration(),
                                                       m_view.snapTargets(block.item), m_view.snapTolerance())
                 - range.position;
        // One member that isn't a title keeps the whole group from being shown in another lane; it
        // still moves in time.
        if (!allTitles(block.dragGroup))
            vertical = 0;
    }
    m_view.dragPreview().move(offset, vertical);
}

void TimelineBlockActions::onPreviewTrim(const TimelineBlockContext& block, VideoTimelineTrimEdge edge, double offset)
{
    TimelineDragCoordinator& preview = m_view.dragPreview();
    if (m_view.inputs().tool.get() != EditorTool::speed) {
        preview.trim(edge, offset);
        return;
    }
    // Overlays and held frames are passed as unlimited. The last argument is one frame, 1/30 s at
    // 30 fps, and the lower bound of 1 prevents a division by zero.
    const bool unlimited = block.item.isOverlay() || block.frameHold;
    preview.stretch(offset, unlimited, 1.0 / std::max(m_view.design().timelineFPS, 1));
}

void TimelineBlockActions::onFinish(const TimelineBlockContext& block)
{
    TimelineDragCoordinator& preview = m_view.dragPreview();
    // Clearing the preview and the recorded drag makes a second call for the same block return
    // early.
    if (preview.owner() == block.item)
        preview.clear();
    // A drag whose item vanished lost its preview with the item; it still ends here.
    else if (preview.owner() || m_view.editingDrag != block.item)
        return;
    m_view.groupMoving = false;
    m_view.duplicatingDrag = false;
    endEditing();
}

void TimelineBlockActions::moveIntoTitleLane(const QList<VideoTimelineSelection>& titles, const QString& laneID,
                                              bool relink)
{
    // Every title is transferred in its own edit, in the order given, and linking follows once all
    // of them are in the lane.
    const std::optional<QString> profileID = m_view.inputs().activeProfileID;
    for (const VideoTimelineSelection& title : titles)
        edit([&](VideoDesign& design) { design.transferTitle(title.id, laneID, false, profileID); });
    if (relink)
        edit([&](VideoDesign& design) {
            TitlePieceLinks::link(QSet<VideoTimelineSelection>(titles.cbegin(), titles.cend()), design);
        });
}

void TimelineBlockActions::onMove(const TimelineBlockContext& block, double position, double vertical)
{
    const VideoTimelineRange& range = block.range;
    // The proposed position is snapped again here with the same targets and tolerance as in the
    // group preview. The title lane is also looked up now, from the layout as it stands before any
    // edit.
    const double snapped = VideoTimelineEditing::snappedPosition(position, range.duration(),
                                                                 m_view.snapTargets(block.item), m_view.snapTolerance());
    const std::optional<QString> lane = m_view.layout().overlayLayout.titleDropTarget(block.item, vertical);
    const double offset = snapped - range.position;

    if (m_view.duplicatingDrag) {
        const VideoDesign current = m_view.design();
        const TimelineClipboard clipboard(block.dragGroup, current);
        std::optional<double> earliest;
        // The paste takes one start time, so the copies are placed by the earliest item in the
        // clipboard. With items at 4 s and 6 s and the one at 6 s dragged by 3 s, the paste starts
        // at 7 s; a result below 0 becomes 0.
        for (const VideoTimelineSelection& item : clipboard.items())
            if (const auto itemRange = VideoTimelineEditing::range(item, clipboard.contents))
                earliest = std::min(earliest.value_or(itemRange->position), itemRange->position);
        QSet<VideoTimelineSelection> copies;
        edit([&](VideoDesign& design) {
            copies = clipboard.paste(std::max(earliest.value_or(range.position) + offset, 0.0), design);
        });
        const QList<VideoTimelineSelection> ordered = inOrder(copies, m_view.design());
        // The emptiness check matters because allTitles() accepts an empty set. The copies are
        // moved to the lane only after the paste, when their new ids exist.
        if (lane && !copies.isEmpty() && allTitles(copies))
            moveIntoTitleLane(ordered, *lane, block.pieceGroup);
        m_view.inputs().selectedItems.set(copies);
        // Without any copy the single selection is cleared, so it can't go on naming an original
        // outside the now empty set.
        select(ordered.isEmpty() ? std::nullopt : std::optional(ordered.first()));
        return;
    }

    if (block.dragGroup.size() > 1) {
        // The time shift is written first. inOrder() then reads the design again, so the titles
        // enter the lane in the order they have after the move.
        edit([&](VideoDesign& design) { VideoTimelineEditing::moveGroup(block.dragGroup, offset, design); });
        if (lane && allTitles(block.dragGroup)) {
            moveIntoTitleLane(inOrder(block.dragGroup, m_view.design()), *lane, block.pieceGroup);
            m_view.inputs().selectedTitleTrackID.set(lane);
        }
        return;
    }

    std::optional<QUuid> trackID;
    if (!block.item.isOverlay() && block.track) {
        trackID = block.track->id;
        // The vertical offset picks an index among lanes of the same kind. An index outside either
        // list keeps the clip on its own track, and an overlay passes no track at all.
        const int target = TimelineTrackSizing::targetIndex(block.heights, block.trackIndex, vertical);
        if (target >= 0 && target < block.trackGroup.size() && target < block.heights.size())
            trackID = block.trackGroup.at(target).id;
    }
    edit([&](VideoDesign& design) { VideoTimelineEditing::move(block.item, snapped, trackID, design); });
    if (lane) {
        moveIntoTitleLane({block.item}, *lane, false);
        m_view.inputs().selectedTitleTrackID.set(lane);
    }
}

void TimelineBlockActions::onTrim(const TimelineBlockContext& block, VideoTimelineTrimEdge edge, double delta)
{
    const VideoTimelineRange& range = block.range;
    if (m_view.inputs().tool.get() == EditorTool::speed) {
        // A stretch can't go below one frame: a 2 s item with a delta of −3 s gets 1/30 s at 30
        // fps.
        const double frame = 1.0 / std::max(m_view.design().timelineFPS, 1);
        const double duration = std::max(range.duration() + delta, frame);
        edit([&](VideoDesign& design) { VideoTimelineEditing::stretch(block.item, duration, design); });
        return;
    }
    const double edgeTime = edge == VideoTimelineTrimEdge::start ? range.position : range.end();
    // A duration of 0 makes this a snap of one point, the dragged edge. For an end at 10 s with a
    // delta of 0.48 that snaps to 10.5, the trim is 0.5.
    const double snapped = VideoTimelineEditing::snappedPosition(edgeTime + delta, 0, m_view.snapTargets(block.item),
                                                                 m_view.snapTolerance());
    edit([&](VideoDesign& design) { VideoTimelineEditing::trim(block.item, edge, snapped - edgeTime, design); });
}

void TimelineBlockActions::onBlade(const TimelineBlockContext& block, double x)
{
    const VideoDesign current = m_view.design();
    // x counts from the block's edge, so the block's start is added before quantizing; the grid
    // applies to timeline time, not to the distance into the block.
    const double time = current.snap.quantized(block.range.position + x / m_view.pixelsPerSecond(), current.timelineFPS);
    std::optional<VideoTimelineSelection> piece;
    edit([&](VideoDesign& design) { piece = VideoTimelineEditing::split(block.item, time, design); });
    // Without a new piece the selection, the playhead and the focus stay as they are.
    if (!piece)
        return;
    select(piece);
    if (m_view.inputs().onSeek)
        m_view.inputs().onSeek(time);
    m_view.takeFocus();
}

void TimelineBlockActions::onToggleLink(const TimelineBlockContext& block)
{
    if (block.pieceGroup) {
        edit([&](VideoDesign& design) { TitlePieceLinks::unlink(block.item, design); });
        m_view.inputs().selectedItems.set({block.item});
        return;
    }
    // The present state is read from the design at the time of the call, so repeated toggles
    // alternate.
    setAVLinked(block.item, !VideoTimelineEditing::isLinked(block.item, m_view.design()));
}

void TimelineBlockActions::setAVLinked(const VideoTimelineSelection& item, bool linked)
{
    edit([&](VideoDesign& design) { VideoTimelineEditing::setLinked(linked, item, design); });
}

bool TimelineBlockActions::dropText(const VideoTimelineSelection& item, const QList<QString>& texts)
{
    const auto& onHook = m_view.inputs().onHook;
    if (item.kind != Kind::video || texts.isEmpty() || !onHook)
        return false;
    // Only the first dropped text is looked at, and one that doesn't parse as a hook leaves the
    // drop unaccepted.
    const std::optional<CreatorHook> hook = fromDrag(texts.first());
    if (!hook)
        return false;
    onHook(*hook, item);
    return true;
}
