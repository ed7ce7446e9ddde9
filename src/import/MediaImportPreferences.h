#pragma once

#include "import/MediaImportFolder.h"
#include "import/MediaImportMode.h"

#include "base/StoredJson.h"

#include <QString>
#include <QUrl>

#include <optional>

class UserDefaults;

// Where imported media files go, kept in the user defaults and read again before every import.
struct MediaImportPreferences {
    MediaImportMode mode = MediaImportMode::leaveInPlace;
    std::optional<MediaImportFolder> macFolder;      // used by copyToMac
    std::optional<MediaImportFolder> externalFolder; // used by copyToExternal

    bool operator==(const MediaImportPreferences&) const = default;

    static inline const QString defaultsKey = QStringLiteral("vellumtide.media-import.v1");

    // The stored preferences, or the default value when none are stored or they do not decode.
    static MediaImportPreferences load(const UserDefaults& defaults);
    // Throws JsonError when the value cannot be encoded; nothing is stored then.
    void save(UserDefaults& defaults) const;

    // "Vellumtide Projects" in the user's Videos folder; neither checked nor created.
    static QUrl defaultMacFolder();

    // The folder copies go to, for display; nothing when files are left in place.
    std::optional<QString> destinationPath() const;
    // One line for the file panel and the import flows.
    QString summary() const;

    // The folder copies are placed in, or nothing when files stay in place. Creates the default
    // folder when needed; throws MediaImportError or the file system's UserFacingError.
    std::optional<QUrl> destination() const;

    static MediaImportPreferences fromJson(const JsonReader& reader);
    Json toJson() const;
};
