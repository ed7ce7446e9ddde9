/*
 * Turns mouse events on the strip into the drag, end and reset actions and leaves the row's height
 * to whoever supplied them. A set m_pressY means a left press is being followed; m_dragging means
 * it has also passed the minimum distance. Release and double-click clear both, so no gesture
 * leaks into the next.
 */
#include "timeline/ui/TimelineResizeGrip.h"

#include "timeline/ui/EditorCursor.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TimelineResizeGrip::TimelineResizeGrip(Actions actions, QWidget* parent) : QWidget(parent), m_actions(std::move(actions))
{
    setFixedHeight(stripHeight);
    setAccessibleName(tr("Resize track height"));
    creatorHelp(this, tr("Drag to resize this track. Double-click to use the overall track size."));
    editorCursor(this, EditorToolCursor::resizeVertical);
}

void TimelineResizeGrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = AppStyle::colors().text;
    fill.setAlphaF(0.10);
    painter.fillRect(rect(), fill);
    QColor mark = AppStyle::colors().secondaryText;
    mark.setAlphaF(0.65);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mark);
    painter.drawRoundedRect(QRectF(width() / 2.0 - 15, height() / 2.0 - 1, 30, 2), 1, 1);
}

void TimelineResizeGrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressY = event->globalPosition().y();
    m_dragging = false;
    event->accept();
}

void TimelineResizeGrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressY)
        return QWidget::mouseMoveEvent(event);
    const double translation = event->globalPosition().y() - *m_pressY;
    // The threshold guards only the start of a drag. After a press at 100, a move to 101 reports
    // nothing, 103 reports 3, and going back to 100 reports 0. The translation counts from the
    // press, not from the previous move.
    if (!m_dragging && std::abs(translation) < minimumDrag)
        return;
    m_dragging = true;
    if (m_actions.drag)
        m_actions.drag(translation);
}

void TimelineResizeGrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressY)
        return QWidget::mouseReleaseEvent(event);
    // The press is forgotten before `end` runs, and a click that never became a drag does not call
    // `end`.
    m_pressY.reset();
    if (std::exchange(m_dragging, false) && m_actions.end)
        m_actions.end();
}

void TimelineResizeGrip::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    // Qt sends the double-click in place of the second press, and one more release follows. With
    // m_pressY empty that release goes to the base class and ends no drag.
    m_pressY.reset();
    m_dragging = false;
    if (m_actions.reset)
        m_actions.reset();
}
