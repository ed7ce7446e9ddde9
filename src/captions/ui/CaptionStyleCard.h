#pragma once

#include "model/CaptionStyle.h"

#include <QAbstractButton>
#include <QPoint>

#include <functional>

class QLabel;
class QMimeData;

// One caption style of the captions panel: "Aa" in the style's weight, its name and detail, and a
// drag grip. A click (or Space) applies it; a press moved past the drag distance drags the style's
// payload as plain text instead.
class CaptionStyleCard final : public QAbstractButton {
    Q_OBJECT
public:
    // Runs a drag of the payload, which it takes; by default a QDrag showing a grab of the card.
    using DragStart = std::function<void(CaptionStyleCard& card, QMimeData* payload)>;

    explicit CaptionStyleCard(CaptionStyle style, QWidget* parent = nullptr);

    CaptionStyle style() const { return m_style; }
    // The active style sits on the accent colour, the others on the text colour, both faint.
    bool active() const { return m_active; }
    void setActive(bool active);
    QColor background() const;
    void setDragStart(DragStart start) { m_dragStart = std::move(start); }

    // The drag's data: the style's payload as plain text.
    static QMimeData* payload(CaptionStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CaptionStyle m_style;
    bool m_active = false;
    bool m_dragged = false;
    QPoint m_pressAt;
    DragStart m_dragStart;
};
