/*
 * Runs a QFileDialog set up from a request and returns the chosen addresses. The public methods
 * pick the file mode and the open or save role, then share run, which blocks in a nested event
 * loop until the user answers. A cancelled dialog gives an empty list.
 */
#include "QtFileDialogs.h"

#include <QFileDialog>
#include <QPointer>

QList<QUrl> QtFileDialogs::run(QWidget* parent, const FileDialogRequest& request, QFileDialog::FileMode fileMode, bool save)
{
    // exec() lets other events run, so the dialog may be destroyed before it returns. The guarded
    // pointer then reads null, which skips selectedUrls and makes the delete below harmless.
    QPointer<QFileDialog> dialog = new QFileDialog(parent);
    if (parent)
        dialog->setWindowModality(Qt::WindowModal);
    dialog->setFileMode(fileMode);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (fileMode == QFileDialog::Directory)
        dialog->setOption(QFileDialog::ShowDirsOnly);
    if (!request.title.isEmpty())
        dialog->setWindowTitle(request.title);
    if (!request.directory.isEmpty())
        dialog->setDirectoryUrl(request.directory);
    if (!request.nameFilters.isEmpty())
        dialog->setNameFilters(request.nameFilters);
    // The directory is set earlier so that a plain file name is placed in it.
    if (!request.suggestedName.isEmpty())
        dialog->selectFile(request.suggestedName);
    if (!request.acceptLabel.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, request.acceptLabel);

    QList<QUrl> chosen;
    // The parent may close while the dialog runs; the dialog goes with it.
    if (dialog->exec() == QDialog::Accepted && dialog)
        chosen = dialog->selectedUrls();
    delete dialog;
    return chosen;
}

QList<QUrl> QtFileDialogs::openFiles(QWidget* parent, const FileDialogRequest& request)
{
    return run(parent, request, request.multipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile,
               false);
}

std::optional<QUrl> QtFileDialogs::openFolder(QWidget* parent, const FileDialogRequest& request)
{
    return single(run(parent, request, QFileDialog::Directory, false));
}

std::optional<QUrl> QtFileDialogs::saveFile(QWidget* parent, const FileDialogRequest& request)
{
    // AnyFile accepts a name that does not exist yet, as saving needs.
    return single(run(parent, request, QFileDialog::AnyFile, true));
}
