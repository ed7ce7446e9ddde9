#include "ui/DoubleSlider.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

DoubleSlider::DoubleSlider(double minimum, double maximum, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_minimum(minimum), m_maximum(maximum)
{
    setRange(0, steps);
    // Values set from code are blocked, so every change that arrives here is the user's: drags,
    // clicks on the groove and keyboard steps.
    connect(this, &QSlider::valueChanged, this, [this] { emit moved(doubleValue()); });
}

void DoubleSlider::setDoubleValue(double value)
{
    const double span = m_maximum - m_minimum;
    const double share = span > 0 && std::isfinite(value) ? std::clamp((value - m_minimum) / span, 0.0, 1.0) : 0;
    const QSignalBlocker block(this);
    setValue(int(std::lround(share * steps)));
}

double DoubleSlider::doubleValue() const
{
    return m_minimum + (m_maximum - m_minimum) * value() / double(steps);
}
