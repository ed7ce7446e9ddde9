/*
 * Gives each media track or overlay row a resize grip, made when its key first appears and only
 * moved after that. A placing pass creates missing grips, lays each along the lower edge of its
 * row, and prunes those whose key it did not meet. Because of that pruning, place() and
 * placeRows() need separate hashes: with a shared one, each would remove the other's grips.
 * Dragging a grip calls back into the view state, which resizes the row.
 */
#include "timeline/ui/TimelineTrackGrips.h"

#include "timeline/TimelineTrackSizing.h"
#include "timeline/VideoTimelineViewState.h"
#include "timeline/ui/TimelineResizeGrip.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <functional>

namespace TimelineTrackGrips {

namespace {

// The grip of the row `key`, made on first use; `measure` gives its height, minimum and base.
TimelineResizeGrip* gripFor(VideoTimelineViewState& state, QWidget* parent, QHash<QString, TimelineResizeGrip*>& grips,
                            const QString& key, std::function<Measure(const VideoTimelineViewState&)> measure)
{
    // For a grip that exists, `measure` is ignored and the first one stays in use. It must
    // therefore look its row up on each call and not capture heights.
    if (TimelineResizeGrip* grip = grips.value(key))
        return grip;
    // The grip belongs to `parent` and may outlive the state. The guarded pointer then turns its
    // callbacks into no-ops.
    QPointer<VideoTimelineViewState> owner(&state);
    auto* grip = new TimelineResizeGrip({[owner, key, measure](double translation) {
                                             if (!owner)
                                                 return;
                                             // Measured on each drag step, because the drag itself
                                             // changes the height.
                                             const Measure m = measure(*owner);
                                             owner->resizeTrack(key, m.height, m.base, m.minimum, translation);
                                         },
                                         [owner] {
                                             if (owner)
                                                 owner->endResize();
                                         },
                                         [owner, key] {
                                             if (owner)
                                                 owner->resetTrackHeight(key);
                                         }},
                                        parent);
    grips.insert(key, grip);
    grip->show();
    return grip;
}

void setBottom(TimelineResizeGrip* grip, double bottom, int width)
{
    // The strip ends at the row's lower edge and lies inside the row, so it leaves the top of the
    // next row free.
    grip->setGeometry(0, int(bottom) - TimelineResizeGrip::stripHeight, width, TimelineResizeGrip::stripHeight);
}

} // namespace

void place(VideoTimelineViewState& state, QWidget* parent, QHash<QString, TimelineResizeGrip*>& grips, int width)
{
    const VideoTimelineViewLayout& layout = state.layout();
    QSet<QString> shown;
    for (const VideoTimelineTrack& track : layout.mediaTracks()) {
        const QString key = VideoTimelineViewLayout::trackKey(track.id);
        shown.insert(key);
        // The callback outlives this loop and the layout it walks, so it keeps a copy of the id
        // and asks the state for the layout again.
        const QUuid id = track.id;
        TimelineResizeGrip* grip = gripFor(state, parent, grips, key, [id](const VideoTimelineViewState& owner) {
            return Measure{owner.layout().mediaHeight(id), TimelineTrackSizing::defaultMinimum,
                           owner.layout().baseHeight};
        });
        setBottom(grip, layout.mediaY(track.id) + layout.mediaHeight(track.id), width);
    }
    prune(grips, shown);
}

// Unlike the reorder overlay, which knows title rows by their lane id, this uses the row id
// throughout, so the two kinds of key must not be mixed.
void placeRows(VideoTimelineViewState& state, QWidget* parent, QHash<QString, TimelineResizeGrip*>& grips, int width)
{
    QSet<QString> shown;
    for (const TimelineOverlayLayout::Row& row : state.layout().overlayLayout.rows) {
        // Heights of rows are kept under the row id, title rows included.
        const QString key = row.id;
        shown.insert(key);
        TimelineResizeGrip* grip = gripFor(state, parent, grips, key, [key](const VideoTimelineViewState& owner) {
            // The row is searched by id at drag time, since its position in the list may have
            // changed. If it is gone, the zero Measure below is returned.
            for (const TimelineOverlayLayout::Row& current : owner.layout().overlayLayout.rows)
                if (current.id == key) {
                    const double minimum = owner.overlayMinimumHeight(current);
                    // The base height is never below the minimum: a minimum of 60 with a layout
                    // base of 44 gives 60.
                    return Measure{current.height, minimum, std::max(minimum, owner.layout().baseHeight)};
                }
            return Measure{};
        });
        setBottom(grip, row.y + row.height, width);
    }
    prune(grips, shown);
}

} // namespace TimelineTrackGrips
