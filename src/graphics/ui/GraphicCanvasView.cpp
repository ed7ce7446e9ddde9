/*
 * Paints a design with its selection outline and turns left-button presses, moves and releases
 * into a layer drag. The view works on its own copy of the design: moves change that copy at once,
 * while the owner hears of the result through the callbacks. A press fixes the drag's starting
 * point and placement, moves derive the new placement from them, and the release ends the drag
 * before reporting it. Hit testing, drag arithmetic and the outline all use the widget's current
 * size.
 */
#include "GraphicCanvasView.h"

#include "graphics/GraphicCanvasGeometry.h"
#include "graphics/GraphicRenderer.h"

#include "base/UserFacingError.h"
#include "ui/AppStyle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

GraphicCanvasView::GraphicCanvasView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Design canvas"));
}

const QColor& GraphicCanvasView::outlineColor()
{
    static const QColor color(175, 82, 222);
    return color;
}

Geometry::Size GraphicCanvasView::bounds() const
{
    return {double(width()), double(height())};
}

void GraphicCanvasView::setDesign(const GraphicDesign& design)
{
    // A design that arrives during a drag is dropped, not queued, so the owner has to set it again
    // afterwards. An equal design costs no repaint.
    if (isDragging() || design == m_design)
        return;
    m_design = design;
    update();
}

void GraphicCanvasView::setSelected(const std::optional<QUuid>& selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

void GraphicCanvasView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // WA_OpaquePaintEvent stops Qt from clearing the background, so the whole area has to be
    // filled here before the design goes on top.
    painter.fillRect(rect(), Qt::black);
    try {
        GraphicRenderer::draw(painter, m_design, bounds(), false);
    } catch (const UserFacingError&) {
        // The preview shows what was drawn before the failure.
    }
    if (hasFocus()) {
        painter.setPen(QPen(AppStyle::focusRing(AppStyle::colors()), 2));
        painter.setBrush(Qt::NoBrush);
        // A 2 wide pen is centred on its path: inset by 1, the ring covers 0 to 2 from each edge
        // and is not clipped.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    const std::optional<Geometry::Rect> outline = GraphicCanvasGeometry::selectionOutline(m_design, m_selected, bounds());
    if (!outline)
        return;
    QPen pen(outlineColor(), 2);
    // With the pen 2 wide, 5.0 / 2 = 2.5 units give 5 on and 3.0 / 2 = 1.5 units give 3 off.
    pen.setDashPattern({5.0 / 2, 3.0 / 2}); // in units of the pen width
    pen.setDashOffset(0);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawRect(QRectF(outline->origin.x, outline->origin.y, outline->size.width, outline->size.height));
}

void GraphicCanvasView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void GraphicCanvasView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void GraphicCanvasView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Geometry::Point press{event->position().x(), event->position().y()};
    const std::optional<QUuid> hit = GraphicCanvasGeometry::hitLayer(m_design, bounds(), press);
    // Called before the new drag is set up, and also with an empty hit, so that a press beside the
    // layers clears the selection.
    if (onSelect)
        onSelect(hit);
    m_selected = hit;
    m_dragID = hit;
    m_dragStart = press;
    m_pendingLayout.reset();
    if (hit) {
        for (const GraphicLayer& layer : m_design.layers) {
            if (layer.id == *hit) {
                m_initial = layer.placement(m_design.format);
                break;
            }
        }
    }
    update();
}

void GraphicCanvasView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragID)
        return;
    const Geometry::Point pointer{event->position().x(), event->position().y()};
    // Measured from the placement and point of the press, not from the previous move, so rounding
    // does not build up along the way.
    const std::optional<GraphicLayout> moved = GraphicCanvasGeometry::dragged(m_initial, m_dragStart, pointer, bounds());
    if (!moved)
        return;
    for (GraphicLayer& layer : m_design.layers) {
        if (layer.id == *m_dragID) {
            layer.setPlacement(*moved, m_design.format);
            m_pendingLayout = moved;
            update();
            return;
        }
    }
}

void GraphicCanvasView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Both fields are emptied before onMove runs, so isDragging() is already false and the handler
    // can call setDesign with effect. A press without a move leaves no placement, and nothing is
    // reported.
    const std::optional<QUuid> id = std::exchange(m_dragID, std::nullopt);
    const std::optional<GraphicLayout> placement = std::exchange(m_pendingLayout, std::nullopt);
    if (id && placement && onMove)
        onMove(*id, *placement);
}
