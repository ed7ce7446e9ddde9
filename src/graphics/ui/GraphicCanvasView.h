#pragma once

#include "graphics/GraphicDesign.h"
#include "graphics/GraphicLayout.h"

#include "base/Geometry.h"

#include <QColor>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

// The designer's live canvas: draws the design at its format over the whole widget, outlines the
// selected layer, selects the layer under a press and moves it by dragging. It never writes the
// design itself: it reports a selection on every press and a finished move once, on release.
// The owner sizes it to the aspect of the design's format. Tab and a press give it the focus, shown
// as a ring inside its edge; it has no keys of its own.
class GraphicCanvasView final : public QWidget {
    Q_OBJECT
public:
    // The selection outline: system purple, 2 wide, dashed 5 on and 3 off.
    static const QColor& outlineColor();

    explicit GraphicCanvasView(QWidget* parent = nullptr);

    // The design to show; ignored while a drag runs, so the dragged layer does not jump back.
    void setDesign(const GraphicDesign& design);
    void setSelected(const std::optional<QUuid>& selected);
    const GraphicDesign& design() const { return m_design; }
    std::optional<QUuid> selected() const { return m_selected; }
    bool isDragging() const { return m_dragID.has_value(); }

    // Called on every press with the layer hit, or nothing.
    std::function<void(const std::optional<QUuid>&)> onSelect;
    // Called once when a drag that moved ends, with the layer's placement for the current format.
    std::function<void(const QUuid&, const GraphicLayout&)> onMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Geometry::Size bounds() const;

    GraphicDesign m_design = GraphicDesign::blank();
    std::optional<QUuid> m_selected;
    std::optional<QUuid> m_dragID;
    Geometry::Point m_dragStart;
    GraphicLayout m_initial;
    std::optional<GraphicLayout> m_pendingLayout;
};
