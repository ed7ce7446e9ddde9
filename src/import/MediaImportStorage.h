#pragma once

#include "import/MediaImportPreferences.h"
#include "import/MediaImportReceipt.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stop_token>

// Where imported media lives: left in place, or copied into a managed copy folder of its own.
namespace MediaImportStorage {

// The marker file inside every managed copy folder.
inline const QString markerFileName = QStringLiteral(".vellumtide-managed-copy.json");

// The marker's content: each copied file's name and its size in bytes; nothing else, not even
// the marker's own name.
using CopyMarker = QMap<QString, qint64>;

// Receives progress labels on the copying thread.
using ProgressCallback = std::function<void(const QString& label)>;

// Stages the chosen file under the preferences (the stored ones when none are given): leaves it
// in place, or copies it with the rest of its file set into a verified managed copy folder in the
// destination. The copy runs on a worker thread, which also calls `progress`. A stop request ends
// the copy at its next check, removes the staging folder and throws CancellationError; once the
// marker is due, the copy is completed instead. Throws MediaImportError, or the file system's
// UserFacingError.
QCoro::Task<MediaImportReceipt> stage(QUrl source, std::optional<MediaImportPreferences> preferences = std::nullopt,
                                      ProgressCallback progress = {}, std::stop_token stop = {});
// stage(), giving only the location to reference.
QCoro::Task<QUrl> prepare(QUrl source, std::optional<MediaImportPreferences> preferences = std::nullopt,
                          ProgressCallback progress = {}, std::stop_token stop = {});

// The files that make up the chosen media, in copy order: the file itself (link-resolved), or a
// RED clip's segments from _001 on, then its RMD and RTN sidecars. Throws MediaImportError for a
// location that is not a local file, a missing or empty file or an incomplete RED clip, and the
// file system's UserFacingError when a file or folder cannot be read. Writes nothing.
QList<QUrl> sourceFiles(const QUrl& chosen);

// Throws MediaImportError unless the file (not followed through a link) is a regular file of at
// least one byte.
void validateFile(const QUrl& file);

// True only when the folder is an intact managed copy: its marker lists at least one file, the
// folder's other entries (hidden ones included) are exactly the listed names, and each is a
// regular file, not a symbolic link, of the listed size. Any failure to read counts as false.
bool isManagedCopy(const QUrl& folder);

// The free bytes of the volume holding a folder, or nothing when unknown.
using FreeSpaceReader = std::function<std::optional<qint64>(const QString& folder)>;
// Replaces how staging reads free space; an empty reader restores the volume's own figure.
void setFreeSpaceReader(FreeSpaceReader reader);

} // namespace MediaImportStorage
