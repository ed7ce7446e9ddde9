/*
 * Shows a mask outline over its parent and turns mouse and key events into calls on m_editing,
 * which holds the outline and the state of the interaction. When m_editing asks for a redraw,
 * refresh() recomputes the widget's mask and cursor and schedules a paint, and paintEvent reads
 * the outline afresh. The mask decides where presses arrive at all: everywhere while drawing,
 * otherwise only near the outline. It has to follow each change of the outline, so a plain
 * update() is not enough.
 */
#include "CreatorMaskOverlay.h"

#include "ui/AppStyle.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <cmath>
#include <optional>

namespace {

Geometry::Point pointOf(const QPointF& position)
{
    return {position.x(), position.y()};
}

QPointF qPoint(Geometry::Point point)
{
    return {point.x, point.y};
}

// Gives nothing for a key held with Shift, Ctrl, Alt or Meta, so such combinations stay available
// to others. The keypad flag is let through because the keypad's Enter carries it.
std::optional<CreatorMaskOverlayEditing::Key> keyOf(const QKeyEvent& event)
{
    if (event.modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return CreatorMaskOverlayEditing::Key::complete;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        return CreatorMaskOverlayEditing::Key::remove;
    case Qt::Key_Escape:
        return CreatorMaskOverlayEditing::Key::cancel;
    default:
        return std::nullopt;
    }
}

// The area within reach of the outline's vertices and edges: where presses are the overlay's. It also
// holds everything the overlay paints there.
QRegion reachRegion(const QList<Geometry::Point>& points)
{
    const double reach = CreatorMaskOverlayEditing::reach;
    QRegion region;
    for (qsizetype i = 0; i < points.size(); ++i) {
        const QPointF a = qPoint(points[i]);
        // The modulo joins the last point to the first, which covers the closing edge.
        const QPointF b = qPoint(points[(i + 1) % points.size()]);
        const int r = int(std::ceil(reach));
        // The radius is rounded up so that no reach is lost, and the extra 1 centres the disc on
        // the vertex's pixel: a reach of 7.5 would give a radius of 8 and a box 17 wide.
        region += QRegion(QRect(a.toPoint() - QPoint(r, r), QSize(2 * r + 1, 2 * r + 1)), QRegion::Ellipse);
        const QPointF along = b - a;
        const double length = std::hypot(along.x(), along.y());
        // Fewer than three points get only their discs. Two equal neighbours have no direction,
        // and going on would divide by zero.
        if (points.size() < 3 || length == 0)
            continue;
        // The edge's normal, scaled to the reach. For an edge from (0, 0) to (10, 0) and a reach
        // of 5 it is (0, 5), so the band covers y from -5 to 5.
        const QPointF across(-along.y() / length * reach, along.x() / length * reach);
        region += QRegion(QPolygonF({a + across, b + across, b - across, a - across}).toPolygon());
    }
    return region;
}

} // namespace

CreatorMaskOverlay::CreatorMaskOverlay(QWidget* parent)
    : QWidget(parent), m_editing(new CreatorMaskOverlayEditing(this))
{
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, moves would arrive only while a button is held, and pointerMoved could not
    // follow a free pointer.
    setMouseTracking(true);
    setAccessibleName(accessibleNameText());
    setAccessibleDescription(helpText());
    setToolTip(helpText());
    connect(m_editing, &CreatorMaskOverlayEditing::changed, this, &CreatorMaskOverlay::changed);
    connect(m_editing, &CreatorMaskOverlayEditing::drawingChanged, this, &CreatorMaskOverlay::drawingChanged);
    connect(m_editing, &CreatorMaskOverlayEditing::editingChanged, this, &CreatorMaskOverlay::editingChanged);
    connect(m_editing, &CreatorMaskOverlayEditing::beep, this, [] { QApplication::beep(); });
    connect(m_editing, &CreatorMaskOverlayEditing::redrawRequested, this, &CreatorMaskOverlay::refresh);
    refresh();
}

// m_editing is a child object, deleted by the base class after this body, so it can still be
// called here.
CreatorMaskOverlay::~CreatorMaskOverlay()
{
    dismantle();
}

QString CreatorMaskOverlay::accessibleNameText()
{
    return QStringLiteral("Drawn mask outline");
}

QString CreatorMaskOverlay::helpText()
{
    return QStringLiteral("Drag a vertex. Alt-click an edge to add a vertex. Delete removes the selected vertex. "
                          "Escape cancels drawing or restores a drag.");
}

void CreatorMaskOverlay::setConfiguration(const std::optional<CreatorMaskConfiguration>& configuration)
{
    m_editing->setConfiguration(configuration);
}

void CreatorMaskOverlay::setGeometry(const CreatorMaskGeometry& geometry)
{
    m_editing->setGeometry(geometry);
}

void CreatorMaskOverlay::setDrawing(bool drawing)
{
    m_editing->setDrawing(drawing);
}

void CreatorMaskOverlay::discardInteraction()
{
    m_editing->discardInteraction();
    refresh();
}

