/*
 * Turns one answer from the storage dialog into import preferences, working on a copy loaded from
 * the user defaults. Leaving media in place returns early; both copy answers go through
 * projectFolder, with the picked folder or no base, before the media path is set. Picking files is
 * handed straight to the dialogs.
 */
#include "MediaImportStorageChoice.h"

#include "FileSystemFailure.h"
#include "import/MediaImportPanel.h"

#include "base/AppPaths.h"
#include "base/UserDefaults.h"
#include "base/UserFacingError.h"

#include <QDir>

namespace MediaImportPanel {

QUrl downloadsDirectory()
{
    return QUrl::fromLocalFile(AppPaths::downloads());
}

std::optional<MediaImportPreferences> storageChoice(const QString& projectID, const QString& projectName,
                                                    QWidget* parent, MediaImportDialogs& dialogs)
{
    MediaImportPreferences preferences = MediaImportPreferences::load(UserDefaults::standard());
    // Any stored mode other than leaveInPlace preselects the project folder; chooseFolder is not
    // offered as the preselection.
    const MediaImportStorageItem preselected = preferences.mode == MediaImportMode::leaveInPlace
                                                   ? MediaImportStorageItem::leaveInPlace
                                                   : MediaImportStorageItem::copyIntoProjectFolder;
    const std::optional<MediaImportStorageItem> item = dialogs.askStorage(parent, preselected);
    if (!item)
        return std::nullopt;
    if (*item == MediaImportStorageItem::leaveInPlace) {
        preferences.mode = MediaImportMode::leaveInPlace;
        return preferences;
    }
    // Stays empty for copyIntoProjectFolder, so projectFolder is then called without a base.
    std::optional<QUrl> base;
    if (*item == MediaImportStorageItem::chooseFolder) {
        FileDialogRequest request;
        request.title = QStringLiteral("Choose a home for this project's media");
        request.acceptLabel = QStringLiteral("Choose folder");
        base = dialogs.chooseFolder(parent, request);
        if (!base || base->isEmpty())
            return std::nullopt;
    }
    // The mode changes to copyToMac only after the folders are made. A UserFacingError here is
    // shown and then returns nothing, just as a cancelled dialog does.
    try {
        const QUrl folder = projectFolder(projectID, projectName, base);
        const QString media = QDir(folder.toLocalFile()).filePath(QStringLiteral("Media"));
        createFolders(media);
        preferences.macFolder = MediaImportFolder(QUrl::fromLocalFile(media));
    } catch (const UserFacingError& error) {
        dialogs.showFailure(parent, error.message());
        return std::nullopt;
    }
    preferences.mode = MediaImportMode::copyToMac;
    return preferences;
}

QList<QUrl> choose(const MediaImportPanelRequest& request, QWidget* parent, MediaImportDialogs& dialogs)
{
    return dialogs.chooseFiles(parent, request);
}

} // namespace MediaImportPanel
