#pragma once

#include "base/EditorBinding.h"

#include <QString>
#include <QWidget>

#include <optional>

class DoubleSlider;
class NumberField;
class QComboBox;
class QLabel;
class QPushButton;
class VideoTimelineEditorSession;

// A control of an inspector page: it reads its binding again on refresh(), except where the
// user is typing or holds a slider.
class InspectorControl : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void refresh() = 0;
};

// A label and a number field: a committed number that the rule keeps is written, and the field
// shows the stored value again.
class InspectorNumberControl : public InspectorControl {
    Q_OBJECT
public:
    NumberField* field() const { return m_field; }
    void refresh() override;

protected:
    using Rule = std::optional<double> (*)(double typed);
    InspectorNumberControl(EditorBinding<double> value, QWidget* parent);
    // Ties the field's commits to the binding through the rule; returns the field.
    NumberField* bind(NumberField* field, Rule rule);

private:
    EditorBinding<double> m_value;
    NumberField* m_field = nullptr;
};

// `positionField`: the label and a two-decimal field; committed numbers are held to -1 … 1.
class InspectorPositionField final : public InspectorNumberControl {
    Q_OBJECT
public:
    InspectorPositionField(const QString& label, EditorBinding<double> value, QWidget* parent = nullptr);
};

// `numeric`: the label, a field of up to two decimals and the unit "s"; negative numbers become 0.
class InspectorSecondsField final : public InspectorNumberControl {
    Q_OBJECT
public:
    InspectorSecondsField(const QString& label, EditorBinding<double> value, QWidget* parent = nullptr);
    QLabel* unit() const { return m_unit; }

private:
    QLabel* m_unit;
};

// A label and a readout over a slider that writes on every move; the readout shows the value
// in the control's text.
class InspectorSliderControl : public InspectorControl {
    Q_OBJECT
public:
    DoubleSlider* slider() const { return m_slider; }
    QLabel* readout() const { return m_readout; }
    void refresh() override;

protected:
    using Text = QString (*)(double value);
    InspectorSliderControl(const QString& label, EditorBinding<double> value, double minimum, double maximum,
                           int spacing, Text text, QWidget* parent);

private:
    EditorBinding<double> m_value;
    Text m_text;
    DoubleSlider* m_slider;
    QLabel* m_readout;
};

// `adjustable`: the label and a two-decimal readout over a slider that writes on every move.
class InspectorAdjustable final : public InspectorSliderControl {
    Q_OBJECT
public:
    InspectorAdjustable(const QString& label, EditorBinding<double> value, double minimum, double maximum,
                        QWidget* parent = nullptr);
};

// `gainControl`: the label and a decibel readout over a slider of linear gain 0 … 3.
class InspectorGainControl final : public InspectorSliderControl {
    Q_OBJECT
public:
    InspectorGainControl(const QString& label, EditorBinding<double> value, QWidget* parent = nullptr);
};

// `outputSelector`: the "Format" picker of the design's outputs; a choice sets only the editor's
// profile id.
class InspectorOutputSelector final : public InspectorControl {
    Q_OBJECT
public:
    explicit InspectorOutputSelector(VideoTimelineEditorSession& session, QWidget* parent = nullptr);
    QComboBox* picker() const { return m_picker; }
    void refresh() override;

private:
    VideoTimelineEditorSession& m_session;
    QComboBox* m_picker;
};

// `deleteOverlayButton`: "Delete overlay", or "Delete from " and the destination edited on its own.
class InspectorDeleteOverlayButton final : public InspectorControl {
    Q_OBJECT
public:
    explicit InspectorDeleteOverlayButton(VideoTimelineEditorSession& session, QWidget* parent = nullptr);
    QPushButton* button() const { return m_button; }
    void refresh() override;

private:
    VideoTimelineEditorSession& m_session;
    QPushButton* m_button;
};

// The pages' names for the controls.
namespace InspectorFields {
InspectorPositionField* positionField(const QString& label, EditorBinding<double> value, QWidget* parent = nullptr);
InspectorSecondsField* numeric(const QString& label, EditorBinding<double> value, QWidget* parent = nullptr);
InspectorAdjustable* adjustable(const QString& label, EditorBinding<double> value, double minimum, double maximum,
                                QWidget* parent = nullptr);
InspectorGainControl* gainControl(const QString& label, EditorBinding<double> value, QWidget* parent = nullptr);
InspectorOutputSelector* outputSelector(VideoTimelineEditorSession& session, QWidget* parent = nullptr);
InspectorDeleteOverlayButton* deleteOverlayButton(VideoTimelineEditorSession& session, QWidget* parent = nullptr);
} // namespace InspectorFields
