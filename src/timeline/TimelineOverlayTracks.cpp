/*
 * Carries out the header commands of the title lanes and the graphics row on the timeline's shared
 * view state. A project change takes a copy of the design, alters it and writes it back; where a
 * command has several steps, it reads the design again before the next one, so that each step
 * builds on what was stored. Selection is updated after the project is written, so it can refer to
 * titles and tracks that are already there.
 */
#include "timeline/TimelineOverlayTracks.h"

#include "timeline/TimelineClipboard.h"
#include "timeline/VideoTimelineTracks.h"

bool TimelineOverlayTracks::hidden(const QString& key) const
{
    return m_state.design().hiddenOverlayTracks.contains(key);
}

void TimelineOverlayTracks::toggleVisibility(const QString& key)
{
    VideoDesign design = m_state.design();
    VideoTimelineEditing::toggleTrackVisibility({key}, design);
    m_state.writeDesign(design);
}

bool TimelineOverlayTracks::selected(const QString& key) const
{
    return m_state.inputs().selectedTrackKeys.contains(key);
}

// Clears the single selection and the item set together, since they are separate bindings. The
// selected title track is left alone, which selectLane relies on.
void TimelineOverlayTracks::clearSelection()
{
    m_state.inputs().selection.set(std::nullopt);
    m_state.inputs().selectedItems.set({});
}

void TimelineOverlayTracks::selectLane(const TitleTimelineLane& lane)
{
    m_state.inputs().selectedTitleTrackID.set(lane.id);
    clearSelection();
    // The callback comes last, when the lane is selected and the item selection is already empty.
    m_state.inputs().onSelectOverlayTrack(lane.id);
}

// Both functions capture this, so the binding must not outlive this object or its view state. The
// lane is captured by value and may be gone by the time the binding is used.
TimelineEffectChain::VisualBinding TimelineOverlayTracks::laneEffects(const TitleTimelineLane& lane)
{
    return {[this, lane] {
                // Looked up on each read, so the binding follows later project changes. A lane
                // without a track, or a track without effects, reads as default effects.
                const auto track = m_state.design().titleTrackForLane(lane);
                return track && track->effects ? *track->effects : VideoVisualEffects();
            },
            [this, id = lane.id](const VideoVisualEffects& effects) {
                // The tracks are materialized and stored before the search, because effects can
                // only be set on an entry of titleTracks. If none has the lane's id, the effects
                // are dropped but this first write stays.
                VideoDesign design = m_state.design();
                design.materializeTitleTracks();
                m_state.writeDesign(design);
                design = m_state.design();
                for (VideoTitleTrack& track : design.titleTracks) {
                    if (track.id != id)
                        continue;
                    track.effects = effects;
                    m_state.writeDesign(design);
                    return;
                }
            }};
}

std::optional<QUuid> TimelineOverlayTracks::addTitle(const TitleTimelineLane& lane)
{
    VideoDesign design = m_state.design();
    const std::optional<QUuid> id = design.insertTitle(lane.id, m_state.inputs().position);
    m_state.writeDesign(design);
    // Without an id nothing was inserted, so the current selection is kept.
    if (id) {
        m_state.inputs().selectedTitleTrackID.set(lane.id);
        m_state.inputs().selection.set(VideoTimelineSelection::title(*id));
    }
    return id;
}

void TimelineOverlayTracks::copyTitles(const TitleTimelineLane& lane)
{
    QSet<VideoTimelineSelection> items;
    for (const VideoTitle& title : lane.titles)
        items.insert(VideoTimelineSelection::title(title.id));
    m_state.copyRegions(items);
}

bool TimelineOverlayTracks::canPaste() const
{
    const auto clipboard = TimelineClipboard::read(m_state.pasteboard());
    return clipboard && !clipboard->contents.titles.isEmpty();
}

