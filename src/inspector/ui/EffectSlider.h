#pragma once

#include "inspector/ui/InspectorFields.h"

#include "model/VideoEffectControl.h"

class QLabel;

// The labelled slider and number field that edit one effect parameter within a range. The slider
// writes only values inside the range; a typed number is held to the range and written, a typed
// infinity or NaN is dropped, and text that is no number leaves the value alone. A fixed label
// wraps within its column; an outside name (a plug-in's parameter) stays on one line, cut at the
// tail, with the whole name as its tooltip.
class EffectSlider final : public InspectorControl {
    Q_OBJECT
public:
    using Range = VideoEffectControl::Range;

    static constexpr int labelWidth = 100;
    static constexpr int fieldWidth = 62;
    static constexpr int spacing = 8;

    enum class LabelText { fixed, outside };

    EffectSlider(const QString& label, EditorBinding<double> value, Range range, QWidget* parent = nullptr);
    EffectSlider(const QString& label, EditorBinding<double> value, Range range, LabelText text,
                 QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    DoubleSlider* slider() const { return m_slider; }
    NumberField* field() const { return m_field; }
    void refresh() override;

private:
    void typed(double number);

    EditorBinding<double> m_value;
    Range m_range;
    QLabel* m_label;
    DoubleSlider* m_slider;
    NumberField* m_field;
};
