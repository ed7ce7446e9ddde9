#pragma once

#include <QSlider>

// A horizontal slider over a range of doubles in 10,000 steps. `moved` is emitted only when the
// user moves it; setting the value from code emits nothing.
class DoubleSlider final : public QSlider {
    Q_OBJECT
public:
    static constexpr int steps = 10000;

    DoubleSlider(double minimum, double maximum, QWidget* parent = nullptr);

    void setDoubleValue(double value);
    double doubleValue() const;

signals:
    void moved(double value);

private:
    double m_minimum;
    double m_maximum;
};
