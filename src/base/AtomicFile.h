#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Whole-file writes that never leave a half-written file: the folder is created, the bytes
// go to a temporary file beside the target, and the temporary file is renamed into place.
namespace AtomicFile {
// Throws UserFacingError naming the file when it cannot be written.
void write(const QString& path, const QByteArray& bytes);

// A write killed between naming its temporary file and renaming it leaves "<name>.XXXXXX" beside
// the target. Removes the regular files in `folder` named exactly one of `fileNames`, a dot and six
// letters or digits, last modified more than a minute ago; a younger one may belong to a write in
// progress in another process. Nothing else is touched; a removal that fails is left alone.
void removeLeftovers(const QString& folder, const QStringList& fileNames);
}
