/*
 * Keeps the state of the timeline view and passes edits and selections to the host through
 * m_inputs. An edit changes a copy of the design and hands it to writeDesign, which ends in
 * designChanged; that marks the layout as outdated and drops selected items that no longer exist.
 * The layout is rebuilt on the next call of layout(), so several changes in a row cost one rebuild
 * if nobody asks in between. Copied attributes, the paste choice and a pending track deletion are
 * held here until applied or closed.
 */
#include "timeline/VideoTimelineViewState.h"

#include "timeline/TimelineClipboard.h"
#include "timeline/TimelinePlayhead.h"
#include "timeline/TimelineViewSettings.h"
#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelineLookup.h"
#include "timeline/VideoTimelineTracks.h"

#include <algorithm>

VideoTimelineViewState::VideoTimelineViewState(Inputs inputs, Pasteboard& pasteboard, QObject* parent)
    : QObject(parent), m_inputs(std::move(inputs)), m_pasteboard(pasteboard),
      m_trackHeightRatios(TimelineViewSettings::readHeightRatios())
{
    // The track height and header width live in the shared settings, so a change there makes the
    // layout outdated.
    connect(&TimelineViewSettings::shared(), &TimelineViewSettings::changed, this, &VideoTimelineViewState::invalidate);
}

VideoTimelineViewState::~VideoTimelineViewState() = default;

void VideoTimelineViewState::setActiveProfileID(const std::optional<QString>& profileID)
{
    if (profileID == m_inputs.activeProfileID)
        return;
    m_inputs.activeProfileID = profileID;
    invalidate();
}

void VideoTimelineViewState::setPosition(double position)
{
    if (position == m_inputs.position)
        return;
    // For a design of 60 s every position up to 60 gives the same timeline end, so playback within
    // it keeps the layout.
    m_inputs.position = position;
    // The playhead moves often while playing; the layout depends on it only through the timeline end.
    if (!m_layout || VideoTimelineViewLayout::timelineEndOf(design(), position) != m_layout->timelineEnd)
        invalidate();
}

void VideoTimelineViewState::setSelectedTrackKeys(const QSet<QString>& keys)
{
    // The layout does not depend on the selected track keys, so it stays valid.
    m_inputs.selectedTrackKeys = keys;
}

TimelineTrackDragDecoration VideoTimelineViewState::trackDragDecoration(const QString& key) const
{
    const bool moving = draggingTrackID == key;
    // The dragged track is not marked as a drop target for itself.
    return {moving, draggingTrackY, trackDropID == key && !moving, trackDropAfter};
}

void VideoTimelineViewState::setPanelWidth(double width)
{
    if (width == m_panelWidth)
        return;
    m_panelWidth = width;
    invalidate();
}

const VideoTimelineViewLayout& VideoTimelineViewState::layout() const
{
    // The returned reference survives one invalidate(), which only moves the layout aside, and
    // ends when the next layout() call has built its successor. Do not keep it across a change.
    if (!m_layout) {
        const TimelineViewSettings& settings = TimelineViewSettings::shared();
        m_layout = std::make_unique<VideoTimelineViewLayout>(
            design(),
            VideoTimelineViewLayout::Inputs{m_inputs.activeProfileID, m_inputs.position, m_pixelsPerSecond,
                                            settings.trackHeight(), settings.trackHeaderWidth(), m_trackHeightRatios,
                                            m_panelWidth},
            m_previousLayout.get());
        // The old layout served only to hand over its overlay rows and is released once the new
        // one exists.
        m_previousLayout.reset();
    }
    return *m_layout;
}

QSet<VideoTimelineSelection> VideoTimelineViewState::effectiveSelection() const
{
    return VideoTimelineViewLayout::effectiveSelection(selectedItems(), selection(), design());
}

// A second call before the layout is rebuilt finds m_layout empty and leaves the kept previous
// layout alone. The signal goes out each time.
void VideoTimelineViewState::invalidate()
{
    // The next layout may keep parts of this one that still hold.
    if (m_layout)
        m_previousLayout = std::move(m_layout);
    emit layoutChanged();
}

