/*
 * Converts between time and pixels for the playhead and chooses how items snap, as plain functions
 * without state. The snap mode picks both the targets and the tolerance, so the two belong
 * together.
 */
#include "timeline/TimelinePlayhead.h"

#include "timeline/VideoTimelineSnapping.h"

#include "model/VideoDesign.h"

#include "base/Numeric.h"

#include <algorithm>

namespace TimelinePlayhead {

QRectF column(double position, double pixelsPerSecond, double height)
{
    return QRectF(std::max(position * pixelsPerSecond, 0.0) - columnWidth / 2, 0, columnWidth, height);
}

double lineWidth(bool emphasised)
{
    return emphasised ? 3 : 1.5;
}

double gripOffset(double gripY, double height)
{
    // Clamps the grip's centre and returns its top. The max comes last, so a column too short for
    // the grip gives 0.
    return std::max(std::min(gripY, height - gripSize), gripSize / 2) - gripSize / 2;
}

double scrubTime(double x, double pixelsPerSecond, int fps, const TimelineSnapSettings& snap, bool finished)
{
    const double rate = std::max(fps, 1);
    // Rounds to whole frames: x 101 at 50 pixels per second and 30 fps is 60.6, so frame 61.
    double time = Numeric::roundHalfAwayFromZero(x / std::max(pixelsPerSecond, 1.0) * rate) / rate;
    // Also catches NaN.
    if (!(time > 0))
        time = 0;
    return finished ? snap.quantized(time, fps) : time;
}

double snapTolerance(const TimelineSnapSettings& snap, double pixelsPerSecond, int fps)
{
    switch (snap.mode) {
    case TimelineSnapMode::free: return 0;
    // An interval of 0.5 at 30 fps gives about 0.283.
    case TimelineSnapMode::beat: return 0.5 * snap.interval() + 1.0 / std::max(fps, 1);
    case TimelineSnapMode::edges: return 8 / pixelsPerSecond;
    }
    return 0;
}

QList<double> snapTargets(const VideoDesign& design, const VideoTimelineSelection& item, double position,
                          double timelineEnd)
{
    switch (design.snap.mode) {
    case TimelineSnapMode::free: return {};
    case TimelineSnapMode::beat: return design.snap.grid(timelineEnd, design.timelineFPS);
    case TimelineSnapMode::edges: return VideoTimelineEditing::snapTargets(design, item, position);
    }
    return {};
}

} // namespace TimelinePlayhead
