/*
 * Provides the handles around a selected overlay: a knob on a spoke for turning it, strips and
 * squares for resizing it. Two parent objects that paint nothing hold the owner's value, and their
 * child items take the mouse and read that value through a back pointer. Drags are measured in
 * scene coordinates and reported through `changed` and `ended`. The handles themselves move when
 * the owner answers with `setValue`, which places the children again.
 */
#include "OverlayHandles.h"

#include "ui/AppStyle.h"
#include "ui/CreatorHelp.h"
#include "ui/SymbolIcons.h"
#include "timeline/ui/EditorCursor.h"
#include "viewer/OverlayHandleGeometry.h"

#include <QCoreApplication>
#include <QGraphicsLineItem>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointer>
#include <QWidget>

namespace H = OverlayHandleGeometry;

namespace {

// Drags begin once the pointer has moved this far from the press.
constexpr double dragThreshold = 1;

Geometry::Point point(QPointF p)
{
    return {p.x(), p.y()};
}

QPointF qPoint(Geometry::Point p)
{
    return {p.x, p.y};
}

bool beyondThreshold(QPointF press, QPointF now)
{
    // Straight-line distance in scene units: a move of 0.8 by 0.8 counts, at about 1.13, though
    // neither axis reaches 1.
    return QLineF(press, now).length() >= dragThreshold;
}

} // namespace

namespace OverlayHandleItems {

// The 26-point knob with a circular hit shape.
class Knob final : public QGraphicsItem {
public:
    explicit Knob(OverlayRotationHandle* owner)
        : QGraphicsItem(owner)
        , m_owner(owner)
    {
        setAcceptHoverEvents(true);
        setAcceptedMouseButtons(Qt::LeftButton);
    }

    QRectF boundingRect() const override
    {
        // Centred on the origin, so the position set in `place` is the knob's centre.
        const double half = H::knobFrame / 2;
        return {-half, -half, H::knobFrame, H::knobFrame};
    }

    QPainterPath shape() const override
    {
        QPainterPath path;
        path.addEllipse(boundingRect());
        return path;
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        QColor outline(Qt::black);
        outline.setAlphaF(0.7);
        painter->setPen(QPen(outline, 0.75));
        painter->setBrush(m_owner->m_hovering || m_owner->m_dragging ? brand() : QColor(Qt::white));
        painter->drawEllipse(QPointF(0, 0), H::knobRadius, H::knobRadius);
    }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override
    {
        m_owner->m_hovering = true;
        creatorHelp(event->widget(), OverlayRotationHandle::helpText());
        update();
    }

    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override
    {
        m_owner->m_hovering = false;
        creatorHelp(event->widget(), {});
        update();
    }

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override
    {
        // Accepting the press makes the knob the mouse grabber, so the moves and the release
        // arrive here even when the pointer has left it.
        m_press = event->scenePos();
        event->accept();
    }

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override
    {
        // The threshold holds only until the drag begins; after that the pointer may return to the
        // press point and still report angles.
        if (!m_owner->m_dragging && !beyondThreshold(m_press, event->scenePos()))
            return;
        m_owner->m_dragging = true;
        update();
        const double angle = angleAt(event->scenePos());
        if (m_owner->m_value.changed)
            m_owner->m_value.changed(angle);
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override
    {
        // A press that never became a drag reports nothing.
        if (!m_owner->m_dragging)
            return;
        const double angle = angleAt(event->scenePos());
        // Called through a copy, because the owner may replace the value or delete the handle from
        // inside the call, which would destroy the stored function while it runs.
        const auto ended = m_owner->m_value.ended;
        // The owner may remove the handle when the turn ends.
        const QPointer<OverlayRotationHandle> owner(m_owner);
        if (ended)
            ended(angle);
        // The knob is a child of the handle and is deleted with it, so no member may be touched
        // once the owner is gone.
        if (!owner)
            return;
        // Reset after `ended`, so `dragging()` still reads true inside that callback.
        m_owner->m_dragging = false;
        update();
    }

private:
    // An absolute angle from the overlay's centre to the pointer; the press point plays no part in
    // it.
    double angleAt(QPointF scenePos) const { return H::pointerAngle(point(scenePos), m_owner->m_value.center); }

    OverlayRotationHandle* m_owner;
    QPointF m_press;
};

// A clear strip or square that takes the pointer for one anchor.
class Strip final : public QGraphicsRectItem {
public:
    Strip(OverlayResizeBoundary* owner, int anchor)
        : QGraphicsRectItem(owner)
        , m_owner(owner)
        , m_anchor(anchor)
    {
        setPen(Qt::NoPen);
        setBrush(Qt::NoBrush);
        setAcceptHoverEvents(true);
        setAcceptedMouseButtons(Qt::LeftButton);
        const Geometry::Point a = owner->m_value.anchors.value(anchor);
        // The zero axis of an anchor picks the cursor. With y at 0 the handle resizes sideways,
        // with x at 0 it resizes up and down, and with neither at 0 it is a corner.
        const EditorToolCursor shape = a.y == 0   ? EditorToolCursor::trim
                                       : a.x == 0 ? EditorToolCursor::resizeVertical
                                                  : EditorToolCursor::resizeDiagonal;
        setCursor(EditorCursor::native(shape));
    }

