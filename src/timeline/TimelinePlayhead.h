#pragma once

#include "model/TimelineSnapSettings.h"
#include "model/VideoTimelineSelection.h"

#include <QList>
#include <QRectF>

struct VideoDesign;

// The playhead's geometry in the lanes, the time under a scrubbing pointer, and what clip drags
// snap to. All positions in lanes points (x = seconds × pixelsPerSecond).
namespace TimelinePlayhead {

inline constexpr double columnWidth = 12;
inline constexpr double gripSize = 12;
inline constexpr double triangleSize = 12;

// The column of the playhead at a time: centred on the time, never left of -6, full height.
QRectF column(double position, double pixelsPerSecond, double height);
// The line's width: thicker while hovered or dragged.
double lineWidth(bool emphasised);
// How far the grip is moved down from the top of the column: its centre follows gripY between
// 6 points from the top and 12 points from the bottom.
double gripOffset(double gripY, double height);

// The time at a lanes x: x ÷ max(pixelsPerSecond, 1) on the nearest frame of max(fps, 1), never
// negative; when finished, further quantised by the snapping settings.
double scrubTime(double x, double pixelsPerSecond, int fps, const TimelineSnapSettings& snap, bool finished);

// How close, in seconds, a dragged edge must come to a target: none when free, half a grid step
// and a frame on the beat grid, 8 points at the zoom on clip edges.
double snapTolerance(const TimelineSnapSettings& snap, double pixelsPerSecond, int fps);
// The times an item may snap to: none when free; 0, the playhead and the other items' edges on
// clip edges; 0 and the beat grid through the timeline's end on the beat grid.
QList<double> snapTargets(const VideoDesign& design, const VideoTimelineSelection& item, double position,
                          double timelineEnd);

} // namespace TimelinePlayhead
