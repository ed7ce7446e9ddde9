/*
 * Turns a left-button drag on the grip into calls on the shared reorder object. A press stores the
 * start point, moves beyond a threshold call change(), and the release calls end(). m_press means
 * the button is held and m_dragging that the threshold was passed; a drag that loses its release
 * goes to interrupt() instead, so the reorder object hears of its end either way.
 */
#include "timeline/ui/TimelineTrackGrip.h"

#include "timeline/TimelineTrackReorder.h"
#include "timeline/ui/EditorCursor.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

TimelineTrackGrip::TimelineTrackGrip(TimelineTrackReorder& reorder, const QString& key, bool isTitle, QWidget* parent)
    : QWidget(parent), m_reorder(reorder), m_key(key), m_isTitle(isTitle)
{
    setFixedSize(18, 24);
    setAccessibleName(tr("Drag to reorder track"));
    creatorHelp(this, tr("Drag up or down. The track follows the pointer; the highlighted line shows its destination."));
    syncCursor();
}

TimelineTrackGrip::~TimelineTrackGrip()
{
    // A grip deleted in mid-drag gets no release, so the reorder object is told here.
    if (m_dragging)
        m_reorder.interrupt(m_key);
}

void TimelineTrackGrip::syncCursor()
{
    editorCursor(this, m_dragging ? EditorToolCursor::closedHand : EditorToolCursor::openHand);
}

void TimelineTrackGrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QIcon icon = SymbolIcons::icon(QStringLiteral("line.3.horizontal"), 12, AppStyle::colors().secondaryText);
    icon.paint(&painter, rect());
}

void TimelineTrackGrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_press = event->globalPosition();
    event->accept();
}

void TimelineTrackGrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_press)
        return QWidget::mouseMoveEvent(event);
    const QPointF moved = event->globalPosition() - *m_press;
    const double dy = moved.y();
    // Movement in any direction counts: (3, 2) is about 3.6 and does not start a drag, (0, 4)
    // does. Once dragging, the test is skipped, so moving back near the start still reports small
    // offsets.
    if (!m_dragging && std::hypot(moved.x(), moved.y()) < minimumDrag)
        return;
    if (!m_dragging) {
        m_dragging = true;
        syncCursor();
    }
    m_reorder.change(m_key, m_isTitle, dy);
}

void TimelineTrackGrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_press)
        return QWidget::mouseReleaseEvent(event);
    const double dy = event->globalPosition().y() - m_press->y();
    m_press.reset();
    // The flag is cleared before end() runs, so an interrupt arriving during that call finds no
    // drag to report. A plain click stops here.
    if (!std::exchange(m_dragging, false))
        return;
    syncCursor();
    m_reorder.end(m_key, m_isTitle, dy);
}

void TimelineTrackGrip::interrupt()
{
    m_press.reset();
    if (!std::exchange(m_dragging, false))
        return;
    syncCursor();
    m_reorder.interrupt(m_key);
}

bool TimelineTrackGrip::event(QEvent* event)
{
    // No release follows once the grab is lost or the grip is hidden. After a normal release both
    // fields are already clear, and interrupt() does nothing.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::Hide)
        interrupt();
    return QWidget::event(event);
}
