/*
 * Builds, relocates and stores library entries that point at a file instead of holding its
 * contents. make() resolves links, checks the file and records both a path and a bookmark.
 * resolve() later tries the bookmark and then the path, putting both through the same readability
 * check that make() uses. identity() builds on resolve(), so it looks at the disk on each call and
 * its answer can change when the file moves.
 */
#include "CreatorLibraryAsset.h"

#include "assets/CreatorAssetLibraryError.h"

#include "base/Clock.h"
#include "base/FileBookmark.h"
#include "base/PathText.h"
#include "base/UuidSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

QString CreatorLibraryAsset::resolvedPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty when nothing exists at the path, so the cleaned absolute form
    // stands in for a file that is gone.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

CreatorLibraryAsset CreatorLibraryAsset::make(const QUrl& url, CreatorAssetKind kind)
{
    const auto refuse = [] { throw CreatorAssetLibraryError(QStringLiteral("Choose a readable, nonempty local file.")); };
    if (!url.isLocalFile())
        refuse();
    const QString path = resolvedPath(url.toLocalFile());
    if (!isReadableFile(QUrl::fromLocalFile(path)))
        refuse();
    const QByteArray bookmark = FileBookmark::data(path);
    if (bookmark.isEmpty()) // gone since the check
        refuse();
    return CreatorLibraryAsset{UuidSource::system().make(), PathText::stem(path), path, bookmark, kind,
                               Clock::system().now()};
}

bool CreatorLibraryAsset::isReadableFile(const QUrl& url)
{
    if (!url.isLocalFile())
        return false;
    const QByteArray path = QFile::encodeName(url.toLocalFile());
    struct stat info {};
    // stat() follows symbolic links, so a link to a regular file passes while a folder or pipe
    // fails below.
    if (path.isEmpty() || ::stat(path.constData(), &info) != 0)
        return false;
    return S_ISREG(info.st_mode) && info.st_size > 0 && ::access(path.constData(), R_OK) == 0;
}

std::optional<QUrl> CreatorLibraryAsset::resolve() const
{
    if (const auto path = FileBookmark::resolveData(bookmark)) {
        const QUrl url = QUrl::fromLocalFile(*path);
        if (isReadableFile(url))
            return url;
    }
    const QUrl original = QUrl::fromLocalFile(originalPath);
    if (isReadableFile(original))
        return original;
    return std::nullopt;
}

QString CreatorLibraryAsset::identity() const
{
    const auto url = resolve();
    // A moved file is identified by where its bookmark leads now, and one that can't be found by
    // its recorded path.
    return resolvedPath(url ? url->toLocalFile() : originalPath);
}

CreatorLibraryAsset CreatorLibraryAsset::fromJson(const JsonReader& reader)
{
    // The values follow the declaration order of the struct's members, because the aggregate is
    // filled by position.
    return CreatorLibraryAsset{reader.read<QUuid>("id"),
                               reader.read<QString>("name"),
                               reader.read<QString>("originalPath"),
                               reader.read<QByteArray>("bookmark"),
                               reader.read<CreatorAssetKind>("kind"),
                               reader.read<QDateTime>("addedAt")};
}

Json CreatorLibraryAsset::toJson() const
{
    JsonWriter writer;
    writer.put("id", id)
        .put("name", name)
        .put("originalPath", originalPath)
        .put("bookmark", bookmark)
        .put("kind", kind)
        .put("addedAt", addedAt);
    return writer.take();
}
