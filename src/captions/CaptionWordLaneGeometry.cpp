/*
 * Turns a word's times into track rectangles and points back into times or parts. x and length
 * apply the running drag, box and handle build on them, and hit tests those same rectangles, so
 * drawing and hit testing agree.
 */
#include "captions/CaptionWordLaneGeometry.h"

#include <algorithm>

double CaptionWordLaneGeometry::x() const
{
    // With origin 2 and zoom 180, a start of 2.5 lies at x = 90.
    return (start - origin) * zoom + (edge == CaptionTimingEdit::end ? 0 : drag);
}

double CaptionWordLaneGeometry::length() const
{
    double change = 0;
    switch (edge) {
    // x moves by the same drag, so the trailing edge stays put until the minimum length is
    // reached.
    case CaptionTimingEdit::start: change = -drag; break;
    case CaptionTimingEdit::end: change = drag; break;
    case CaptionTimingEdit::move: break;
    }
    return std::max((end - start) * zoom + change, minimumLength);
}

QRectF CaptionWordLaneGeometry::box() const
{
    return {x(), (trackHeight - boxHeight) / 2, length(), boxHeight};
}

QRectF CaptionWordLaneGeometry::handle(CaptionTimingEdit handleEdge) const
{
    // Handles are centred on their edge: a box ending at 180 has its end handle from 176 to 184.
    const double left = handleEdge == CaptionTimingEdit::end ? x() + length() - handleWidth / 2 : x() - handleWidth / 2;
    return {left, (trackHeight - handleHeight) / 2, handleWidth, handleHeight};
}

bool CaptionWordLaneGeometry::showsPlayhead() const
{
    return zoom > 0 && origin <= position && position <= origin + width / zoom;
}

double CaptionWordLaneGeometry::playheadX() const
{
    return (position - origin) * zoom;
}

double CaptionWordLaneGeometry::timeAt(double pointX) const
{
    return origin + pointX / zoom;
}

CaptionWordLaneGeometry::Part CaptionWordLaneGeometry::hit(QPointF point) const
{
    const QRectF track(0, 0, width, trackHeight);
    if (!track.contains(point))
        return Part::none;
    // The handles overlap the box and, on a short word, each other, so the test order decides.
    if (handle(CaptionTimingEdit::end).contains(point))
        return Part::endHandle;
    if (handle(CaptionTimingEdit::start).contains(point))
        return Part::startHandle;
    if (box().contains(point))
        return Part::box;
    return Part::background;
}
