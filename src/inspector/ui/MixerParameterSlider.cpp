/*
 * Edits one number within a range, as a round knob or a vertical fader. Mouse, keys and accessible
 * actions work out a value, place() stores it and repaints, and the owner hears of it through two
 * callbacks: preview during a drag and commit when an edit is finished. m_tracking marks a drag in
 * progress; while it is set, setValue() and step() do nothing. setValue() and setRange() call
 * neither callback, so an owner can write its state back without causing a loop.
 */
#include "inspector/ui/MixerParameterSlider.h"

#include "inspector/MixerControls.h"

#include "ui/AccessibleValue.h"
#include "ui/AppStyle.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <cmath>

namespace {

// The integer scale the style's slider is drawn on.
constexpr int drawSteps = 1000;

} // namespace

MixerParameterSlider::MixerParameterSlider(double value, double minimum, double maximum, bool circular,
                                           double resetValue, const QString& label, Callback preview,
                                           Callback commit, QWidget* parent)
    : QWidget(parent), m_value(0), m_minimum(minimum), m_maximum(std::max(minimum, maximum)), m_circular(circular),
      m_resetValue(resetValue), m_preview(std::move(preview)), m_commit(std::move(commit))
{
    // held() reads the bounds, so the start value can be clamped only after they are set. The
    // maximum is raised to the minimum where needed because std::clamp requires ordered bounds.
    m_value = held(value);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
    AccessibleValue::attach(this, {[this] { return QString::asprintf("%.2f", m_value); },
                                   {},
                                   [this] { step((m_maximum - m_minimum) / 100); },
                                   [this] { step(-(m_maximum - m_minimum) / 100); },
                                   QAccessible::Slider});
    setLabel(label);
}

QSize MixerParameterSlider::sizeHint() const { return m_circular ? knobSize : faderSize; }

void MixerParameterSlider::setValue(double value)
{
    if (m_tracking)
        return;
    place(held(value));
}

void MixerParameterSlider::setRange(double minimum, double maximum)
{
    m_minimum = minimum;
    m_maximum = std::max(minimum, maximum);
    // During a drag only the bounds change; the next pointer move works out its value from the new
    // ones.
    if (!m_tracking)
        place(held(m_value));
}

void MixerParameterSlider::setLabel(const QString& label) { setAccessibleName(label); }

double MixerParameterSlider::held(double value) const
{
    // NaN fails both comparisons in std::clamp and would come out unchanged, so it is caught
    // first.
    if (std::isnan(value))
        return m_minimum;
    return std::clamp(value, m_minimum, m_maximum);
}

bool MixerParameterSlider::place(double value)
{
    // The result tells step() whether anything moved, so a key press at the end of the range
    // commits nothing.
    if (value == m_value)
        return false;
    m_value = value;
    update();
    return true;
}

int MixerParameterSlider::handleLength() const
{
    // Asking the style for the handle's length keeps the pointer mapping in line with the handle
    // that paintFader() draws.
    QStyleOptionSlider option;
    option.initFrom(this);
    option.orientation = Qt::Vertical;
    return style()->pixelMetric(QStyle::PM_SliderLength, &option, this);
}

double MixerParameterSlider::faderValue(QPointF point) const
{
    const int handle = handleLength();
    const double span = std::max(1.0, double(height() - handle));
    // The handle's centre travels the height less one handle. With height 112 and handle 12 the
    // span is 100: y 31 gives 1 - 25 / 100 = 0.75 of the range, y 6 or above the maximum, y 106 or
    // below the minimum. The span is at least 1, so a tiny widget does not divide by zero.
    const double fraction = std::clamp(1.0 - (point.y() - handle / 2.0) / span, 0.0, 1.0);
    return m_minimum + fraction * (m_maximum - m_minimum);
}

QPointF MixerParameterSlider::pointForValue(double value) const
{
    const int handle = handleLength();
    const double span = std::max(1.0, double(height() - handle));
    const double range = m_maximum - m_minimum;
    // The inverse of faderValue(): a fraction of 0.75 lands on y 31 again in the same example. An
    // empty range puts the point at the bottom.
    const double fraction = range > 0 ? (held(value) - m_minimum) / range : 0;
    return {width() / 2.0, handle / 2.0 + (1.0 - fraction) * span};
}

