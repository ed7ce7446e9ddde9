#include "AtomicFile.h"

#include "UserFacingError.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace AtomicFile {

void write(const QString& path, const QByteArray& bytes)
{
    const QFileInfo info(path);
    const auto fail = [&] {
        throw UserFacingError(QStringLiteral("“%1” could not be saved. Check that the disk has space and the folder can be written to.")
                                  .arg(info.fileName()));
    };
    if (!QDir().mkpath(info.absolutePath()))
        fail();
    QSaveFile file(path);
    // Unbuffered, so a write the disk cuts short shows in the count; a buffered flush can drop
    // the rest silently and the short file would then replace the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail();
    if (file.write(bytes) != bytes.size())
        fail();
    if (!file.commit())
        fail();
}

} // namespace AtomicFile
