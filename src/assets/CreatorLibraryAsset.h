#pragma once

#include "assets/CreatorAssetKind.h"

#include "base/StoredJson.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// One overlay file of the library, referenced where the artist keeps it by path and bookmark.
struct CreatorLibraryAsset {
    QUuid id;
    QString name;         // the file name without its last extension, taken at import
    QString originalPath; // absolute, with symbolic links resolved
    QByteArray bookmark;  // FileBookmark bytes
    CreatorAssetKind kind = CreatorAssetKind::video;
    QDateTime addedAt;

    bool operator==(const CreatorLibraryAsset&) const = default;

    // An entry for a readable file, stored under its link-resolved path. Throws
    // CreatorAssetLibraryError for anything else.
    static CreatorLibraryAsset make(const QUrl& url, CreatorAssetKind kind);

    // A local regular file of at least one byte that this process may read.
    static bool isReadableFile(const QUrl& url);

    // The file now (through the bookmark, else the original path), or nothing when it is gone
    // or unreadable.
    std::optional<QUrl> resolve() const;

    // The link-resolved path that files on disk are compared against (exact text).
    QString identity() const;

    // Every key is required.
    static CreatorLibraryAsset fromJson(const JsonReader& reader);
    Json toJson() const;

    // The absolute, cleaned path with symbolic links resolved where the file exists.
    static QString resolvedPath(const QString& path);
};