void MixerParameterSlider::step(double amount)
{
    // The accessible actions call this directly, without the filtering that key events get, so the
    // enabled test belongs here.
    if (m_tracking || !isEnabled())
        return;
    if (place(held(m_value + amount)) && m_commit)
        m_commit(m_value);
}

void MixerParameterSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_tracking = true;
    // A knob drag is measured from this value and point, so the press alone leaves a knob
    // unchanged. A fader jumps to the pointer at once.
    m_startValue = m_value;
    m_startPoint = event->position();
    if (!m_circular) {
        place(faderValue(event->position()));
        if (m_preview)
            m_preview(m_value);
    }
}

void MixerParameterSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tracking)
        return;
    // The knob is computed from the press each time, not from the previous move, so errors do not
    // add up over a long drag.
    place(m_circular ? MixerControls::knobValue(m_startValue, m_startPoint, event->position(), m_minimum, m_maximum)
                    : faderValue(event->position()));
    if (m_preview)
        m_preview(m_value);
}

void MixerParameterSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_tracking || event->button() != Qt::LeftButton)
        return;
    // The knob takes the release position as its last step; the fader keeps the value of the last
    // press or move.
    if (m_circular) {
        place(MixerControls::knobValue(m_startValue, m_startPoint, event->position(), m_minimum, m_maximum));
        if (m_preview)
            m_preview(m_value);
    }
    // Cleared before the commit, so a setValue() made from inside the callback is accepted.
    m_tracking = false;
    if (m_commit)
        m_commit(m_value);
}

void MixerParameterSlider::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Qt sends press, release, double-click, release. With tracking off, that last release does
    // not commit a second time. The reset commits even if the value was already there.
    m_tracking = false;
    m_value = held(m_resetValue);
    update();
    if (m_commit)
        m_commit(m_value);
}

void MixerParameterSlider::keyPressEvent(QKeyEvent* event)
{
    const double span = m_maximum - m_minimum;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        step(span / 100);
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        step(-span / 100);
        break;
    case Qt::Key_PageUp:
        step(span / 10);
        break;
    case Qt::Key_PageDown:
        step(-span / 10);
        break;
    default:
        // Other keys go to the base class, which leaves them for the parent; the handled ones are
        // accepted even when the value is already at its limit.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void MixerParameterSlider::paintEvent(QPaintEvent*)
{
    if (m_circular)
        paintKnob();
    else
        paintFader();
}

void MixerParameterSlider::paintKnob()
{
    const AppStyle::Colors& colours = AppStyle::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // The 3 px margin leaves room for the focus ring, drawn 1.5 px outside the knob.
    const double radius = std::min(width(), height()) / 2.0 - 3;
    painter.setPen(QPen(colours.separator, 1));
    painter.setBrush(colours.controlBackground);
    painter.drawEllipse(centre, radius, radius);
    const double angle = MixerControls::pointerAngle(m_value, m_minimum, m_maximum);
    QPen pointer(isEnabled() ? colours.text : colours.disabledText, 2);
    pointer.setCapStyle(Qt::RoundCap);
    painter.setPen(pointer);
    painter.drawLine(centre, MixerControls::pointerEnd(centre, radius - 3, angle));
    if (hasFocus()) {
        painter.setPen(QPen(colours.accent, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(centre, radius + 1.5, radius + 1.5);
    }
}

void MixerParameterSlider::paintFader()
{
    QStyleOptionSlider option;
    option.initFrom(this);
    option.orientation = Qt::Vertical;
    option.minimum = 0;
    option.maximum = drawSteps;
    const double span = m_maximum - m_minimum;
    // The style draws on whole steps, so the value is scaled to 0..1000: 0.25 in a range of 0 to 1
    // becomes 250. Only the drawing is rounded; m_value keeps its precision.
    const int position = span > 0 ? int(std::lround((m_value - m_minimum) / span * drawSteps)) : 0;
    option.sliderPosition = position;
    option.sliderValue = position;
    option.upsideDown = true; // minimum at the bottom
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (m_tracking) {
        option.activeSubControls = QStyle::SC_SliderHandle;
        option.state |= QStyle::State_Sunken;
    }
    QPainter painter(this);
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}
