/*
 * Maps a range of doubles onto the whole positions 0 to 10,000 of a QSlider and back. position()
 * turns a value into a handle place, doubleValue() does the reverse.
 */
#include "ui/DoubleSlider.h"

#include <QAbstractScrollArea>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

DoubleSlider::DoubleSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setFocusPolicy(Qt::StrongFocus);
    QSlider::setRange(0, steps);
    setSingleStep(steps / 100);
    setPageStep(steps / 10);
    // QSlider::setValue emits valueChanged synchronously, so m_setting is still true here for a
    // change made by code.
    connect(this, &QSlider::valueChanged, this, [this] {
        if (!m_setting)
            emit moved(doubleValue());
    });
}

// The handle keeps its place, so its value changes with the range. A maximum below the minimum is
// raised to it.
void DoubleSlider::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(maximum, minimum);
}

double DoubleSlider::doubleValue() const
{
    // The ends read as the range's own bounds, free of rounding.
    if (value() >= steps)
        return m_maximum;
    if (value() <= 0)
        return m_minimum;
    return m_minimum + (m_maximum - m_minimum) * double(value()) / steps;
}

int DoubleSlider::position(double value) const
{
    const double span = m_maximum - m_minimum;
    // The negated test also catches a NaN span.
    if (!(span > 0) || !std::isfinite(value))
        return 0;
    // In a range of 2 to 4, 2.5 gives 0.25 and so position 2500.
    return int(std::lround(std::clamp((value - m_minimum) / span, 0.0, 1.0) * steps));
}

void DoubleSlider::setValue(double value)
{
    if (isSliderDown())
        return;
    m_setting = true;
    QSlider::setValue(position(value));
    m_setting = false;
}

void DoubleSlider::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        for (QWidget* above = parentWidget(); above; above = above->parentWidget()) {
            if (qobject_cast<QAbstractScrollArea*>(above)) {
                event->ignore();
                return;
            }
        }
    }
    QSlider::wheelEvent(event);
}
