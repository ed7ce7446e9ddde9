/*
 * Turns pointer and menu actions on the lanes into changes of the selection, the playhead time and
 * the design. Edits are made on a copy of the design that goes back through writeDesign, while
 * selections are written to the host through m_inputs. A marquee runs over repeated moveMarquee
 * calls closed by endMarquee, which share m_marquee and bracket the gesture with onEditingChanged.
 */
#include "timeline/VideoTimelineViewState.h"

#include "timeline/TimelineBlockPlacement.h"
#include "timeline/TimelineClipboard.h"
#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelineSpeed.h"

#include <algorithm>
#include <cmath>

bool VideoTimelineViewState::dropCaptionStyle(const TimelineOverlayLayout::Row& row, const QStringList& texts)
{
    const TimelineOverlayLayout& overlays = layout().overlayLayout;
    if (row.kind.kind != TimelineOverlayLayout::Kind::Case::title || row.kind.index < 0
        || row.kind.index >= overlays.titleLanes.size())
        return false;
    // The whole lane is the target, so the drop receives the ids of all its titles.
    QSet<QUuid> ids;
    for (const VideoTitle& title : overlays.titleLanes.at(row.kind.index).titles)
        ids.insert(title.id);
    VideoDesign changed = design();
    // A refused drop discards the copy, so nothing is written and the layout is not rebuilt.
    if (!captionStyleDrop.drop(changed, texts, ids, m_inputs.activeProfileID))
        return false;
    writeDesign(changed);
    return true;
}

void VideoTimelineViewState::selectItem(const VideoTimelineSelection& item, bool extending)
{
    if (!extending) {
        m_inputs.selectedItems.set({item});
        m_inputs.selection.set(item);
        takeFocus();
        return;
    }
    // An extending click may come when only the primary item is set. That item is put into the set
    // first, so that it stays selected next to the new one.
    QSet<VideoTimelineSelection> items = selectedItems();
    if (items.isEmpty())
        if (const std::optional<VideoTimelineSelection> single = selection())
            items.insert(*single);
    // remove reports whether the item was in the set. If it was, the click has just deselected it;
    // if not, the click adds it.
    const bool selecting = !items.remove(item);
    if (selecting)
        items.insert(item);
    // Written before the primary item, because selectionChanged replaces the set with the primary
    // item alone when the set does not contain it.
    m_inputs.selectedItems.set(items);
    std::optional<VideoTimelineSelection> primary;
    if (selecting) {
        primary = item;
    } else {
        // After a deselection the first remaining item in timeline item order becomes primary, or
        // none when the set is now empty.
        for (const VideoTimelineSelection& each : VideoTimelineViewLayout::orderedItems(design()))
            if (items.contains(each)) {
                primary = each;
                break;
            }
    }
    m_inputs.selection.set(primary);
    takeFocus();
}

void VideoTimelineViewState::clickTime(const VideoTimelineRange& range, double x)
{
    takeFocus();
    const VideoDesign current = design();
    // Here x counts from the left edge of the item. At 42 points per second, x 84 in an item at 5
    // s gives 7 s before quantizing.
    if (m_inputs.onSeek)
        m_inputs.onSeek(current.snap.quantized(range.position + x / m_pixelsPerSecond, double(current.timelineFPS)));
}

void VideoTimelineViewState::backgroundClick(double x, bool shift)
{
    if (!shift) {
        m_inputs.selectedItems.set({});
        m_inputs.selection.set(std::nullopt);
    }
    const VideoDesign current = design();
    // Here x counts from timeline 0, so no item position is added.
    if (m_inputs.onSeek)
        m_inputs.onSeek(current.snap.quantized(x / m_pixelsPerSecond, double(current.timelineFPS)));
    takeFocus();
}

bool VideoTimelineViewState::moveMarquee(const QPointF& start, const QPointF& current, bool shift)
{
    if (!m_inputs.tool.get || m_inputs.tool.get() != EditorTool::select)
        return false;
    if (!m_marquee) {
        // Captured once, at the start of the gesture. Each move joins this base with the items now
        // under the rectangle, so items the rectangle has left drop out again while those selected
        // beforehand with shift stay.
        marqueeBase = shift ? effectiveSelection() : QSet<VideoTimelineSelection>();
        // Marks the marquee as started before the host hears of it.
        m_marquee = QRectF(start, start);
        m_inputs.onEditingChanged(true);
    }
    // Normalised so that a drag to the left or upwards works too: from (100, 50) to (40, 80) the
    // rectangle starts at (40, 50) and measures 60 by 30.
    m_marquee = QRectF(QPointF(std::min(start.x(), current.x()), std::min(start.y(), current.y())),
                       QSizeF(std::abs(current.x() - start.x()), std::abs(current.y() - start.y())));
    m_inputs.selectedItems.set(marqueeBase | itemsIntersecting(*m_marquee));
    return true;
}

