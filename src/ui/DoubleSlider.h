#pragma once

#include <QSlider>

// A horizontal slider over a range of doubles in 10,000 steps. Only the user's moves are reported;
// setValue never reports and leaves a slider the user holds alone. Pressing and releasing the
// handle are QSlider's sliderPressed and sliderReleased.
class DoubleSlider : public QSlider {
    Q_OBJECT
public:
    static constexpr int steps = 10000;

    explicit DoubleSlider(QWidget* parent = nullptr);

    void setRange(double minimum, double maximum);
    double minimumValue() const { return m_minimum; }
    double maximumValue() const { return m_maximum; }
    // The handle's value.
    double doubleValue() const;
    // Moves the handle to the value, held within the range, unless the user holds it.
    void setValue(double value);

signals:
    // The user moved the handle (drag, click or key).
    void moved(double value);

protected:
    // Inside a scrolling page the wheel scrolls the page until the slider has focus.
    void wheelEvent(QWheelEvent* event) override;

private:
    int position(double value) const;

    double m_minimum = 0;
    double m_maximum = 1;
    bool m_setting = false;
};
