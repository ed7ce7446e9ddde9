#pragma once

#include <QHash>
#include <QString>

class QWidget;
class TimelineResizeGrip;
class VideoTimelineViewState;

// The resize grips of the media tracks, one per track along the lower edge of its row, kept in
// `grips` by track key. Grips of tracks that are gone are removed; a grip is never remade while its
// track stays, so a running drag survives the relayout it causes.
namespace TimelineTrackGrips {

void place(VideoTimelineViewState& state, QWidget* parent, QHash<QString, TimelineResizeGrip*>& grips, int width);

} // namespace TimelineTrackGrips
