#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

class QAbstractScrollArea;

// The Hand tool's surface over the timeline lanes: dragging on it scrolls the enclosing scroll area
// sideways with the pointer, within the scroll bar's range; the vertical position stays. It takes
// the clicks it receives and shows an open hand, closed while dragging.
class TimelineHandView final : public QWidget {
    Q_OBJECT
public:
    explicit TimelineHandView(QWidget* parent = nullptr);

    bool dragging() const { return m_start.has_value(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QAbstractScrollArea* scrollArea() const;

    std::optional<QPointF> m_start; // the pointer at the press, in screen coordinates
    int m_scrollOrigin = 0;         // the horizontal scroll position at the press
};
