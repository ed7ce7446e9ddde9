#pragma once

#include "base/StoredJson.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

// A folder the artist chose for copies: its path when chosen and a bookmark that finds it again.
struct MediaImportFolder {
    QString path;
    QByteArray bookmark; // FileBookmark bytes

    MediaImportFolder() = default;
    MediaImportFolder(QString path, QByteArray bookmark) : path(std::move(path)), bookmark(std::move(bookmark)) {}
    // The folder at a chosen location. Throws MediaImportError when it is no local folder, and
    // UserFacingError when it cannot be examined.
    explicit MediaImportFolder(const QUrl& url);

    bool operator==(const MediaImportFolder&) const = default;

    // The folder's location now: where the bookmark leads, else the stored path. Throws
    // MediaImportError when neither is an existing folder.
    QUrl resolve() const;

    static MediaImportFolder fromJson(const JsonReader& reader);
    Json toJson() const;
};
