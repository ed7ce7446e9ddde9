#pragma once

#include <QDialog>

class CreatorSettingsView;

// The settings window: "Settings" around the settings view, a window of its own beside the main
// window, never modal. Escape and Ctrl+W close it.
class CreatorSettingsWindow final : public QDialog {
    Q_OBJECT
public:
    explicit CreatorSettingsWindow(QWidget* parent = nullptr);

    CreatorSettingsView& view() const { return *m_view; }

private:
    CreatorSettingsView* m_view;
};
