#pragma once

#include "effects/CreatorMaskWorkspaceState.h"

#include <QWidget>

#include <functional>

class DoubleSlider;
class QCheckBox;
class QLabel;
class QPushButton;

// The mask panel of a clip: header with the clip's name and "Enabled", the actions "Automatic
// person", "Draw mask", "Reset" and "Remove mask", the options row with "Invert" and the feather
// slider, and a help text. It shares its bindings with the outline editor over the preview; the host
// calls refresh() when they change elsewhere.
class CreatorMaskWorkspace final : public QWidget {
    Q_OBJECT
public:
    static constexpr int padding = 14;
    static constexpr int spacing = 12;

    CreatorMaskWorkspace(CreatorMaskWorkspaceState::ConfigurationBinding configuration, EditorBinding<bool> drawing,
                         const QString& targetName, std::function<void(bool)> onEditingChanged,
                         QWidget* parent = nullptr);

    CreatorMaskWorkspaceState& state() const { return *m_state; }
    // Reads the bindings again.
    void refresh();

    // ---- parts, for tests ----
    QLabel* nameLabel() const { return m_name; }
    QCheckBox* enabledToggle() const { return m_enabled; }
    QPushButton* personButton() const { return m_person; }
    QPushButton* drawButton() const { return m_draw; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* removeButton() const { return m_remove; }
    QWidget* optionsRow() const { return m_options; }
    QCheckBox* invertToggle() const { return m_invert; }
    DoubleSlider* featherSlider() const { return m_feather; }
    QLabel* featherLabel() const { return m_percent; }
    QLabel* helpLabel() const { return m_help; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void sync();

    CreatorMaskWorkspaceState* m_state;
    QLabel* m_name = nullptr;
    QCheckBox* m_enabled = nullptr;
    QPushButton* m_person = nullptr;
    QPushButton* m_draw = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_remove = nullptr;
    QWidget* m_options = nullptr;
    QCheckBox* m_invert = nullptr;
    DoubleSlider* m_feather = nullptr;
    QLabel* m_percent = nullptr;
    QLabel* m_help = nullptr;
    QLabel* m_symbol = nullptr;
};
