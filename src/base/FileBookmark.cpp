/*
 * Remembers a file by absolute path plus device and inode number, so that it can be found again
 * after a rename within its folder. create() takes the identity from the file system, encode() and
 * decode() carry it through JSON, and resolve() compares it with what is on disk now.
 */
#include "FileBookmark.h"

#include "StoredJson.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

constexpr int bookmarkVersion = 1;

struct Identity {
    quint64 device;
    quint64 inode;
};

std::optional<Identity> identityOf(const QString& path)
{
    struct stat info {};
    // stat() follows symbolic links, so a link has the identity of its target and a dangling link
    // has none.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return Identity{quint64(info.st_dev), quint64(info.st_ino)};
}

} // namespace

std::optional<FileBookmark> FileBookmark::create(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const auto identity = identityOf(absolute);
    if (!identity)
        return std::nullopt;
    return FileBookmark{absolute, identity->device, identity->inode};
}

std::optional<FileBookmark> FileBookmark::decode(const QByteArray& data)
{
    if (data.isEmpty())
        return std::nullopt;
    try {
        const Json json = StoredJson::parse(data);
        const JsonPath root;
        const JsonReader reader(json, root);
        if (reader.read<int>("version") != bookmarkVersion)
            return std::nullopt;
        FileBookmark bookmark{reader.read<QString>("path"), reader.read<quint64>("device"), reader.read<quint64>("inode")};
        // A relative path would depend on the working directory of the process, so it is refused.
        if (!QDir::isAbsolutePath(bookmark.path))
            return std::nullopt;
        return bookmark;
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

QByteArray FileBookmark::encode() const
{
    JsonWriter writer;
    writer.put("version", bookmarkVersion).put("path", path).put("device", device).put("inode", inode);
    return StoredJson::serialize(writer.take(), -1);
}

std::optional<QString> FileBookmark::resolve() const
{
    const auto matches = [this](const QString& candidate) {
        const auto identity = identityOf(candidate);
        return identity && identity->device == device && identity->inode == inode;
    };
    // The path alone is not enough: a different file now standing there has another identity and
    // does not match.
    if (matches(path))
        return path;
    // Only the saved folder is searched, not its subfolders: /a/x.mov renamed to /a/y.mov is
    // found, but moved to /b/x.mov it is not.
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    if (!folder.exists())
        return std::nullopt;
    const auto entries = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        const QString candidate = folder.filePath(name);
        if (matches(candidate))
            return candidate;
    }
    return std::nullopt;
}

QByteArray FileBookmark::data(const QString& path)
{
    const auto bookmark = create(path);
    // Empty bytes mean the file could not be identified; decode() turns them back into no
    // bookmark.
    return bookmark ? bookmark->encode() : QByteArray();
}

std::optional<QString> FileBookmark::resolveData(const QByteArray& data)
{
    const auto bookmark = decode(data);
    return bookmark ? bookmark->resolve() : std::nullopt;
}
