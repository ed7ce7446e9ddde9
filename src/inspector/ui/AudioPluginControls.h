#pragma once

#include "inspector/AudioPluginControlsState.h"
#include "inspector/ui/InspectorFields.h"

#include <QList>

#include <optional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

// The controls of one audio plug-in slot: a progress line while the worker reads the effect, its
// message in red with "Try again" when that fails, else the preset picker, one slider or value
// picker per parameter and "Reset parameters". It shows its state and sends the user's choices to
// it; the first reading starts when it is first shown.
class AudioPluginControls final : public InspectorControl {
    Q_OBJECT
public:
    static constexpr int spacing = 10;

    explicit AudioPluginControls(EditorBinding<AudioPluginSlot> slot, AudioPluginControlsState::Inspect inspect = {},
                                 QWidget* parent = nullptr);

    AudioPluginControlsState* state() const { return m_state; }
    QWidget* progress() const { return m_progress; }
    QLabel* errorLabel() const { return m_error; }
    QPushButton* tryAgainButton() const { return m_tryAgain; }
    // Null until a reading with presets is shown.
    QComboBox* presetPicker() const { return m_presets; }
    // The control of each shown parameter, in order; null for one that shows none.
    const QList<QWidget*>& parameterControls() const { return m_controls; }
    QLabel* noControlsNote() const { return m_noControls; }
    QPushButton* resetButton() const { return m_reset; }

    // Reads the slot again: a new preset or id starts a new reading, values are shown as stored.
    void refresh() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    void build();
    void showValues();

    AudioPluginControlsState* m_state;
    QVBoxLayout* m_column;
    QWidget* m_progress;
    QLabel* m_error;
    QPushButton* m_tryAgain;
    QWidget* m_errorRow;
    QWidget* m_details = nullptr;
    QComboBox* m_presets = nullptr;
    QLabel* m_noControls = nullptr;
    QPushButton* m_reset = nullptr;
    QList<QWidget*> m_controls;
    std::optional<AudioPluginInspection> m_shown;
};
