#pragma once

#include "assets/CreatorLibraryAsset.h"

#include <QList>
#include <QString>

// What one import scan found and skipped.
struct CreatorAssetScanResult {
    QList<CreatorLibraryAsset> assets; // new entries, in the order found
    int duplicates = 0;                // already in the library or found earlier in the scan
    int templateItems = 0;             // template files, template folders and their previews
    int unsupported = 0;               // neither a video overlay nor an image, or not a local file
    int unreadable = 0;                // files and folders that could not be read
    bool reachedLimit = false;

    bool operator==(const CreatorAssetScanResult&) const = default;

    // The status sentences for the panel, joined by spaces.
    QString summary() const;
};
