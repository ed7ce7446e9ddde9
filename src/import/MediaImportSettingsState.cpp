/*
 * Holds an editable copy of the import preferences for a settings view. Edits touch only this copy
 * and emit changed(), after which a view can read the derived values again; the mode decides which
 * of the two folders a chosen location replaces. save() writes the copy to the user defaults. A
 * UserFacingError from choosing or saving ends up in the message instead of reaching the caller.
 */
#include "MediaImportSettingsState.h"

#include "base/UserDefaults.h"
#include "base/UserFacingError.h"

MediaImportSettingsState::MediaImportSettingsState(QObject* parent)
    : QObject(parent)
    , m_preferences(MediaImportPreferences::load(UserDefaults::standard()))
{
}

void MediaImportSettingsState::setMode(MediaImportMode mode)
{
    // Setting the current mode again emits nothing, so a control that writes back the value it was
    // given causes no loop.
    if (m_preferences.mode == mode)
        return;
    m_preferences.mode = mode;
    emit changed();
}

std::optional<QString> MediaImportSettingsState::folderLine() const
{
    if (m_preferences.mode == MediaImportMode::leaveInPlace)
        return std::nullopt;
    // Only copyToExternal without a folder gets the fallback text, as copyToMac has a default
    // path.
    return m_preferences.destinationPath().value_or(QStringLiteral("No external folder selected"));
}

bool MediaImportSettingsState::offersMoviesFolder() const
{
    return m_preferences.mode == MediaImportMode::copyToMac && m_preferences.macFolder.has_value();
}

bool MediaImportSettingsState::canSave() const
{
    // save() does not ask this itself, so the caller has to.
    return m_preferences.mode != MediaImportMode::copyToExternal || m_preferences.externalFolder.has_value();
}

FileDialogRequest MediaImportSettingsState::folderRequest() const
{
    FileDialogRequest request;
    request.title = m_preferences.mode == MediaImportMode::copyToExternal
                        ? QStringLiteral("Choose a folder on your external drive")
                        : QStringLiteral("Choose a media folder on this computer");
    request.acceptLabel = QStringLiteral("Use folder");
    if (const std::optional<QString> start = m_preferences.destinationPath())
        request.directory = QUrl::fromLocalFile(*start);
    return request;
}

void MediaImportSettingsState::useChosenFolder(const QUrl& location)
{
    // Built before any member changes, so a location that is refused leaves the preferences as
    // they were.
    std::optional<MediaImportFolder> folder;
    try {
        folder = MediaImportFolder(location);
    } catch (const UserFacingError& error) {
        setMessage(error.message());
        return;
    }
    // Every mode but copyToExternal fills macFolder, so the mode should still be the one
    // folderRequest() was made for.
    if (m_preferences.mode == MediaImportMode::copyToExternal)
        m_preferences.externalFolder = std::move(folder);
    else
        m_preferences.macFolder = std::move(folder);
    // Cleared directly, not through setMessage(), so the new folder and the cleared message go out
    // in a single changed().
    m_message.reset();
    emit changed();
}

void MediaImportSettingsState::useMoviesFolder()
{
    if (!m_preferences.macFolder)
        return;
    m_preferences.macFolder.reset();
    emit changed();
}

bool MediaImportSettingsState::save()
{
    try {
        m_preferences.save(UserDefaults::standard());
    } catch (const UserFacingError& error) {
        setMessage(error.message());
        return false;
    }
    return true;
}

void MediaImportSettingsState::setMessage(std::optional<QString> message)
{
    // Repeating the same message emits nothing.
    if (m_message == message)
        return;
    m_message = std::move(message);
    emit changed();
}
