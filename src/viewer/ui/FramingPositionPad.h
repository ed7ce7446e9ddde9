#pragma once

#include "viewer/ui/FramingControlBinding.h"

#include <QPointF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

// A pad 125 points high whose knob sets a framing's pan: a press or drag moves the knob under the
// pointer and writes the pan; a drag's start and end go to `onEditing` (the end twice).
class FramingPositionPad : public QWidget {
    Q_OBJECT
public:
    static constexpr int padHeight = 125;
    static constexpr double knobDiameter = 14;

    FramingPositionPad(FramingControlBinding frame, std::function<void(bool)> onEditing, QWidget* parent = nullptr);
    ~FramingPositionPad() override;

    // The pan (x, y, each −1 … 1) of a pointer at `location` on a pad of `size`.
    static QPointF pan(QPointF location, QSizeF size);
    // The knob's centre for a pan on a pad of `size`.
    static QPointF knobCentre(QPointF pan, QSizeF size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void change(QPointF location);
    void move(QPointF location);
    void finish();
    void disappear();

    FramingControlBinding m_frame;
    std::function<void(bool)> m_onEditing;
    bool m_dragging = false;
    bool m_active = false;
    std::optional<VideoFraming> m_dragFrame;
};