void VideoTimelineViewState::writeDesign(const VideoDesign& design)
{
    // Setting the design can lead the host to call designChanged() from within the call. The flag
    // makes that nested call return at once, so the follow-up work runs a single time, after the
    // design is in place.
    m_writing = true;
    m_inputs.design.set(design);
    m_writing = false;
    designChanged();
}

void VideoTimelineViewState::designChanged()
{
    if (m_writing)
        return;
    // Has to come before the selection work: selectionChanged reads the title lanes from layout(),
    // which would otherwise still describe the old design.
    invalidate();
    const VideoDesign current = design();
    const QSet<VideoTimelineSelection> items = selectedItems();
    // Items for which the new design has no range are dropped. The set is written back only if
    // this removed something.
    QSet<VideoTimelineSelection> kept;
    for (const VideoTimelineSelection& item : items)
        if (VideoTimelineEditing::range(item, current))
            kept.insert(item);
    if (kept != items)
        m_inputs.selectedItems.set(kept);
    const QList<VideoTimelineSelection> all = VideoTimelineViewLayout::orderedItems(current);
    // Keeps only the preview entries of items that are still in the design.
    m_dragPreview.retain(QSet<VideoTimelineSelection>(all.cbegin(), all.cend()));
    if (const auto single = selection(); single && !VideoTimelineEditing::range(*single, current)) {
        // When the primary item is gone, selectionChanged also empties the item set, unless a
        // marquee is running.
        m_inputs.selection.set(std::nullopt);
        selectionChanged();
    }
}

void VideoTimelineViewState::selectionChanged()
{
    const std::optional<VideoTimelineSelection> single = selection();
    if (!single) {
        // A marquee fills the set before there is a primary item, so a missing primary must not
        // clear the set during one.
        if (!m_marquee && !selectedItems().isEmpty())
            m_inputs.selectedItems.set({});
        return;
    }
    // A primary item outside the set replaces the set. One that is already in it leaves a multiple
    // selection as it is.
    if (!selectedItems().contains(*single))
        m_inputs.selectedItems.set({*single});
    if (single->kind == VideoTimelineSelection::Kind::title) {
        // Stays empty when no lane holds the title, which then clears the selected title track.
        // Selecting another kind of item leaves that track unchanged.
        std::optional<QString> laneID;
        for (const TitleTimelineLane& lane : layout().overlayLayout.titleLanes)
            if (std::any_of(lane.titles.cbegin(), lane.titles.cend(),
                            [&](const VideoTitle& title) { return title.id == single->id; })) {
                laneID = lane.id;
                break;
            }
        if (m_inputs.selectedTitleTrackID.get() != laneID)
            m_inputs.selectedTitleTrackID.set(laneID);
    }
}

void VideoTimelineViewState::setFocused(bool focused)
{
    if (focused == m_focused)
        return;
    m_focused = focused;
    emit focusedChanged(focused);
}

void VideoTimelineViewState::takeFocus()
{
    // focusedChanged is emitted only on a change, but focusTaken on each call, even when the view
    // already had the focus.
    setFocused(true);
    emit focusTaken();
}

void VideoTimelineViewState::copyRegions(const QSet<VideoTimelineSelection>& items)
{
    TimelineClipboard(items, design()).write(m_pasteboard);
    // The attributes come from the primary item, whichever items were passed in for copying.
    if (const auto single = selection())
        copyAttributes(*single);
}

void VideoTimelineViewState::copyAttributes(const VideoTimelineSelection& item)
{
    ClipAttributeSnapshot snapshot(item, design());
    // An item that offers no attributes leaves the ones copied earlier in place.
    if (!snapshot.available().isEmpty())
        m_copiedAttributes = std::move(snapshot);
}

void VideoTimelineViewState::pasteClipboard(const TimelineClipboard& clipboard, double time)
{
    VideoDesign next = design();
    const QSet<VideoTimelineSelection> pasted = clipboard.paste(time, next);
    // The design goes first: designChanged removes selected items that the design does not
    // contain, so the pasted ones must exist before they are selected.
    writeDesign(next);
    m_inputs.selectedItems.set(pasted);
    std::optional<VideoTimelineSelection> first;
    for (const VideoTimelineSelection& item : VideoTimelineViewLayout::orderedItems(design()))
        if (pasted.contains(item)) {
            first = item;
            break;
        }
    // The first pasted item in timeline item order becomes primary. If nothing was pasted, the
    // selection ends up empty.
    m_inputs.selection.set(first);
    selectionChanged();
    takeFocus();
}

