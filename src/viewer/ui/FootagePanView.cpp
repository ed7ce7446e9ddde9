/*
 * Turns mouse input into framings and draws the framing's outline and handles. A press stores a
 * drag record; later moves and the release hand it with the current framing to the pan geometry,
 * which returns the next framing or none. An accepted framing is stored, repainted and reported to
 * the owner. The editing callback gets true on a press and false on release or an early finish,
 * and the presence of the drag record tells whether that false is still due.
 */
#include "viewer/ui/FootagePanView.h"

#include "ui/AppStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

namespace Pan = FootagePanGeometry;

constexpr double handleSize = 8;
// Side of the square around a handle in which the pointer turns into a cross, twice the drawn
// size: a handle at x = 100 reacts from 92 to 108.
constexpr double handleCursorSize = 16;
constexpr double crossLength = 12;

QPointF toQt(Geometry::Point p)
{
    return {p.x, p.y};
}

Geometry::Point fromQt(const QPointF& p)
{
    return {p.x(), p.y()};
}

} // namespace

FootagePanView::FootagePanView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, move events arrive only while a button is down, and the pointer shape
    // would not follow a hover over a handle.
    setMouseTracking(true);
}

FootagePanView::~FootagePanView() = default;

void FootagePanView::setValue(const VideoFraming& value)
{
    m_value = value;
    update();
}

void FootagePanView::setSourceSize(Geometry::Size size)
{
    m_sourceSize = size;
    update();
}

void FootagePanView::setMode(FormatEditTool mode)
{
    m_mode = mode;
    update();
}

void FootagePanView::setInteractive(bool interactive)
{
    m_interactive = interactive;
    setAttribute(Qt::WA_TransparentForMouseEvents, !interactive);
    setFocusPolicy(interactive ? Qt::ClickFocus : Qt::NoFocus);
    setMouseTracking(interactive);
    if (!interactive)
        unsetCursor();
    update();
}

Geometry::Size FootagePanView::viewSize() const
{
    return {double(width()), double(height())};
}

void FootagePanView::finish()
{
    if (!m_drag)
        return;
    // Cleared before the callback runs, so dragging() is already false there and a nested call to
    // finish returns at once.
    m_drag.reset();
    m_onEditing(false);
    refreshCursor();
}

// The shape otherwise changes only with a mouse event, so a new mode or framing under a resting
// pointer needs this call.
void FootagePanView::refreshCursor()
{
    updateCursor(mapFromGlobal(QCursor::pos()));
}

void FootagePanView::step(const QPointF& at)
{
    if (!m_drag)
        return;
    // No result means the framing stays as it is and nothing is reported.
    const std::optional<VideoFraming> next =
        Pan::dragStep(*m_drag, m_value, m_mode, m_sourceSize, viewSize(), fromQt(at));
    if (!next)
        return;
    // Stored before the report, so a callback that reads value() gets the new framing.
    m_value = *next;
    update();
    m_onChange(*next);
}

void FootagePanView::updateCursor(const QPointF& at)
{
    if (!m_interactive) {
        unsetCursor();
        return;
    }
    // Later choices win: the cross is the base, transform mode replaces it with a hand, and a
    // handle under the pointer brings the cross back, even during a drag.
    Qt::CursorShape shape = Qt::CrossCursor;
    if (m_mode == FormatEditTool::transform)
        shape = m_drag ? Qt::ClosedHandCursor : Qt::OpenHandCursor;
    for (const Geometry::Point& handle : Pan::handlePoints(m_value, m_mode, m_sourceSize, viewSize())) {
        if (std::abs(at.x() - handle.x) <= handleCursorSize / 2 && std::abs(at.y() - handle.y) <= handleCursorSize / 2)
            shape = Qt::CrossCursor;
    }
    setCursor(shape);
}

void FootagePanView::mousePressEvent(QMouseEvent* event)
{
    if (!m_interactive)
        return;
    setFocus(Qt::MouseFocusReason);
    m_drag = Pan::beginDrag(m_value, m_mode, m_sourceSize, viewSize(), fromQt(event->position()));
    m_onEditing(true);
    updateCursor(event->position());
    event->accept();
}

void FootagePanView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag)
        step(event->position());
    updateCursor(event->position());
}

void FootagePanView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_drag)
        return;
    // The release point counts as a last step and has to come before the reset, since step does
    // nothing without a drag record.
    step(event->position());
    m_drag.reset();
    m_onEditing(false);
    updateCursor(event->position());
}

void FootagePanView::paintEvent(QPaintEvent*)
{
    const QList<Geometry::Point> corners = Pan::corners(m_value, m_mode, m_sourceSize, viewSize());
    // Also guards the call to first() below, which needs at least one corner.
    if (corners.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(rect());
    QColor stroke = AppStyle::colors().accent;
    // The handles and the knob's line use this colour too, so they fade with the outline.
    if (!m_interactive)
        stroke.setAlphaF(0.55f);

    QPainterPath outline;
    outline.moveTo(toQt(corners.first()));
    for (qsizetype i = 1; i < corners.size(); ++i)
        outline.lineTo(toQt(corners[i]));
    outline.closeSubpath();
    painter.setPen(QPen(stroke, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);

    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(stroke);
    for (const Geometry::Point& handle : Pan::handlePoints(m_value, m_mode, m_sourceSize, viewSize()))
        painter.drawEllipse(toQt(handle), handleSize / 2, handleSize / 2);

    if (m_mode != FormatEditTool::transform)
        return;
    const QPointF centre = toQt(Pan::center(m_value, m_sourceSize, viewSize()));
    const QPointF knob = toQt(Pan::knob(m_value, m_sourceSize, viewSize()));
    painter.setPen(QPen(stroke, 1));
    painter.drawLine(centre, knob);
    painter.drawLine(centre - QPointF(crossLength / 2, 0), centre + QPointF(crossLength / 2, 0));
    painter.drawLine(centre - QPointF(0, crossLength / 2), centre + QPointF(0, crossLength / 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(knob, handleSize / 2, handleSize / 2);
}
