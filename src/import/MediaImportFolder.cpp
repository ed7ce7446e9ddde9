/*
 * Checks a chosen folder once, when it is picked, and finds it again later. The constructor stores
 * both path and bookmark, and resolve() prefers the bookmark and tests the result anew, since the
 * folder may have gone in the meantime.
 */
#include "MediaImportFolder.h"

#include "import/FileSystemFailure.h"
#include "import/MediaImportError.h"

#include "base/FileBookmark.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

QString withoutTrailingSlashes(QString path)
{
    // The length test keeps the root folder "/" intact, while "/media/card//" becomes
    // "/media/card".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

MediaImportFolder::MediaImportFolder(const QUrl& url)
{
    const QString chosen = url.isLocalFile() ? withoutTrailingSlashes(url.toLocalFile()) : QString();
    if (chosen.isEmpty())
        throw MediaImportError(QStringLiteral("Choose an existing folder for imported media."));
    // stat follows symbolic links, so a link to a folder is accepted as a folder.
    struct stat info {};
    if (::stat(QFile::encodeName(chosen).constData(), &info) != 0)
        throwFileSystemFailure(chosen, "read", errno);
    if (!S_ISDIR(info.st_mode))
        throw MediaImportError(QStringLiteral("Choose an existing folder for imported media."));
    const std::optional<FileBookmark> made = FileBookmark::create(chosen);
    // A missing bookmark comes without an error number, so ENOENT supplies the reason.
    if (!made)
        throwFileSystemFailure(chosen, "read", ENOENT);
    path = chosen;
    bookmark = made->encode();
}

QUrl MediaImportFolder::resolve() const
{
    // The stored path is used only when the bookmark gives no location.
    const QString found = FileBookmark::resolveData(bookmark).value_or(path);
    if (found.isEmpty() || !QFileInfo(found).isDir())
        throw MediaImportError(
            QStringLiteral("The import folder is unavailable. Connect its drive or choose another folder in Import settings."));
    return QUrl::fromLocalFile(found);
}

MediaImportFolder MediaImportFolder::fromJson(const JsonReader& reader)
{
    // These keys must match those in toJson, or stored folders could not be read back.
    return {reader.read<QString>("path"), reader.read<QByteArray>("bookmark")};
}

Json MediaImportFolder::toJson() const
{
    JsonWriter writer;
    writer.put("path", path).put("bookmark", bookmark);
    return writer.take();
}
