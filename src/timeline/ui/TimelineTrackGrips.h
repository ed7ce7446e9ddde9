#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class QWidget;
class TimelineResizeGrip;
class VideoTimelineViewState;

// The resize grips of the media tracks, one per track along the lower edge of its row, kept in
// `grips` by track key. Grips of tracks that are gone are removed; a grip is never remade while its
// track stays, so a running drag survives the relayout it causes.
namespace TimelineTrackGrips {

// Removes the widgets whose keys are no longer shown.
template <typename Widget>
void prune(QHash<QString, Widget*>& widgets, const QSet<QString>& shown)
{
    for (auto widget = widgets.begin(); widget != widgets.end();) {
        if (shown.contains(widget.key())) {
            ++widget;
            continue;
        }
        widget.value()->deleteLater();
        widget = widgets.erase(widget);
    }
}

void place(VideoTimelineViewState& state, QWidget* parent, QHash<QString, TimelineResizeGrip*>& grips, int width);

} // namespace TimelineTrackGrips
