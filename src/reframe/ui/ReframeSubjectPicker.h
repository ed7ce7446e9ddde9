#pragma once

#include "base/Geometry.h"

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

class QPushButton;

// The first frame at its display size, over which a box is dragged.
class ReframeSubjectCanvas final : public QWidget {
    Q_OBJECT
public:
    ReframeSubjectCanvas(const QImage& image, QWidget* parent = nullptr);

    // The image's size on screen, in points.
    Geometry::Size displaySize() const { return m_display; }
    // The box in points from the shown image's top left; none until a drag.
    const std::optional<Geometry::Rect>& box() const { return m_box; }

    QSize sizeHint() const override;

signals:
    void boxChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Geometry::Size m_display;
    QPixmap m_picture; // scaled once
    std::optional<Geometry::Rect> m_box;
    std::optional<Geometry::Point> m_press;
    bool m_dragging = false;
};

// The sheet in which the subject for auto reframe is marked with a box on the first frame.
// "Use this subject" hands the box, normalised with the origin at the lower left, to `chosen`;
// the presenter closes the picker. "Cancel" closes it and calls nothing.
class ReframeSubjectPicker final : public QDialog {
    Q_OBJECT
public:
    ReframeSubjectPicker(const QImage& image, std::function<void(const Geometry::Rect&)> chosen,
                         QWidget* parent = nullptr);

    ReframeSubjectCanvas* canvas() const { return m_canvas; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* useButton() const { return m_use; }

private:
    std::function<void(const Geometry::Rect&)> m_chosen;
    ReframeSubjectCanvas* m_canvas = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_use = nullptr;
};
