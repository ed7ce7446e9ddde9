#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The import dialogs and the folders they work with.
namespace MediaImportPanel {

// "vellumtide.project-folder." + id: the remembered media folder path of a project.
QString projectFolderKey(const QString& projectId);

// The folder name of a new project folder: the name kept to letters, marks, numbers, spaces, "-"
// and "_", trimmed, at most 60 characters ("Project" when empty), then "-" and the id's first 8.
QString projectFolderName(const QString& projectId, const QString& projectName);

// The project's media folder, which exists on return. Without a base the remembered folder is
// reused (and re-created), else a new one in the default base; with a base the folder goes
// there. The folder is remembered in the standard user defaults. Throws the file system's
// UserFacingError when the folder cannot be created; nothing is remembered then.
QUrl projectFolder(const QString& projectId, const QString& projectName, const std::optional<QUrl>& base = std::nullopt);

} // namespace MediaImportPanel
