#pragma once

#include "base/EditorBinding.h"

#include <QString>
#include <QWidget>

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

// `positionField`: the label and a two-decimal field; committed numbers are held to -1 … 1.
class InspectorPositionField final : public InspectorControl {
    Q_OBJECT
public:
    InspectorPositionField(const QString& label, EditorBinding<double> value, QWidget* parent = nullptr);
    NumberField* field() const { return m_field; }
    void refresh() override;

private:
    EditorBinding<double> m_value;
    NumberField* m_field;
};

// `numeric`: the label, a field of up to two decimals and the unit "s"; negative numbers become 0.
class InspectorSecondsField final : public InspectorControl {
    Q_OBJECT
public:
    InspectorSecondsField(const QString& label, EditorBinding<double> value, QWidget* parent = nullptr);
    NumberField* field() const { return m_field; }
    QLabel* unit() const { return m_unit; }
    void refresh() override;

private:
    EditorBinding<double> m_value;
    NumberField* m_field;
    QLabel* m_unit;
};

// `adjustable`: the label and a two-decimal readout over a slider that writes on every move.
class InspectorAdjustable final : public InspectorControl {
    Q_OBJECT
public:
    InspectorAdjustable(const QString& label, EditorBinding<double> value, double minimum, double maximum,
                        QWidget* parent = nullptr);
    DoubleSlider* slider() const { return m_slider; }
    QLabel* readout() const { return m_readout; }
    void refresh() override;

private:
    EditorBinding<double> m_value;
    DoubleSlider* m_slider;
    QLabel* m_readout;
};

// `gainControl`: the label and a decibel readout over a slider of linear gain 0 … 3.
class InspectorGainControl final : public InspectorControl {
    Q_OBJECT
public:
    InspectorGainControl(const QString& label, EditorBinding<double> value, QWidget* parent = nullptr);
    DoubleSlider* slider() const { return m_slider; }
    QLabel* readout() const { return m_readout; }
    void refresh() override;

private:
    EditorBinding<double> m_value;
    DoubleSlider* m_slider;
    QLabel* m_readout;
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
