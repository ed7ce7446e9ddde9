#pragma once

#include "assets/CreatorLibraryAsset.h"

#include <QList>
#include <QUrl>

// The overlay library's file "CreatorAssets/library.json": compact JSON, every key required.
class CreatorAssetCatalog {
public:
    static constexpr int maximumAssets = 2000;
    static constexpr qint64 maximumBytes = 16 * 1024 * 1024;
    static constexpr int version = 1;

    // The whole file.
    struct Document {
        int version = CreatorAssetCatalog::version;
        QList<CreatorLibraryAsset> assets;

        bool operator==(const Document&) const = default;
        static Document fromJson(const JsonReader& reader);
        Json toJson() const;
    };

    explicit CreatorAssetCatalog(QUrl url = defaultURL());

    // "CreatorAssets/library.json" in the application's folder of the user's data.
    static QUrl defaultURL();

    // The entries in file order; an empty list when there is no file yet. A file that is empty,
    // too large, undecodable or of another version throws a UserFacingError.
    QList<CreatorLibraryAsset> load() const;
    // Replaces the file with the given entries; more than maximumAssets writes nothing and throws.
    void save(const QList<CreatorLibraryAsset>& assets) const;

    QUrl url;
};
