#pragma once

#include <QByteArray>
#include <QString>

// Whole-file writes that never leave a half-written file: the folder is created, the bytes
// go to a temporary file beside the target, and the temporary file is renamed into place.
namespace AtomicFile {
// Throws UserFacingError naming the file when it cannot be written.
void write(const QString& path, const QByteArray& bytes);
}
