#pragma once

#include "import/MediaImportPreferences.h"

#include "base/FileDialogs.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

// The import settings without widgets: a private copy of the stored preferences, loaded from the
// standard user defaults when made and written back only by save(), and the last error to show.
// GUI thread only.
class MediaImportSettingsState final : public QObject {
    Q_OBJECT
public:
    explicit MediaImportSettingsState(QObject* parent = nullptr);

    const MediaImportPreferences& preferences() const { return m_preferences; }
    const std::optional<QString>& message() const { return m_message; }

    // Keeps both folders: switching back finds the folder chosen before.
    void setMode(MediaImportMode mode);

    // The folder copies go to, or "No external folder selected"; nothing while files stay in place.
    std::optional<QString> folderLine() const;
    // "Use Movies folder" is offered while a folder on this computer replaces the default one.
    bool offersMoviesFolder() const;
    // Copying to an external drive needs its folder first.
    bool canSave() const;

    // The folder panel for the current mode, starting at the current destination.
    FileDialogRequest folderRequest() const;
    // Takes the location chosen in the folder panel for the current mode's folder. A location that
    // is no folder keeps the previous one and sets the message.
    void useChosenFolder(const QUrl& location);
    // Lets the default folder in the Movies folder apply again.
    void useMoviesFolder();

    // Stores the preferences in the standard user defaults. False with the message set when they
    // cannot be stored.
    bool save();

signals:
    void changed();

private:
    void setMessage(std::optional<QString> message);

    MediaImportPreferences m_preferences;
    std::optional<QString> m_message;
};
