#pragma once

#include "import/MediaImportMode.h"

#include <QMap>
#include <QWidget>

#include <functional>
#include <memory>

class FileDialogs;
class MediaImportSettingsState;
class QDialog;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The "Import settings" sheet: the storage mode of future imports and the folder of each copy
// mode, edited on a private copy of the stored preferences that only "Save" writes. "Cancel" and
// Escape run `onDone` without saving; "Save" and Return store, then run `onDone`. Callers host it
// in a window-modal dialog.
class MediaImportSettingsView final : public QWidget {
    Q_OBJECT
public:
    static constexpr int sheetWidth = 510;
    static constexpr int inset = 24;
    static constexpr int spacing = 18;
    static constexpr int folderLines = 3;

    // The folder panel runs through `dialogs` (the desktop's when none).
    explicit MediaImportSettingsView(std::function<void()> onDone = {}, std::shared_ptr<FileDialogs> dialogs = {},
                                     QWidget* parent = nullptr);
    ~MediaImportSettingsView() override;

    // The fixed width and the height its content takes at that width.
    QSize sizeHint() const override;

    // The view in a window-modal dialog, not yet opened; its `onDone` is the caller's.
    static QDialog* sheet(QWidget* parent, std::function<void()> onDone);

    MediaImportSettingsState& state() const { return *m_state; }

    QRadioButton* modeButton(MediaImportMode mode) const { return m_modes.value(mode); }
    QLabel* linkNote() const { return m_linkNote; }
    QWidget* folderBox() const { return m_folderBox; }
    QPlainTextEdit* folderLine() const { return m_folderLine; }
    QPushButton* chooseFolderButton() const { return m_chooseFolder; }
    QPushButton* moviesFolderButton() const { return m_moviesFolder; }
    QLabel* copyNote() const { return m_copyNote; }
    QLabel* messageLabel() const { return m_message; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* saveButton() const { return m_save; }

    // Runs the folder panel for the current mode and takes the folder chosen in it.
    void chooseFolder();

private:
    void refresh();
    void fitFolderLine();

    std::function<void()> m_onDone;
    std::shared_ptr<FileDialogs> m_dialogs;
    std::unique_ptr<MediaImportSettingsState> m_state;
    QMap<MediaImportMode, QRadioButton*> m_modes;
    QLabel* m_linkNote = nullptr;
    QWidget* m_folderBox = nullptr;
    QPlainTextEdit* m_folderLine = nullptr;
    QPushButton* m_chooseFolder = nullptr;
    QPushButton* m_moviesFolder = nullptr;
    QLabel* m_copyNote = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
};
