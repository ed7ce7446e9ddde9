/*
 * Turns a left-button drag into horizontal scrolling of the nearest scroll area above it in the
 * widget tree. The press records the pointer and the scroll position, each move computes the new
 * position from those two, and the release clears the pointer, which ends the drag.
 */
#include "TimelineHandView.h"

#include "timeline/ui/EditorCursor.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

TimelineHandView::TimelineHandView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    editorCursor(this, EditorToolCursor::openHand);
}

QAbstractScrollArea* TimelineHandView::scrollArea() const
{
    // Looked up on each use, so a change of parent is followed.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up))
            return area;
    }
    return nullptr;
}

void TimelineHandView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Screen coordinates: the surface itself moves as the content scrolls.
    m_start = event->globalPosition();
    const QAbstractScrollArea* area = scrollArea();
    m_scrollOrigin = area ? area->horizontalScrollBar()->value() : 0;
    editorCursor(this, EditorToolCursor::closedHand);
    event->accept();
}

void TimelineHandView::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractScrollArea* area = scrollArea();
    if (!m_start || !area)
        return;
    QScrollBar* bar = area->horizontalScrollBar();
    // Worked from the press, so rounding never adds up: with origin 200, a pointer gone from 500
    // to 450 scrolls to 250.
    const double x = m_scrollOrigin - (event->globalPosition().x() - m_start->x());
    // std::clamp needs its bounds in order, which the inner max ensures.
    const double limited = std::clamp(x, double(bar->minimum()), double(std::max(bar->minimum(), bar->maximum())));
    bar->setValue(int(std::lround(limited)));
    editorCursor(this, EditorToolCursor::closedHand);
    event->accept();
}

void TimelineHandView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_start.reset();
    editorCursor(this, EditorToolCursor::openHand);
    event->accept();
}