    int anchor() const { return m_anchor; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override
    {
        if (!m_owner->m_value.showHoverCue || m_owner->m_hovered != m_anchor)
            return;
        // White with a one-point black shadow, turned with the strip.
        static const QString cue = QStringLiteral("arrow.up.left.and.arrow.down.right");
        // `rebuild` centres the strip's rectangle on its origin, so a box from -4.5 to 4.5 sits in
        // the middle of the strip.
        const QRectF box(-4.5, -4.5, 9, 9);
        const QPixmap shadow = SymbolIcons::icon(cue, 9, Qt::black).pixmap(9, 9);
        const QPixmap glyph = SymbolIcons::icon(cue, 9, Qt::white).pixmap(9, 9);
        painter->drawPixmap(box.translated(1, 1), shadow, shadow.rect());
        painter->drawPixmap(box, glyph, glyph.rect());
    }

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent*) override
    {
        m_owner->m_hovered = m_anchor;
        update();
    }

    void hoverLeaveEvent(QGraphicsSceneHoverEvent*) override
    {
        // A neighbouring strip may already have stored its own index, so a strip clears the hover
        // only while the index is still its own.
        if (m_owner->m_hovered == m_anchor)
            m_owner->m_hovered.reset();
        update();
    }

    void mousePressEvent(QGraphicsSceneMouseEvent* event) override
    {
        m_press = event->scenePos();
        m_dragging = false;
        event->accept();
    }

    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override
    {
        if (!m_dragging && !beyondThreshold(m_press, event->scenePos()))
            return;
        m_dragging = true;
        if (m_owner->m_value.changed)
            m_owner->m_value.changed(growthAt(event->scenePos()));
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override
    {
        if (!m_dragging)
            return;
        // All of the strip's own state is settled before the callback, and nothing is read after
        // it: `ended` may lead to a `setValue` that deletes this strip.
        m_dragging = false;
        const auto ended = m_owner->m_value.ended;
        if (ended)
            ended(growthAt(event->scenePos()));
    }

private:
    Geometry::Size growthAt(QPointF scenePos) const
    {
        // The whole distance from the press, not the step since the last move. A press at (100,
        // 50) and a pointer at (110, 45) give (10, -5), and returning to the press point gives
        // zero. The angle goes along so that the growth can be expressed on the overlay's own
        // axes.
        const QPointF drag = scenePos - m_press;
        return H::growth(m_owner->m_value.anchors.value(m_anchor), {drag.x(), drag.y()}, m_owner->m_value.angle);
    }

    OverlayResizeBoundary* m_owner;
    int m_anchor;
    QPointF m_press;
    bool m_dragging = false;
};

} // namespace OverlayHandleItems

OverlayRotationHandle::OverlayRotationHandle(Value value, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_value(std::move(value))
{
    setFlag(ItemHasNoContents);
    m_spoke = new QGraphicsLineItem(this);
    QColor white(Qt::white);
    white.setAlphaF(0.6);
    m_spoke->setPen(QPen(white, 0.75));
    // The spoke is only decoration: the pointer passes through it to whatever lies below.
    m_spoke->setAcceptedMouseButtons(Qt::NoButton);
    m_spoke->setAcceptHoverEvents(false);
    m_knob = new OverlayHandleItems::Knob(this);
    place();
}

void OverlayRotationHandle::setValue(Value value)
{
    m_value = std::move(value);
    place();
}

QGraphicsItem* OverlayRotationHandle::knob() const
{
    return m_knob;
}

QString OverlayRotationHandle::accessibleName()
{
    return QCoreApplication::translate("OverlayRotationHandle", "Rotate selected overlay");
}

QString OverlayRotationHandle::helpText()
{
    return QCoreApplication::translate("OverlayRotationHandle", "Drag to rotate · reset in the inspector");
}

void OverlayRotationHandle::place()
{
    const H::Segment line = H::spoke(m_value.center, m_value.radius, m_value.angle);
    // The value is in scene coordinates but children are placed relative to this item, hence the
    // mapping. It is computed here once, so if this item is moved or turned, the handles need
    // another `setValue`.
    m_spoke->setLine(QLineF(mapFromScene(qPoint(line.from)), mapFromScene(qPoint(line.to))));
    m_knob->setPos(mapFromScene(qPoint(H::knobPoint(m_value.center, m_value.radius, m_value.angle))));
}

OverlayResizeBoundary::OverlayResizeBoundary(Value value, QGraphicsItem* parent)
    : QGraphicsObject(parent)
    , m_value(std::move(value))
{
    setFlag(ItemHasNoContents);
    rebuild();
}

void OverlayResizeBoundary::setValue(Value value)
{
    m_value = std::move(value);
    rebuild();
}

QGraphicsItem* OverlayResizeBoundary::handle(int anchor) const
{
    for (OverlayHandleItems::Strip* strip : m_strips) {
        if (strip->anchor() == anchor)
            return strip;
    }
    return nullptr;
}

QList<int> OverlayResizeBoundary::handleAnchors() const
{
    QList<int> anchors;
    for (const OverlayHandleItems::Strip* strip : m_strips)
        anchors.append(strip->anchor());
    return anchors;
}

QString OverlayResizeBoundary::accessibleName() const
{
    return m_value.cornersOnly ? tr("Resize text from corner") : tr("Resize graphic at boundary");
}

void OverlayResizeBoundary::rebuild()
{
    const QList<int> shown = H::shownAnchors(m_value.anchors, m_value.cornersOnly);
    // Keep the strips (and a drag in progress) while the same anchors are shown.
    if (shown != handleAnchors()) {
        // The list comparison includes the order, so the same anchors in another order also lead
        // here. `qDeleteAll` leaves the dead pointers in the list, which must be cleared before
        // anything walks it.
        qDeleteAll(m_strips);
        m_strips.clear();
        for (int anchor : shown)
            m_strips.append(new OverlayHandleItems::Strip(this, anchor));
        // A hover survives the rebuild if its anchor is still shown; otherwise it would name a
        // strip that no longer exists.
        if (m_hovered && !shown.contains(*m_hovered))
            m_hovered.reset();
    }
    // Runs for kept strips too, so they follow each new centre, extent and angle during a drag.
    for (OverlayHandleItems::Strip* strip : m_strips) {
        const Geometry::Point anchor = m_value.anchors.value(strip->anchor());
        const Geometry::Size size = H::stripSize(anchor, m_value.extent);
        // Half the size on each side of the origin makes the rotation turn the strip about its own
        // centre.
        strip->setRect(-size.width / 2, -size.height / 2, size.width, size.height);
        strip->setRotation(m_value.angle);
        strip->setPos(mapFromScene(qPoint(H::stripCenter(anchor, m_value.center, m_value.extent, m_value.angle))));
        // The hover cue may have been switched on or off without any change in geometry, so a
        // repaint is requested explicitly.
        strip->update();
    }
}
