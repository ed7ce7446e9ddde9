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
    if (!file.open(QIODevice::WriteOnly))
        fail();
    if (file.write(bytes) != bytes.size())
        fail();
    if (!file.commit())
        fail();
}

} // namespace AtomicFile
