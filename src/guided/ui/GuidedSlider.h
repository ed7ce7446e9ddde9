#pragma once

#include "base/EditorBinding.h"

#include <QWidget>

class DoubleSlider;
class QLabel;

// A labelled slider row with its value in the locale with two fraction digits. Moves write the
// binding at once; refresh() shows the bound value again.
class GuidedSlider final : public QWidget {
    Q_OBJECT
public:
    GuidedSlider(const QString& title, EditorBinding<double> value, double minimum, double maximum,
                 QWidget* parent = nullptr);

    void refresh();

    DoubleSlider* slider() const { return m_slider; }
    QLabel* readout() const { return m_readout; }

    // "0.25", or "0,25" where the comma is the decimal separator.
    static QString readoutText(double value);

private:
    EditorBinding<double> m_value;
    DoubleSlider* m_slider;
    QLabel* m_readout;
};
