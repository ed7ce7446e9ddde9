#pragma once

#include "import/MediaImportDialogs.h"

#include <QDialog>

class QComboBox;

// The window-modal alert that asks where imported media should live.
class MediaImportStorageAlert : public QDialog {
    Q_OBJECT
public:
    MediaImportStorageAlert(MediaImportStorageItem preselected, QWidget* parent = nullptr);

    QComboBox* menu() const { return m_menu; }
    MediaImportStorageItem item() const;

private:
    QComboBox* m_menu;
};

// The import file panel: a non-native file dialog with the storage summary under its list.
class MediaImportFilePanel;

// The desktop's modal windows for media import.
class QtMediaImportDialogs final : public MediaImportDialogs {
public:
    std::optional<MediaImportStorageItem> askStorage(QWidget* parent, MediaImportStorageItem preselected) override;
    std::optional<QUrl> chooseFolder(QWidget* parent, const FileDialogRequest& request) override;
    void showFailure(QWidget* parent, const QString& message) override;
    QList<QUrl> chooseFiles(QWidget* parent, const MediaImportPanelRequest& request) override;
};
