/*
 * Declares one method for each kind of request; they share the static run, which keeps no state
 * between calls, so each request gets a dialog of its own.
 */
#pragma once

#include "base/FileDialogs.h"

#include <QFileDialog>

// Modal QFileDialog windows for local files.
class QtFileDialogs final : public FileDialogs {
public:
    QList<QUrl> openFiles(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QUrl> openFolder(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QUrl> saveFile(QWidget* parent, const FileDialogRequest& request) override;

private:
    static QList<QUrl> run(QWidget* parent, const FileDialogRequest& request, QFileDialog::FileMode fileMode, bool save);
};
