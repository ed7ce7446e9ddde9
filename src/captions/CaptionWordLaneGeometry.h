#pragma once

#include "captions/CaptionTimingEditing.h"

#include <QPointF>
#include <QRectF>

// Where one word lane draws its word on the time track and what a point of the track hits. All in
// points from the track's top leading corner; x = (time − origin) × zoom. A running edit drag shifts
// the box by `drag` points: a start drag moves the leading edge, an end drag the trailing edge and
// a move the whole box.
struct CaptionWordLaneGeometry {
    static constexpr double trackHeight = 36;
    static constexpr double boxHeight = 24;
    static constexpr double handleWidth = 8;
    static constexpr double handleHeight = 30;
    static constexpr double minimumLength = 2;
    static constexpr double labelWidth = 130;
    static constexpr double labelGap = 10;

    enum class Part { none, background, box, startHandle, endHandle };

    double start = 0;
    double end = 0;
    double origin = 0;
    double zoom = 1;
    double width = 0;
    double position = 0;
    double drag = 0;
    CaptionTimingEdit edge = CaptionTimingEdit::move;

    double x() const;
    double length() const;
    QRectF box() const;
    QRectF handle(CaptionTimingEdit handleEdge) const;
    // The orange line shows only while the playhead lies within the track's time range.
    bool showsPlayhead() const;
    double playheadX() const;
    // The time under a point x of the track.
    double timeAt(double pointX) const;
    // The frontmost part under the point: end handle, start handle, box, then background.
    Part hit(QPointF point) const;
};
