#pragma once

#include <QMap>
#include <QString>
#include <QUrl>

// Where imported media lives: left in place, or copied into a managed copy folder of its own.
namespace MediaImportStorage {

// The marker file inside every managed copy folder.
inline const QString markerFileName = QStringLiteral(".vellumtide-managed-copy.json");

// The marker's content: each copied file's name and its size in bytes; nothing else, not even
// the marker's own name.
using CopyMarker = QMap<QString, qint64>;

// True only when the folder is an intact managed copy: its marker lists at least one file, the
// folder's other entries (hidden ones included) are exactly the listed names, and each is a
// regular file, not a symbolic link, of the listed size. Any failure to read counts as false.
bool isManagedCopy(const QUrl& folder);

} // namespace MediaImportStorage
