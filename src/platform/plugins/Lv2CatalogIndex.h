#pragma once

#include "platform/plugins/Lv2BundleStamp.h"
#include "platform/plugins/Lv2Plugin.h"

#include <QList>
#include <QString>

#include <optional>

// The effects of a search path kept on disk between runs, beside the stamp of the bundles they
// were read under. One file per search path in the folder, named by the SHA-256 hex of a versioned
// key, written under a temporary name and renamed. A kept listing counts only for the very same
// stamp; a file that is missing, damaged or of another version counts as none.
namespace Lv2CatalogIndex {

// The effects kept for the path under this stamp, if any.
std::optional<QList<Lv2Plugin>> read(const QString& searchPath, const Lv2BundleStamp& stamp);
// Keeps the effects read under the stamp, replacing what was kept for the path. Returns false
// when the file could not be written; the listing then simply is not kept.
bool write(const QString& searchPath, const Lv2BundleStamp& stamp, const QList<Lv2Plugin>& effects);

// The file of a path's listing.
QString filePath(const QString& searchPath);
// The folder of the files: "lv2-catalog" in the user's cache folder unless overridden; none
// restores the default. Tests set it.
void setFolderOverride(const std::optional<QString>& folder);
QString folder();

} // namespace Lv2CatalogIndex
