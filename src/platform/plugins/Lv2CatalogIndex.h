#pragma once

#include "platform/plugins/Lv2BundleStamp.h"
#include "platform/plugins/Lv2Listing.h"

#include <QList>
#include <QString>

#include <optional>

// The effects of a search path kept on disk between runs, beside the stamp of the bundles they
// were read under and the bundles that could not be read. One file per search path in the folder, named by the SHA-256 hex of a versioned
// key, written under a temporary name and renamed. A kept listing counts only for the very same
// stamp; a file that is missing, damaged or of another version counts as none.
namespace Lv2CatalogIndex {

// The listing kept for the path under this stamp, if any (never with a failure).
std::optional<Lv2Listing> read(const QString& searchPath, const Lv2BundleStamp& stamp);
// Keeps the listing read under the stamp, replacing what was kept for the path. Returns false
// when the file could not be written; the listing then simply is not kept.
bool write(const QString& searchPath, const Lv2BundleStamp& stamp, const Lv2Listing& listing);

// The unreadable bundles kept for the path, whatever stamp its listing has; the caller compares
// each bundle's own stamp.
QList<Lv2UnreadableBundle> unreadable(const QString& searchPath);
// Replaces the unreadable bundles kept for the path and leaves its listing as it was.
bool keepUnreadable(const QString& searchPath, const QList<Lv2UnreadableBundle>& bundles);

// The file of a path's listing.
QString filePath(const QString& searchPath);
// The folder of the files: "lv2-catalog" in the user's cache folder unless overridden; none
// restores the default. Tests set it.
void setFolderOverride(const std::optional<QString>& folder);
QString folder();

} // namespace Lv2CatalogIndex
