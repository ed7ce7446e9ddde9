#include "timeline/ui/TimelineTrackGrips.h"

#include "timeline/TimelineTrackSizing.h"
#include "timeline/VideoTimelineViewState.h"
#include "timeline/ui/TimelineResizeGrip.h"

#include <QPointer>
#include <QSet>

namespace TimelineTrackGrips {

void place(VideoTimelineViewState& state, QWidget* parent, QHash<QString, TimelineResizeGrip*>& grips, int width)
{
    const VideoTimelineViewLayout& layout = state.layout();
    QSet<QString> shown;
    for (const VideoTimelineTrack& track : layout.mediaTracks()) {
        const QString key = VideoTimelineViewLayout::trackKey(track.id);
        shown.insert(key);
        TimelineResizeGrip* grip = grips.value(key);
        if (!grip) {
            const QUuid id = track.id;
            QPointer<VideoTimelineViewState> owner(&state);
            grip = new TimelineResizeGrip({[owner, key, id](double translation) {
                                               if (owner)
                                                   owner->resizeTrack(key, owner->layout().mediaHeight(id),
                                                                      owner->layout().baseHeight,
                                                                      TimelineTrackSizing::defaultMinimum, translation);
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
        }
        const double bottom = layout.mediaY(track.id) + layout.mediaHeight(track.id);
        grip->setGeometry(0, int(bottom) - TimelineResizeGrip::stripHeight, width, TimelineResizeGrip::stripHeight);
    }
    prune(grips, shown);
}

} // namespace TimelineTrackGrips
