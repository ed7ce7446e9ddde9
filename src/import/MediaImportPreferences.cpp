/*
 * Keeps the import preferences as JSON under one user-defaults key and turns the selected mode
 * into a folder. destinationPath() and summary() only describe that folder for display, while
 * destination() is their working counterpart: it resolves a chosen folder or creates the default
 * one, and may throw. Both folders are stored whatever the mode is.
 */
#include "MediaImportPreferences.h"

#include "import/FileSystemFailure.h"
#include "import/MediaImportError.h"

#include "base/AppPaths.h"
#include "base/UserDefaults.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

MediaImportPreferences MediaImportPreferences::load(const UserDefaults& defaults)
{
    const QByteArray stored = defaults.data(defaultsKey);
    if (stored.isEmpty())
        return {};
    try {
        return StoredJson::decode<MediaImportPreferences>(stored);
    } catch (const JsonError&) {
        return {};
    }
}

void MediaImportPreferences::save(UserDefaults& defaults) const
{
    // The value is encoded before setValue() is entered, so a throw leaves the previously stored
    // preferences in place.
    defaults.setValue(defaultsKey, StoredJson::encode(*this, -1));
}

QUrl MediaImportPreferences::defaultMacFolder()
{
    return QUrl::fromLocalFile(QDir(AppPaths::movies()).filePath(QStringLiteral("Vellumtide Projects")));
}

std::optional<QString> MediaImportPreferences::destinationPath() const
{
    switch (mode) {
    case MediaImportMode::leaveInPlace:
        return std::nullopt;
    case MediaImportMode::copyToMac:
        // Uses the recorded path as it stands; destination() goes through resolve() instead.
        return macFolder ? macFolder->path : defaultMacFolder().toLocalFile();
    case MediaImportMode::copyToExternal:
        if (externalFolder)
            return externalFolder->path;
        return std::nullopt;
    }
    return std::nullopt;
}

QString MediaImportPreferences::summary() const
{
    if (mode == MediaImportMode::leaveInPlace)
        return QStringLiteral("Leave files in place \u00b7 originals stay where they are");
    // Among the three modes, the path is missing here only for copyToExternal without a folder,
    // because copyToMac falls back to the default.
    if (const std::optional<QString> path = destinationPath())
        return QStringLiteral("Copy to ") + *path;
    return QStringLiteral("Choose an external media folder in Import settings");
}

std::optional<QUrl> MediaImportPreferences::destination() const
{
    switch (mode) {
    case MediaImportMode::leaveInPlace:
        return std::nullopt;
    case MediaImportMode::copyToMac: {
        if (macFolder)
            return macFolder->resolve();
        const QUrl folder = defaultMacFolder();
        // Only the default folder is created here; a chosen folder is left to its resolve().
        createFolders(folder.toLocalFile());
        return folder;
    }
    case MediaImportMode::copyToExternal:
        // The display methods answer this state with nothing or a hint, but an import has nowhere
        // to copy to, so here it is an error.
        if (!externalFolder)
            throw MediaImportError(QStringLiteral("Choose an external media folder in Import settings before importing."));
        return externalFolder->resolve();
    }
    return std::nullopt;
}

MediaImportPreferences MediaImportPreferences::fromJson(const JsonReader& reader)
{
    MediaImportPreferences preferences;
    preferences.mode = reader.read<MediaImportMode>("mode");
    // Both folders are optional because toJson() hands them to putIfPresent().
    preferences.macFolder = reader.readOptional<MediaImportFolder>("macFolder");
    preferences.externalFolder = reader.readOptional<MediaImportFolder>("externalFolder");
    return preferences;
}

Json MediaImportPreferences::toJson() const
{
    JsonWriter writer;
    writer.put("mode", mode).putIfPresent("macFolder", macFolder).putIfPresent("externalFolder", externalFolder);
    return writer.take();
}
