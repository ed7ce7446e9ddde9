#pragma once

#include "base/StoredJson.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

// A reference to one media file: bookmark data of a file the artist chose, or a relative path
// into the media folder of the application's resources. The file is never copied.
struct ContentAttachment {
    QUuid id = QUuid::createUuid();
    QString name{};                             // the file's name when the reference was made
    QByteArray bookmark{};                      // FileBookmark bytes; empty for resource media
    std::optional<QString> bundledPath{};       // relative path under the resource media folder; wins over the bookmark
    std::optional<QString> unavailableReason{}; // why the media is gone; such a reference never resolves
    std::optional<QString> mediaTitle{};        // a meaningful title given when the reference was made

    bool operator==(const ContentAttachment&) const = default;

    // Lower-case extensions without a dot.
    static const QSet<QString>& videoExtensions();
    static const QSet<QString>& imageExtensions();

    // A new reference to a usable media file; throws ContentError otherwise.
    static ContentAttachment make(const QUrl& url, const std::optional<QString>& title = std::nullopt);

    // A reference to resource media under the root (default: the resource media folder); nothing
    // unless the path names a usable image there.
    static std::optional<ContentAttachment> bundledAsset(const QString& relativePath,
                                                         const std::optional<QString>& root = std::nullopt);

    // The readable file behind the reference, or nothing when the media is unavailable. The
    // bundle root, when given, replaces the resource media folder for relative paths.
    std::optional<QUrl> resolvedURL(const std::optional<QString>& bundleRoot = std::nullopt) const;

    // Whether the URL names a non-empty regular local file of an accepted image or video type.
    static bool validFile(const QUrl& url);

    // The file a relative path names inside the root folder (default: the resource media folder),
    // refusing absolute paths, ":", ".." pieces, paths through symbolic links that leave the
    // root, and paths that do not exist.
    static std::optional<QUrl> bundledURL(const QString& relativePath, const std::optional<QString>& root = std::nullopt);

    // The folder "Marketing" of the application's resources; empty when there are none.
    static QString resourceMediaFolder();

    // The trimmed title when it says something: nothing for empty text, placeholder titles and
    // the names of video exports.
    static std::optional<QString> meaningfulTitle(const std::optional<QString>& title);

    // The first meaningful one of the media title, the project title, the file name without its
    // extension and the post title; else "Untitled media".
    QString displayTitle(const std::optional<QString>& projectTitle, const std::optional<QString>& postTitle) const;

    static ContentAttachment fromJson(const JsonReader& reader);
    Json toJson() const;
};
