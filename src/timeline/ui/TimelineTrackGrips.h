#pragma once

#include <QHash>
#include <QSet>
#include <QString>

class QWidget;
class TimelineResizeGrip;
class VideoTimelineViewState;

// The resize grips of the overlay rows and media tracks, one per row along the lower edge of its row, kept in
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

// A row's current height, smallest height and base height.
struct Measure {
    double height = 0;
    double minimum = 0;
    double base = 0;
};

void place(VideoTimelineViewState& state, QWidget* parent, QHash<QString, TimelineResizeGrip*>& grips, int width);
// The grips of the overlay rows, keyed by row id.
void placeRows(VideoTimelineViewState& state, QWidget* parent, QHash<QString, TimelineResizeGrip*>& grips, int width);

} // namespace TimelineTrackGrips