void VideoTimelineViewState::pasteAtPlayhead()
{
    if (const std::optional<TimelineClipboard> clipboard = TimelineClipboard::read(m_pasteboard))
        pasteClipboard(*clipboard, m_inputs.position);
}

void VideoTimelineViewState::duplicateRegions(const QSet<VideoTimelineSelection>& items)
{
    const VideoDesign current = design();
    // Built in memory and not written to the pasteboard, so duplicating leaves the user's copied
    // content untouched.
    const TimelineClipboard clipboard(items, current);
    // The copies are placed at the latest end among the copied items: ends at 4 and 9 s put them
    // at 9 s. When no item has a range, the playhead position is used.
    std::optional<double> latestEnd;
    for (const VideoTimelineSelection& item : clipboard.items())
        if (const auto range = VideoTimelineEditing::range(item, current))
            latestEnd = std::max(latestEnd.value_or(range->end()), range->end());
    pasteClipboard(clipboard, latestEnd.value_or(m_inputs.position));
}

void VideoTimelineViewState::showPaste(const QSet<VideoTimelineSelection>& items)
{
    if (!m_copiedAttributes)
        return;
    // Titles and graphics are left out; with no other items the choice is not shown at all.
    QSet<VideoTimelineSelection> targets;
    for (const VideoTimelineSelection& item : items)
        if (!item.isOverlay())
            targets.insert(item);
    if (targets.isEmpty())
        return;
    // Targets are fixed here, so a later change of the selection does not alter what applyPaste
    // edits. The choice starts with all available attributes, and setPasteChoice then adds or
    // removes single ones.
    m_pasteTargets = targets;
    m_pasteChoices = m_copiedAttributes->available();
    m_pasteAttributesVisible = true;
    emit pasteAttributesVisibleChanged(true);
}

void VideoTimelineViewState::setPasteChoice(ClipAttribute attribute, bool chosen)
{
    if (chosen)
        m_pasteChoices.insert(attribute);
    else
        m_pasteChoices.remove(attribute);
}

void VideoTimelineViewState::applyPaste()
{
    if (m_copiedAttributes) {
        VideoDesign next = design();
        m_copiedAttributes->paste(m_pasteChoices, m_pasteTargets, next);
        writeDesign(next);
    }
    closePaste();
}

void VideoTimelineViewState::closePaste()
{
    // Keeps the signal to one per closing, however often this is called.
    if (!m_pasteAttributesVisible)
        return;
    m_pasteAttributesVisible = false;
    emit pasteAttributesVisibleChanged(false);
}

void VideoTimelineViewState::toggleSelectedTracks()
{
    // Selected track headers take precedence. Without any, the tracks of the selected items are
    // used, linked title pieces included. Several items on one track yield one key, since this is
    // a set, and items no longer found are skipped.
    QSet<QString> keys = m_inputs.selectedTrackKeys;
    const VideoDesign current = design();
    if (keys.isEmpty()) {
        for (const VideoTimelineSelection& item : effectiveSelection()) {
            switch (item.kind) {
            case VideoTimelineSelection::Kind::video:
                if (const qsizetype index = VideoTimelineLookup::clipIndex(current, item.id); index >= 0)
                    keys.insert(VideoTimelineViewLayout::trackKey(current.clips.at(index).trackID));
                break;
            case VideoTimelineSelection::Kind::audio:
                if (const qsizetype index = VideoTimelineLookup::audioIndex(current, item.id); index >= 0)
                    keys.insert(VideoTimelineViewLayout::trackKey(current.audio.at(index).trackID));
                break;
            case VideoTimelineSelection::Kind::title:
                for (const TitleTimelineLane& lane : layout().overlayLayout.titleLanes)
                    if (std::any_of(lane.titles.cbegin(), lane.titles.cend(),
                                    [&](const VideoTitle& title) { return title.id == item.id; })) {
                        // The lane's id doubles as its key in hiddenOverlayTracks.
                        keys.insert(lane.id);
                        break;
                    }
                break;
            case VideoTimelineSelection::Kind::graphic:
                if (VideoTimelineLookup::graphicIndex(current, item.id) >= 0)
                    keys.insert(QStringLiteral("graphics"));
                break;
            }
        }
    }
    VideoDesign next = current;
    VideoTimelineEditing::toggleTrackVisibility(keys, next);
    writeDesign(next);
}

