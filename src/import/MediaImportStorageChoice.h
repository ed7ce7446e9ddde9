#pragma once

#include "import/MediaImportDialogs.h"
#include "import/MediaImportPreferences.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class QWidget;

namespace MediaImportPanel {

// The user's Downloads folder (~/Downloads when the desktop names none).
QUrl downloadsDirectory();

// Asks where the media of this one import should live and returns the preferences to use, or
// nothing when the artist cancels or the project folder cannot be made (after showing why).
// Creates the project folder and its "Media" folder for a copy; never saves the answer.
std::optional<MediaImportPreferences> storageChoice(const QString& projectID, const QString& projectName,
                                                    QWidget* parent = nullptr,
                                                    MediaImportDialogs& dialogs = MediaImportDialogs::standard());

// Runs the import file panel: the chosen files, or an empty list when cancelled.
QList<QUrl> choose(const MediaImportPanelRequest& request, QWidget* parent = nullptr,
                   MediaImportDialogs& dialogs = MediaImportDialogs::standard());

} // namespace MediaImportPanel
