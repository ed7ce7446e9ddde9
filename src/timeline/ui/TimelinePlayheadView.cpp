/*
 * Paints the playhead from values read afresh from the state at each paint. setColumn() fits the
 * widget to whole pixels and keeps the exact centre apart, and paintEvent() builds the triangle,
 * line and grip around that centre. The widget does not watch the state, so a change of hover,
 * drag or grip position shows only after a repaint.
 */
#include "timeline/ui/TimelinePlayheadView.h"

#include "timeline/TimelinePlayhead.h"
#include "timeline/VideoTimelineViewState.h"

#include "ui/AppStyle.h"

#include <QPainter>

#include <algorithm>

TimelinePlayheadView::TimelinePlayheadView(const VideoTimelineViewState& state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAccessibleName(tr("Playhead; drag the line to scrub"));
}

void TimelinePlayheadView::setColumn(const QRectF& column)
{
    // The rectangle is rounded outwards to whole pixels. A column at x 10.25 and 9 wide has its
    // centre at 14.75; the widget starts at 10, so m_centre becomes 4.75.
    const QRect covered = column.toAlignedRect();
    m_centre = column.center().x() - covered.x();
    setGeometry(covered);
    update();
}

void TimelinePlayheadView::paintEvent(QPaintEvent*)
{
    constexpr double rulerHeight = VideoTimelineViewLayout::rulerHeight;
    const QColor orange = AppStyle::colors().orange;
    const double centre = m_centre;
    const bool dragging = m_state.playheadDragging;
    const bool emphasised = dragging || m_state.playheadHovered;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(orange);
    // The down triangle, centred in the ruler strip.
    const double half = TimelinePlayhead::triangleSize / 2 - 1;
    const double top = rulerHeight / 2 - half + 1;
    painter.drawPolygon(QPolygonF{{centre - half, top}, {centre + half, top}, {centre, top + 2 * half - 1}});
    const double line = TimelinePlayhead::lineWidth(emphasised);
    // A view shorter than the ruler gives a line of height 0 instead of a negative one.
    painter.fillRect(QRectF(centre - line / 2, rulerHeight, line, std::max(height() - rulerHeight, 0.0)), orange);
    if (emphasised) {
        const double size = TimelinePlayhead::gripSize;
        const QRectF grip(centre - size / 2, TimelinePlayhead::gripOffset(m_state.playheadGripY, height()), size, size);
        // The 2 point pen straddles the ellipse's edge, so the inset of 1 below keeps the outline
        // inside the grip square. The disc is filled orange while dragged and with the window
        // colour while only hovered.
        painter.setPen(QPen(orange, 2));
        painter.setBrush(dragging ? orange : AppStyle::colors().window);
        painter.drawEllipse(grip.adjusted(1, 1, -1, -1));
    }
}
