/*
 * Wraps stat and the directory calls of POSIX for clip handling, turning their errno results into
 * plain values or a UserFacingError that names the file or folder.
 */
#include "REDFileSystem.h"

#include "base/PathText.h"
#include "base/UserFacingError.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace REDFileSystem {

Attributes attributes(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        // ENOTDIR means that a parent in the path is not a folder, so like ENOENT it counts as
        // "nothing there" and gives the default attributes.
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        throw UserFacingError(QStringLiteral("\u201c%1\u201d could not be read. Check that the file can be opened.")
                                  .arg(PathText::lastComponent(path)));
    }
    Attributes attributes;
    attributes.exists = true;
    attributes.isRegularFile = S_ISREG(info.st_mode);
    attributes.size = attributes.isRegularFile ? qint64(info.st_size) : 0;
    attributes.modified = double(info.st_mtim.tv_sec) + double(info.st_mtim.tv_nsec) / 1e9;
    return attributes;
}

QStringList entries(const QString& folder)
{
    // The unique_ptr closes the directory on the throwing path below as well.
    const std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(QFile::encodeName(folder).constData()), &::closedir);
    if (!directory)
        throw UserFacingError(QStringLiteral("The folder \u201c%1\u201d could not be read.").arg(PathText::lastComponent(folder)));
    QStringList names;
    errno = 0;
    while (const dirent* entry = ::readdir(directory.get())) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names.append(name);
        // readdir returns null both at the end and on failure, and only errno tells them apart. It
        // is cleared again because the calls in the loop body may have changed it.
        errno = 0;
    }
    if (errno != 0)
        throw UserFacingError(QStringLiteral("The folder \u201c%1\u201d could not be read.").arg(PathText::lastComponent(folder)));
    return names;
}

} // namespace REDFileSystem
