/*
 * Moves a track to a new place in its group by dragging. change() keeps a preview in the view
 * state, and end() works out the drop afresh and writes the new order. Both rely on drop(), so the
 * same offset leads to the same place. Both end() and interrupt() close the drag through finish(),
 * the latter without touching the order.
 */
#include "timeline/TimelineTrackReorder.h"

#include "timeline/TimelineTrackSizing.h"
#include "timeline/VideoTimelineTracks.h"

#include <algorithm>

TimelineTrackReorder::TimelineTrackReorder(VideoTimelineViewState& state, QObject* parent)
    : QObject(parent), m_state(state)
{
}

std::optional<TimelineTrackReorder::Drop> TimelineTrackReorder::drop(const QString& id, bool isTitle,
                                                                      double delta) const
{
    const VideoTimelineViewLayout& layout = m_state.layout();
    Drop result;
    // Runs parallel to result.ids, so an index found in one list is valid in the other.
    QList<double> heights;
    if (isTitle) {
        for (const TimelineOverlayLayout::Row& row : layout.overlayLayout.rows) {
            if (row.kind.kind != TimelineOverlayLayout::Kind::Case::title)
                continue;
            result.ids.append(layout.overlayLayout.titleLanes.value(row.kind.index).id);
            heights.append(row.height);
        }
    } else {
        const QUuid trackID(id);
        if (trackID.isNull())
            return std::nullopt;
        const auto isTrack = [&](const VideoTimelineTrack& track) { return track.id == trackID; };
        // Video and audio tracks are searched as separate groups, so a drag can only land among
        // tracks of its own kind.
        const QList<VideoTimelineTrack>* group = nullptr;
        if (std::any_of(layout.videoTracks.begin(), layout.videoTracks.end(), isTrack))
            group = &layout.videoTracks;
        else if (std::any_of(layout.audioTracks.begin(), layout.audioTracks.end(), isTrack))
            group = &layout.audioTracks;
        if (!group)
            return std::nullopt;
        for (const VideoTimelineTrack& track : *group) {
            result.ids.append(VideoTimelineViewLayout::trackKey(track.id));
            heights.append(layout.mediaHeight(track.id));
        }
    }
    // A track ID goes through QUuid and trackKey, so another spelling of the same ID still matches
    // the keys collected above.
    result.origin = int(result.ids.indexOf(isTitle ? id : VideoTimelineViewLayout::trackKey(QUuid(id))));
    if (result.origin < 0)
        return std::nullopt;
    result.target = TimelineTrackSizing::targetIndex(heights, result.origin, delta);
    return result;
}

void TimelineTrackReorder::change(const QString& id, bool isTitle, double dy)
{
    // No dragged ID yet means this is the first move, so editing is announced once per drag. The
    // test must come before the ID is set.
    if (!m_state.draggingTrackID)
        m_state.inputs().onEditingChanged(true);
    m_state.draggingTrackID = id;
    m_state.draggingTrackY = dy;
    if (const auto d = drop(id, isTitle, dy)) {
        m_state.trackDropID = d->ids.at(d->target);
        // Moving from 0 to 2 marks the far side of the target, moving from 2 to 0 the near side.
        m_state.trackDropAfter = d->origin < d->target;
    }
    emit changed();
}

void TimelineTrackReorder::end(const QString& id, bool isTitle, double dy)
{
    const auto d = drop(id, isTitle, dy);
    // A drop on the starting place writes no design.
    if (d && d->origin != d->target) {
        VideoDesign design = m_state.design();
        if (isTitle) {
            // Title tracks move by a signed number of places, so 3 to 1 passes -2; media tracks
            // are given the target's ID instead.
            design.reorderTitleTrack(id, d->target - d->origin);
            m_state.writeDesign(design);
        } else {
            const QUuid moved(id);
            const QUuid target(d->ids.at(d->target));
            if (!moved.isNull() && !target.isNull()) {
                VideoTimelineEditing::moveMixerTrack(moved, target, design);
                m_state.writeDesign(design);
            }
        }
    }
    // Runs even when nothing moved, or the editing state begun by change() would stay open.
    finish();
}

void TimelineTrackReorder::interrupt(const QString& id)
{
    // Ignores tracks other than the dragged one, so the current drag goes on.
    if (m_state.draggingTrackID == id)
        finish();
}

void TimelineTrackReorder::finish()
{
    m_state.draggingTrackID.reset();
    m_state.draggingTrackY = 0;
    m_state.trackDropID.reset();
    m_state.inputs().onEditingChanged(false);
    emit changed();
}
