/*
 * Lets the user set the horizontal and vertical pan, each from -1 to 1, by dragging a knob. Each
 * press or move converts the pointer's position to a pan, puts it into the binding's current
 * framing and writes that back, while a copy serves the painting until the drag ends. One flag
 * tells that the mouse is held, another that editing was reported as begun, so that hiding or
 * destroying the pad mid-drag can still report the end.
 */
#include "viewer/ui/FramingPositionPad.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

FramingPositionPad::FramingPositionPad(FramingControlBinding frame, std::function<void(bool)> onEditing,
                                       QWidget* parent)
    : QWidget(parent), m_frame(std::move(frame)), m_onEditing(std::move(onEditing))
{
    setFixedHeight(padHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::CrossCursor);
    setAccessibleName(tr("Horizontal and vertical position pad"));
}

FramingPositionPad::~FramingPositionPad()
{
    // May call the editing callback, so what that uses must still exist when the pad is destroyed.
    disappear();
}

QPointF FramingPositionPad::pan(QPointF location, QSizeF size)
{
    const double inset = knobDiameter / 2;
    const auto axis = [inset](double at, double extent) {
        // The knob's centre travels the extent less one diameter. For a knob of 10 on an extent of
        // 110, position 5 gives -1, 55 gives 0 and 80 gives 0.5. The minimum of 1 avoids dividing
        // by zero on a pad no larger than the knob, and the clamp holds a pointer outside the pad
        // at its edge.
        return std::clamp(2 * (at - inset) / std::max(extent - knobDiameter, 1.0) - 1, -1.0, 1.0);
    };
    return {axis(location.x(), size.width()), axis(location.y(), size.height())};
}

// The inverse of pan within the knob's travel: with the same sizes, a pan of 0.5 gives 1.5 / 2 *
// 100 + 5 = 80.
QPointF FramingPositionPad::knobCentre(QPointF pan, QSizeF size)
{
    const double inset = knobDiameter / 2;
    return {(pan.x() + 1) / 2 * (size.width() - knobDiameter) + inset,
            (pan.y() + 1) / 2 * (size.height() - knobDiameter) + inset};
}

void FramingPositionPad::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    QPainterPath background;
    background.addRoundedRect(bounds, 8, 8);
    painter.fillPath(background, QColor(0, 0, 0, 64));

    QColor secondary = palette().color(QPalette::PlaceholderText);
    secondary.setAlphaF(0.4f);
    QPen cross(secondary, 1);
    cross.setDashPattern({3, 3});
    painter.setPen(cross);
    painter.drawLine(QPointF(bounds.width() / 2, 0), QPointF(bounds.width() / 2, bounds.height()));
    painter.drawLine(QPointF(0, bounds.height() / 2), QPointF(bounds.width(), bounds.height() / 2));

    // During a drag the knob follows the drag's own framing, so it does not wait for the binding
    // to return what was set.
    const VideoFraming shown = m_dragFrame.value_or(m_frame.get());
    const QPointF centre = knobCentre({shown.panX, shown.panY}, bounds.size());
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Highlight));
    painter.drawEllipse(centre, knobDiameter / 2, knobDiameter / 2);
}

void FramingPositionPad::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    change(event->position());
}

void FramingPositionPad::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    change(event->position());
}

void FramingPositionPad::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    move(event->position());
    m_active = false;
    m_onEditing(false);
    m_dragFrame.reset();
    finish();
}

void FramingPositionPad::change(QPointF location)
{
    // Reports the beginning once per drag, before the first framing is written.
    if (!m_active) {
        m_active = true;
        m_onEditing(true);
    }
    move(location);
}

void FramingPositionPad::move(QPointF location)
{
    const QPointF to = pan(location, size());
    // Read afresh on each step, so the parts of the framing other than the pan keep their current
    // values.
    VideoFraming framing = m_frame.get();
    framing.panX = to.x();
    framing.panY = to.y();
    // Kept before the binding is written, so a repaint caused by that write already shows the new
    // position.
    m_dragFrame = framing;
    m_frame.set(framing);
    update();
}

// The drag is over, whether it ended or was cut short.
void FramingPositionPad::finish()
{
    m_dragging = false;
    m_active = false;
    m_onEditing(false);
    m_dragFrame.reset();
    update();
}

void FramingPositionPad::disappear()
{
    // Makes a second call harmless: a pad hidden during a drag and then destroyed reports the end
    // once.
    if (!m_active)
        return;
    m_active = false;
    m_dragging = false;
    m_dragFrame.reset();
    m_onEditing(false);
}

void FramingPositionPad::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    disappear();
}