void CreatorMaskOverlay::cancelDrawing()
{
    m_editing->cancelDrawing();
}

void CreatorMaskOverlay::dismantle()
{
    discardInteraction();
    cancelDrawing();
}

void CreatorMaskOverlay::refresh()
{
    if (m_editing->isDrawing()) {
        // While drawing, the whole widget takes presses, not just the surroundings of the existing
        // points.
        clearMask();
        setCursor(Qt::CrossCursor);
    } else {
        unsetCursor();
        // The mask also clips painting, so the region must contain all that paintEvent draws.
        const QRegion region = m_editing->catchesAny() ? reachRegion(m_editing->outline().points) : QRegion();
        // An empty mask means no mask at all, so a pixel outside the bounds stands for catching nothing.
        // The host keeps WA_TransparentForMouseEvents for itself (during playback).
        setMask(region.isEmpty() ? QRegion(-1, -1, 1, 1) : region);
    }
    update();
}

bool CreatorMaskOverlay::event(QEvent* event)
{
    // Keys the overlay handles win over the window's shortcuts while it has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        const std::optional<CreatorMaskOverlayEditing::Key> key = keyOf(*static_cast<QKeyEvent*>(event));
        // Accepting the override makes Qt deliver the key as an ordinary press to keyPressEvent.
        // Return and Enter are claimed only while drawing; at other times a window shortcut on
        // them still works.
        if (key && (*key != CreatorMaskOverlayEditing::Key::complete || m_editing->isDrawing())) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void CreatorMaskOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    refresh();
}

void CreatorMaskOverlay::paintEvent(QPaintEvent*)
{
    const CreatorMaskOverlayEditing::Outline outline = m_editing->outline();
    if (outline.points.isEmpty())
        return;
    // The path runs through the points in order, then to the hover position if there is one, and
    // is closed last, so a closing edge would start from the hover position.
    QPainterPath path(qPoint(outline.points.first()));
    for (qsizetype i = 1; i < outline.points.size(); ++i)
        path.lineTo(qPoint(outline.points[i]));
    if (outline.hover)
        path.lineTo(qPoint(*outline.hover));
    if (outline.closed)
        path.closeSubpath();

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The dark stroke lies under the 1.5 wide line and shows 1.25 on each side, which keeps the
    // outline visible on bright pictures.
    QPen shadow(QColor(0, 0, 0, 204), 4);
    shadow.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(path, shadow);
    const QColor cyan = AppStyle::colors().cyan;
    QPen line(cyan, 1.5);
    line.setJoinStyle(Qt::RoundJoin);
    if (outline.dashed)
        line.setDashPattern({4 / 1.5, 3 / 1.5}); // in units of the pen's width
    painter.strokePath(path, line);

    // strokePath takes its pen as an argument, so this pen serves only the handles, which are
    // drawn last to lie on top of the line.
    painter.setPen(QPen(Qt::black, 1));
    for (const CreatorMaskOverlayEditing::Handle& handle : outline.handles) {
        painter.setBrush(handle.selected ? QColor(Qt::white) : cyan);
        painter.drawEllipse(qPoint(handle.center), handle.diameter / 2, handle.diameter / 2);
    }
}

// Shared by single and double clicks. The mask is rounded to whole pixels, so catches() makes the
// final decision; an ignored press goes on to the parent widget.
void CreatorMaskOverlay::press(QMouseEvent* event, int clickCount)
{
    const Geometry::Point location = pointOf(event->position());
    if (event->button() != Qt::LeftButton || !m_editing->catches(location, {double(width()), double(height())})) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_editing->pressed(location, clickCount, event->modifiers() & Qt::AltModifier);
    event->accept();
}

void CreatorMaskOverlay::mousePressEvent(QMouseEvent* event)
{
    press(event, 1);
}

// Qt sends this in place of the second press, so a double click reaches m_editing as a press with
// count 1 and then one with count 2.
void CreatorMaskOverlay::mouseDoubleClickEvent(QMouseEvent* event)
{
    press(event, 2);
}

void CreatorMaskOverlay::mouseMoveEvent(QMouseEvent* event)
{
    const Geometry::Point location = pointOf(event->position());
    // A move with the left button down but no drag under way still counts as plain pointer
    // movement. Timestamps are in milliseconds and passed on in seconds, so 1500 becomes 1.5.
    if ((event->buttons() & Qt::LeftButton) && m_editing->isDragging())
        m_editing->dragged(location, double(event->timestamp()) / 1000);
    else
        m_editing->pointerMoved(location);
}

void CreatorMaskOverlay::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_editing->released(pointOf(event->position()), double(event->timestamp()) / 1000);
}

void CreatorMaskOverlay::keyPressEvent(QKeyEvent* event)
{
    const std::optional<CreatorMaskOverlayEditing::Key> key = keyOf(*event);
    // A key that m_editing declines goes to the base class, which lets it travel on to the parent.
    if (key && m_editing->keyPressed(*key)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