void TimelineOverlayTracks::pasteTitles(const QString& trackID)
{
    std::optional<TimelineClipboard> clipboard = TimelineClipboard::read(m_state.pasteboard());
    if (!clipboard || clipboard->contents.titles.isEmpty())
        return;
    // Only titles belong on a title lane, so the other kinds are emptied from this local copy
    // before pasting.
    clipboard->contents.clips.clear();
    clipboard->contents.graphics.clear();
    clipboard->contents.audio.clear();
    VideoDesign design = m_state.design();
    // The paste works at the playhead position and returns the new items, which are moved to the
    // requested track afterwards.
    const QSet<VideoTimelineSelection> pasted = clipboard->paste(m_state.inputs().position, design);
    m_state.writeDesign(design);
    // In project order, so the first selected title is the earliest pasted one.
    QList<VideoTimelineSelection> ordered;
    for (const VideoTimelineSelection& item : VideoTimelineViewLayout::orderedItems(design))
        if (pasted.contains(item))
            ordered.append(item);
    // One read and one write per title, so each transfer starts from the result of the one before.
    for (const VideoTimelineSelection& item : ordered) {
        design = m_state.design();
        design.transferTitle(item.id, trackID, false, m_state.inputs().activeProfileID);
        m_state.writeDesign(design);
    }
    m_state.inputs().selectedTitleTrackID.set(trackID);
    m_state.inputs().selectedItems.set(pasted);
    m_state.inputs().selection.set(ordered.isEmpty() ? std::nullopt : std::optional(ordered.first()));
}

void TimelineOverlayTracks::duplicate(const TitleTimelineLane& lane, const std::optional<VideoDestination>& destination)
{
    VideoDesign design = m_state.design();
    // A given output becomes a set of one.
    const std::optional<QSet<VideoDestination>> scope =
        destination ? std::optional(QSet<VideoDestination>{*destination}) : std::nullopt;
    const std::optional<QString> id = design.duplicateTitleTrack(lane.id, scope, m_state.inputs().activeProfileID);
    m_state.writeDesign(design);
    // Set without a test: when no duplicate was made, the empty id clears the selected track.
    m_state.inputs().selectedTitleTrackID.set(id);
}

bool TimelineOverlayTracks::canMove(const TitleTimelineLane& lane, int step) const
{
    const QList<TitleTimelineLane>& lanes = m_state.layout().overlayLayout.titleLanes;
    if (lanes.isEmpty())
        return false;
    // Compares with the lane at the end the step heads for. Of lanes A, B and C, A cannot go up
    // and C cannot go down; a lone lane can do neither. A step of 0 is treated as downwards.
    return (step < 0 ? lanes.first() : lanes.last()).id != lane.id;
}

void TimelineOverlayTracks::move(const TitleTimelineLane& lane, int step)
{
    VideoDesign design = m_state.design();
    design.reorderTitleTrack(lane.id, step);
    m_state.writeDesign(design);
}

void TimelineOverlayTracks::deleteLane(const TitleTimelineLane& lane)
{
    VideoDesign design = m_state.design();
    design.materializeTitleTracks();
    m_state.writeDesign(design);
    design = m_state.design();
    // Titles go before their track, so the write in between never leaves these titles naming a
    // track that has been removed.
    design.titles.removeIf([&](const VideoTitle& title) { return title.titleTrackID == lane.id; });
    m_state.writeDesign(design);
    design = m_state.design();
    design.titleTracks.removeIf([&](const VideoTitleTrack& track) { return track.id == lane.id; });
    m_state.writeDesign(design);
    if (m_state.inputs().selectedTitleTrackID.get() == lane.id)
        m_state.inputs().selectedTitleTrackID.set(std::nullopt);
    clearSelection();
}

bool TimelineOverlayTracks::dropStyle(const TitleTimelineLane& lane, const QStringList& texts)
{
    const TimelineOverlayLayout& overlay = m_state.layout().overlayLayout;
    // The style drop needs a layout row, not a lane, so the row is found through its lane's id. A
    // lane that is no longer in the layout gives false.
    for (const TimelineOverlayLayout::Row& row : overlay.rows) {
        const bool title = row.kind.kind == TimelineOverlayLayout::Kind::Case::title;
        if (title && overlay.titleLanes.value(row.kind.index).id == lane.id)
            return m_state.dropCaptionStyle(row, texts);
    }
    return false;
}

TimelineEffectChain::VisualBinding TimelineOverlayTracks::graphicsEffects()
{
    return {[this] { return m_state.design().graphicsTrackEffects.value_or(VideoVisualEffects()); },
            [this](const VideoVisualEffects& effects) {
                VideoDesign design = m_state.design();
                // Storing any value, even default effects, keeps the graphics row in the overlay
                // layout when the project has no graphics.
                design.graphicsTrackEffects = effects;
                m_state.writeDesign(design);
            }};
}

void TimelineOverlayTracks::deleteGraphics()
{
    VideoDesign design = m_state.design();
    VideoTimelineEditing::deleteGraphicsTrack(design);
    m_state.writeDesign(design);
    clearSelection();
}
