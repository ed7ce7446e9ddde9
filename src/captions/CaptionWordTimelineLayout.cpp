/*
 * Lays out the word timeline: which captions are in view, one lane per word, and the rectangles
 * for ruler and rows. nearby picks the captions, lanes turns their words into timeline seconds
 * with limits for dragging, and laneRow, track, laneAt and contentSize share one row arithmetic,
 * so a change to the row height or spacing must hold for all of them. A lane carries a copy of the
 * viewport values and can therefore build its geometry and constrain a drag by itself.
 */
#include "captions/CaptionWordTimelineLayout.h"

#include "model/CaptionAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

CaptionWordLaneGeometry CaptionWordLane::geometry(double drag, CaptionTimingEdit edge) const
{
    CaptionWordLaneGeometry made;
    made.start = start;
    made.end = end;
    made.origin = origin;
    made.zoom = zoom;
    made.width = width;
    made.position = position;
    made.drag = drag;
    made.edge = edge;
    return made;
}

double CaptionWordLane::delta(CaptionTimingEdit edge, double translation) const
{
    // Guards the division below; a NaN zoom ends here as well.
    if (!(zoom > 0))
        return 0;
    return CaptionTimingEditing::constrainedDelta(start, end, lower, upper, edge, translation / zoom, fps);
}

namespace CaptionWordTimelineLayout {

namespace {

constexpr double laneHeight = CaptionWordLaneGeometry::trackHeight;

double firstLaneTop()
{
    return padding + rulerHeight + rowSpacing;
}

} // namespace

double laneWidth(double available, double span, double zoom)
{
    // A long span grows past the space on offer: span 4 at zoom 180 needs 720 points even if 600
    // are available.
    return std::max(available - 150, span * zoom);
}

QList<RulerMark> rulerMarks(double origin, double span, double zoom)
{
    QList<RulerMark> marks;
    // Keeps a non-finite span away from the conversion to int.
    if (!std::isfinite(span) || span < 0)
        return marks;
    // Span 4 gives last = 8, so nine marks; at zoom 180 the last one sits at 720.
    const int last = int(std::floor(span * 2));
    for (int i = 0; i <= last; ++i)
        marks.append({i * 0.5 * zoom, QString::asprintf("%.1f", origin + i * 0.5)});
    return marks;
}

QList<VideoTitle> nearby(const QList<VideoTitle>& captions, double origin, double span)
{
    QList<VideoTitle> found;
    for (const VideoTitle& caption : captions)
        if (caption.start < origin + span && caption.end > origin)
            found.append(caption);
    return found;
}

QList<CaptionWordLane> lanes(const QList<VideoTitle>& nearbyCaptions, const Viewport& viewport)
{
    QList<CaptionWordLane> made;
    for (const VideoTitle& caption : nearbyCaptions) {
        const QList<CaptionWord> words = CaptionAnimation::words(caption);
        const double cs = caption.start;
        const double ce = caption.end;
        const double span = ce - cs;
        const bool one = words.size() == 1;
        for (int i = 0; i < words.size(); ++i) {
            CaptionWordLane lane;
            lane.captionID = caption.id;
            lane.index = i;
            lane.text = words[i].text;
            // Word times are fractions of the caption: in a caption from 10 to 12 s, a word at
            // 0.25–0.5 runs from 10.5 to 11 s.
            lane.start = cs + words[i].start * span;
            lane.end = cs + words[i].end * span;
            lane.origin = viewport.origin;
            lane.zoom = viewport.zoom;
            lane.width = viewport.width;
            lane.position = viewport.position;
            // The index alone is not enough, since it restarts at 0 in each caption.
            lane.selected = viewport.selectedCaption == caption.id && viewport.wordIndex == i;
            // A lone word is not held to its caption's span: it may go back to 0 and has no
            // practical upper limit.
            if (one) {
                lane.lower = 0;
                lane.upper = std::numeric_limits<double>::max();
            } else {
                // Otherwise a word may reach its neighbours' edges, and the first and last words
                // the caption's own start and end.
                lane.lower = i > 0 ? cs + words[i - 1].end * span : cs;
                lane.upper = i + 1 < words.size() ? cs + words[i + 1].start * span : ce;
            }
            lane.fps = viewport.fps;
            made.append(lane);
        }
    }
    return made;
}

QRectF laneRow(int k, double width)
{
    return {padding, firstLaneTop() + k * (laneHeight + rowSpacing),
            CaptionWordLaneGeometry::labelWidth + CaptionWordLaneGeometry::labelGap + width, laneHeight};
}

QRectF track(int k, double width)
{
    const QRectF row = laneRow(k, width);
    return {trackLeft, row.top(), width, laneHeight};
}

int laneAt(double y, int laneCount)
{
    const double offset = y - firstLaneTop();
    if (offset < 0)
        return -1;
    const int k = int(std::floor(offset / (laneHeight + rowSpacing)));
    // Rows repeat every 37 points, the last of which is the gap. An offset of 36 falls in the gap
    // and gives -1, while 37 is the top of row 1.
    if (k >= laneCount || offset - k * (laneHeight + rowSpacing) >= laneHeight)
        return -1;
    return k;
}

QSizeF contentSize(QSizeF available, double width, int laneCount)
{
    // The ruler label is as wide as the lane label plus its gap (130 + 10), so ruler marks and
    // tracks start at the same x.
    const double columnWidth = rulerLabelWidth + width;
    const double columnHeight = rulerHeight + laneCount * (rowSpacing + laneHeight);
    return {std::max(columnWidth, available.width() - 2 * padding) + 2 * padding,
            std::max(columnHeight, available.height() - 2 * padding) + 2 * padding};
}

} // namespace CaptionWordTimelineLayout
