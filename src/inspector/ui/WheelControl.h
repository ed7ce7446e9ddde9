#pragma once

#include "base/EditorBinding.h"
#include "model/VideoColorWheel.h"

#include <QBrush>
#include <QPixmap>
#include <QWidget>

#include <functional>

class DoubleSlider;
class QLabel;
class QMenu;
class QToolButton;

// The hue wheel of one tonal range: a painted disc with the tint puck, dragged from the press on,
// centred by a double-click, with fine steps in its context menu. It reports new wheels; the
// control writes them.
class TintWheel final : public QWidget {
    Q_OBJECT
public:
    explicit TintWheel(QWidget* parent = nullptr);

    void setWheel(const VideoColorWheel& wheel);
    QMenu* menu() const { return m_menu; }
    // The wheel's square side and radius in the current size.
    double radius() const;

    // A press or drag at a point of the wheel's square, and a double-click on the wheel.
    std::function<void(const QPointF& point)> onDrag;
    std::function<void()> onCentre;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void rebuild();

    VideoColorWheel m_wheel;
    bool m_dragging = false;
    QMenu* m_menu;
    // The disc drawn once per size; only the puck is painted on top.
    QPixmap m_disc;
};

// One wheel of a grade: the title and its reset, the hue wheel, and sliders for the range's
// exposure ("Light") and saturation ("Color"). Every change writes the whole wheel back.
class WheelControl final : public QWidget {
    Q_OBJECT
public:
    WheelControl(const QString& title, EditorBinding<VideoColorWheel> wheel, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    TintWheel* tintWheel() const { return m_tint; }
    QToolButton* resetButton() const { return m_reset; }
    DoubleSlider* exposureSlider() const { return m_exposure; }
    DoubleSlider* saturationSlider() const { return m_saturation; }
    QLabel* exposureReadout() const { return m_exposureText; }
    QLabel* saturationReadout() const { return m_saturationText; }

    void adjustStrength(double step);
    void rotate(double step);

    // Reads the wheel again.
    void refresh();

private:
    void write(const VideoColorWheel& wheel);

    QString m_title;
    EditorBinding<VideoColorWheel> m_wheel;
    QToolButton* m_reset;
    TintWheel* m_tint;
    DoubleSlider* m_exposure;
    DoubleSlider* m_saturation;
    QLabel* m_exposureText;
    QLabel* m_saturationText;
};
