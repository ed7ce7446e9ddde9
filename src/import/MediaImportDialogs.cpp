/*
 * Stands in for modal windows by logging each request and then taking the next prepared answer in
 * the order queued.
 */
#include "MediaImportDialogs.h"

std::optional<MediaImportStorageItem> FakeMediaImportDialogs::askStorage(QWidget*, MediaImportStorageItem item)
{
    preselected.append(item);
    // The queue holds optionals, so a queued nullopt plays a cancel in the middle of a longer
    // script.
    return storageAnswers.isEmpty() ? std::nullopt : storageAnswers.dequeue();
}

std::optional<QUrl> FakeMediaImportDialogs::chooseFolder(QWidget*, const FileDialogRequest& request)
{
    folderRequests.append(request);
    return folderAnswers.isEmpty() ? std::nullopt : folderAnswers.dequeue();
}

void FakeMediaImportDialogs::showFailure(QWidget*, const QString& message)
{
    failures.append(message);
}

QList<QUrl> FakeMediaImportDialogs::chooseFiles(QWidget*, const MediaImportPanelRequest& request)
{
    panelRequests.append(request);
    return fileAnswers.isEmpty() ? QList<QUrl>() : fileAnswers.dequeue();
}
