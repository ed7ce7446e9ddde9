#pragma once

#include "assets/CreatorAssetScanResult.h"
#include "assets/CreatorLibraryAsset.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <stop_token>

// Turns chosen files and folders into new library entries, skipping templates, duplicates and
// anything that is not a readable overlay file, within fixed limits.
namespace CreatorAssetScanner {

struct Limits {
    int assets = 500;   // most new entries of one scan
    int visited = 5000; // most selected URLs and walked items examined
    int depth = 10;     // folder levels entered below a selected folder

    bool operator==(const Limits&) const = default;
};

// Extensions of editing templates, lower case.
const QSet<QString>& templateExtensions();

// Everything but a stop request is counted; a stop throws CancellationError and nothing is kept.
CreatorAssetScanResult scan(const QList<QUrl>& urls, const QList<CreatorLibraryAsset>& existing, Limits limits = {},
                            std::stop_token stop = {});

// True when one of the folder's first 256 visible direct children has a template extension.
bool containsTemplate(const QUrl& folder);

} // namespace CreatorAssetScanner
