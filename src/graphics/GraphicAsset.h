#pragma once

#include "base/StoredJson.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// A file on this computer (the picture of an image layer, or an imported font), held by bookmark
// and path, or the application's own logo.
struct GraphicAsset {
    QByteArray bookmark;  // FileBookmark bytes made when the asset was created
    QString originalPath; // the file's path then
    QString name;         // the file's last path component then
    bool bundledLogo = false;

    bool operator==(const GraphicAsset&) const = default;

    // The logo's path inside the application's resources.
    static const QString& logoResourcePath();

    // An asset of a readable, non-empty regular local file; throws GraphicError otherwise.
    static GraphicAsset make(const QUrl& url);

    // The file now: the logo in the resources (the given folder, else the application's own), else
    // the bookmark's file, else the stored path; each only when it is a non-empty regular file.
    std::optional<QUrl> resolve(const std::optional<QString>& resourceRoot = std::nullopt) const;

    static GraphicAsset fromJson(const JsonReader& reader);
    Json toJson() const;
};
