#pragma once

#include "base/Geometry.h"

#include <QGraphicsObject>
#include <QList>
#include <QPointF>

#include <functional>
#include <optional>

class QGraphicsLineItem;

namespace OverlayHandleItems {
class Knob;
class Strip;
} // namespace OverlayHandleItems

// The knob that turns the selected overlay. Points are scene coordinates (the space drags are
// measured in), so the knob following the angle does not feed back into its own drag. Reports the
// pointer's angle seen from the centre; the owner turns the overlay and passes the angle back.
class OverlayRotationHandle final : public QGraphicsObject {
    Q_OBJECT
public:
    struct Value {
        Geometry::Point center;
        double radius = 0;
        double angle = 0;
        std::function<void(double)> changed;
        std::function<void(double)> ended;
    };

    explicit OverlayRotationHandle(Value value, QGraphicsItem* parent = nullptr);

    // Takes the owner's newest placement and callbacks; the view state stays.
    void setValue(Value value);
    const Value& value() const { return m_value; }

    bool hovering() const { return m_hovering; }
    bool dragging() const { return m_dragging; }
    QGraphicsItem* knob() const;
    QGraphicsLineItem* spoke() const { return m_spoke; }

    static QString accessibleName();
    static QString helpText();

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    friend class OverlayHandleItems::Knob;
    void place();

    Value m_value;
    bool m_hovering = false;
    bool m_dragging = false;
    QGraphicsLineItem* m_spoke = nullptr;
    OverlayHandleItems::Knob* m_knob = nullptr;
};

// The resize strips and corner squares around a turned title or graphic, one per anchor. Reports
// the signed growth per axis in the item's own frame since the drag began; the owner applies it.
class OverlayResizeBoundary final : public QGraphicsObject {
    Q_OBJECT
public:
    struct Value {
        Geometry::Point center;
        Geometry::Size extent;
        double angle = 0;
        bool cornersOnly = false;
        bool showHoverCue = false;
        std::function<void(Geometry::Size)> changed;
        std::function<void(Geometry::Size)> ended;
        QList<Geometry::Point> anchors;
    };

    explicit OverlayResizeBoundary(Value value, QGraphicsItem* parent = nullptr);

    void setValue(Value value);
    const Value& value() const { return m_value; }

    // The anchor index under the pointer.
    std::optional<int> hovered() const { return m_hovered; }
    // The handle of an anchor index, or null when that anchor has none.
    QGraphicsItem* handle(int anchor) const;
    QList<int> handleAnchors() const;

    QString accessibleName() const;

    QRectF boundingRect() const override { return {}; }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

private:
    friend class OverlayHandleItems::Strip;
    void rebuild();

    Value m_value;
    std::optional<int> m_hovered;
    QList<OverlayHandleItems::Strip*> m_strips;
};
