#pragma once

#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>

// The mixer's fader (vertical, minimum at the bottom) or knob over a double value. While the mouse
// is held every change goes to `preview` and the owner's setValue is ignored; the release sends
// the final value to `commit` once. A double-click sets the reset value and commits it; keys and
// assistive actions commit at once.
class MixerParameterSlider final : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void(double)>;

    static constexpr QSize faderSize{28, 112};
    static constexpr QSize knobSize{32, 32};

    MixerParameterSlider(double value, double minimum, double maximum, bool circular, double resetValue,
                         const QString& label, Callback preview, Callback commit, QWidget* parent = nullptr);

    double value() const { return m_value; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    bool circular() const { return m_circular; }
    double resetValue() const { return m_resetValue; }
    bool tracking() const { return m_tracking; }

    // The owner's value, held to the range; ignored while a press is being handled.
    void setValue(double value);
    void setRange(double minimum, double maximum);
    void setResetValue(double value) { m_resetValue = value; }
    void setLabel(const QString& label);
    void setPreview(Callback preview) { m_preview = std::move(preview); }
    void setCommit(Callback commit) { m_commit = std::move(commit); }

    // Where a fader press puts the value, the inverse of the pointer mapping.
    QPointF pointForValue(double value) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    double held(double value) const;
    // Sets the value and redraws; true when it changed.
    bool place(double value);
    // The value under the pointer of a fader.
    double faderValue(QPointF point) const;
    int handleLength() const;
    void step(double amount); // a change outside a press: commits at once
    void paintKnob();
    void paintFader();

    double m_value;
    double m_minimum;
    double m_maximum;
    bool m_circular;
    double m_resetValue;
    Callback m_preview;
    Callback m_commit;
    bool m_tracking = false;
    double m_startValue = 0;
    QPointF m_startPoint;
};