void VideoTimelineViewState::zoom(int step)
{
    setPixelsPerSecond(VideoTimelineViewLayout::zoomed(m_pixelsPerSecond, step));
}

void VideoTimelineViewState::setPixelsPerSecond(double pixelsPerSecond)
{
    if (pixelsPerSecond == m_pixelsPerSecond)
        return;
    m_pixelsPerSecond = pixelsPerSecond;
    // The lanes width depends on the zoom, so the layout has to be rebuilt.
    invalidate();
}

void VideoTimelineViewState::requestDeleteTrack(const VideoTimelineTrack& track)
{
    // Nothing is deleted yet. The track is remembered until confirmDeleteTrack removes it by its
    // id or cancelDeleteTrack drops the request.
    m_deletingMediaTrack = track;
    emit deletingMediaTrackChanged();
}

void VideoTimelineViewState::confirmDeleteTrack()
{
    if (m_deletingMediaTrack) {
        VideoDesign next = design();
        next.deleteMediaTrack(m_deletingMediaTrack->id);
        writeDesign(next);
    }
    // Clears the request after a deletion too, and tells listeners so.
    cancelDeleteTrack();
}

void VideoTimelineViewState::cancelDeleteTrack()
{
    if (!m_deletingMediaTrack)
        return;
    m_deletingMediaTrack.reset();
    emit deletingMediaTrackChanged();
}

void VideoTimelineViewState::resizeTrack(const QString& key, double height, double base, double minimum,
                                         double translation)
{
    // The height at the first call for a key is kept as the origin. The translation is added to it
    // on each move, so it must be the total since the start of the drag; adding it to the current
    // height would count earlier movement again.
    if (m_resizingTrack != key) {
        m_resizingTrack = key;
        m_resizeOrigin = height;
    }
    // The minimum wins if it exceeds maximumTrackHeight.
    const double next = std::max(std::min(m_resizeOrigin + translation, std::max(minimum, maximumTrackHeight)), minimum);
    // Stored relative to the base height, which must not be zero: a height of 114 over a base of
    // 76 is kept as 1.5.
    m_trackHeightRatios.insert(key, next / base);
    invalidate();
}

void VideoTimelineViewState::endResize()
{
    // Forgetting the key makes the next drag take a new origin, even on the same track. The ratios
    // are saved here and not on each move.
    m_resizingTrack.reset();
    persistTrackHeights();
}

void VideoTimelineViewState::resetTrackHeight(const QString& key)
{
    m_trackHeightRatios.remove(key);
    invalidate();
    // Saved at once, because no drag end follows a reset.
    persistTrackHeights();
}

void VideoTimelineViewState::persistTrackHeights() const
{
    TimelineViewSettings::writeHeightRatios(m_trackHeightRatios);
}

void VideoTimelineViewState::scrubPlayhead(double x, bool finished)
{
    const VideoDesign current = design();
    const double time = TimelinePlayhead::scrubTime(x, m_pixelsPerSecond, current.timelineFPS, current.snap, finished);
    // A host without onScrub gets each step of the drag as an ordinary seek and is not told which
    // one was the last.
    if (m_inputs.onScrub)
        m_inputs.onScrub(time, finished);
    else if (m_inputs.onSeek)
        m_inputs.onSeek(time);
    takeFocus();
}

double VideoTimelineViewState::snapTolerance() const
{
    const VideoDesign current = design();
    return TimelinePlayhead::snapTolerance(current.snap, m_pixelsPerSecond, current.timelineFPS);
}

QList<double> VideoTimelineViewState::snapTargets(const VideoTimelineSelection& item) const
{
    // Asking for the timeline end may build the layout if it is outdated.
    return TimelinePlayhead::snapTargets(design(), item, m_inputs.position, layout().timelineEnd);
}