void VideoTimelineViewState::endMarquee()
{
    if (!m_marquee)
        return;
    const QSet<VideoTimelineSelection> items = selectedItems();
    std::optional<VideoTimelineSelection> primary;
    // The moves wrote only the item set. The primary item is chosen here, once, as the first
    // selected one in timeline item order.
    for (const VideoTimelineSelection& each : VideoTimelineViewLayout::orderedItems(design()))
        if (items.contains(each)) {
            primary = each;
            break;
        }
    m_inputs.selection.set(primary);
    m_marquee.reset();
    takeFocus();
    m_inputs.onEditingChanged(false);
}

void VideoTimelineViewState::retimeItem(const VideoTimelineSelection& item, double speed)
{
    VideoDesign changed = design();
    if (VideoTimelineEditing::retime(item, speed, true, changed))
        writeDesign(changed);
    // The item becomes primary even when the retime was refused and nothing was written.
    m_inputs.selection.set(item);
}

// Returns an empty function when the item cannot be captioned, so a caller can test the result
// before offering the action. The returned function holds a pointer to this object and must not
// outlive it.
std::function<void()> VideoTimelineViewState::captionAction(const VideoTimelineSelection& item)
{
    if (item.kind != VideoTimelineSelection::Kind::audio || !m_inputs.onAutoCaption)
        return {};
    return [this, item] {
        // Read when the action runs, not when it was created, so edits made in between are kept.
        // Existing captions of the item are toggled; without any, the host is asked to create
        // them.
        VideoDesign changed = design();
        if (!changed.sourceCaptionIDs(item, m_inputs.activeProfileID).isEmpty()) {
            changed.toggleSourceCaptions(item, m_inputs.activeProfileID);
            writeDesign(changed);
        } else if (m_inputs.onAutoCaption) {
            m_inputs.onAutoCaption(item);
        }
    };
}

bool VideoTimelineViewState::overlayHidden(const VideoTimelineSelection& item) const
{
    const VideoDesign current = design();
    if (item.kind == VideoTimelineSelection::Kind::graphic)
        return current.hiddenOverlayTracks.contains(QStringLiteral("graphics"));
    // A title is hidden through the key of the lane that holds it, whereas graphics share a single
    // key.
    for (const TitleTimelineLane& lane : layout().overlayLayout.titleLanes)
        if (current.hiddenOverlayTracks.contains(lane.id)
            && std::any_of(lane.titles.cbegin(), lane.titles.cend(),
                           [&](const VideoTitle& title) { return title.id == item.id; }))
            return true;
    return false;
}

double VideoTimelineViewState::overlayMinimumHeight(const TimelineOverlayLayout::Row& row) const
{
    const TimelineOverlayLayout& overlays = layout().overlayLayout;
    // Graphic rows need one level per graphic lane. For a title row the levels are computed from
    // the times of the titles in its lane.
    qsizetype levels = overlays.graphicLanes.size();
    if (row.kind.kind == TimelineOverlayLayout::Kind::Case::title) {
        levels = 0;
        if (row.kind.index >= 0 && row.kind.index < overlays.titleLanes.size()) {
            QList<TimelineOverlayLayout::TimedItem> timed;
            for (const VideoTitle& title : overlays.titleLanes.at(row.kind.index).titles)
                timed.append({title.id, title.start, title.end});
            levels = TimelineOverlayLayout::levels(timed).size();
        }
    }
    // At least one level is reserved, so an empty lane or an index out of range still gives a
    // usable row height.
    return std::max(double(std::max<qsizetype>(levels, 1)) * TimelineOverlayLayout::levelHeight + 8,
                    TimelineOverlayLayout::minimumRowHeight);
}

QSet<VideoTimelineSelection> VideoTimelineViewState::itemsIntersecting(const QRectF& rect) const
{
    return TimelineBlockPlacement::itemsIntersecting(rect, design(), layout(), m_pixelsPerSecond);
}

bool VideoTimelineViewState::canPasteRegions() const
{
    return TimelineClipboard::read(m_pasteboard).has_value();
}
