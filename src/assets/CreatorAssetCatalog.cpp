/*
 * Reads and writes the overlay library's list of assets as one versioned JSON file. Loading checks
 * the file's kind and size, then decodes it, then checks the content as a whole, so the caller
 * gets either the complete list or an exception, never part of it. Saving checks only the number
 * of entries before it writes.
 */
#include "CreatorAssetCatalog.h"

#include "assets/CreatorAssetLibraryError.h"

#include "base/AppPaths.h"

#include <QFile>
#include <QSet>

#include <cerrno>

#include <sys/stat.h>

namespace {

[[noreturn]] void unreadable()
{
    throw CreatorAssetLibraryError(QStringLiteral("The overlay catalog could not be read. Your original files are unchanged."));
}

[[noreturn]] void incompatible()
{
    throw CreatorAssetLibraryError(QStringLiteral("This overlay catalog needs a compatible app version. Your files are unchanged."));
}

bool isAcceptable(const CreatorAssetCatalog::Document& document)
{
    // Only the exact version is accepted, older and newer ones alike being refused. A list of 2000
    // assets passes and one of 2001 does not.
    if (document.version != CreatorAssetCatalog::version || document.assets.size() > CreatorAssetCatalog::maximumAssets)
        return false;
    QSet<QUuid> ids;
    // One relative path or repeated id refuses the whole document, so code that uses the loaded
    // list can rely on absolute paths and unique ids.
    for (const CreatorLibraryAsset& asset : document.assets) {
        if (!asset.originalPath.startsWith(QLatin1Char('/')))
            return false;
        if (ids.contains(asset.id))
            return false;
        ids.insert(asset.id);
    }
    return true;
}

} // namespace

CreatorAssetCatalog::Document CreatorAssetCatalog::Document::fromJson(const JsonReader& reader)
{
    return Document{reader.read<int>("version"), reader.read<QList<CreatorLibraryAsset>>("assets")};
}

Json CreatorAssetCatalog::Document::toJson() const
{
    JsonWriter writer;
    writer.put("version", version).put("assets", assets);
    return writer.take();
}

CreatorAssetCatalog::CreatorAssetCatalog(QUrl url) : url(std::move(url)) {}

QUrl CreatorAssetCatalog::defaultURL()
{
    return QUrl::fromLocalFile(AppPaths::applicationSupport()
                               + QStringLiteral("/com.vellumtide.manager/CreatorAssets/library.json"));
}

QList<CreatorLibraryAsset> CreatorAssetCatalog::load() const
{
    const QString path = url.toLocalFile();
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    // Only a missing file or folder counts as an empty library. Other failures, such as denied
    // access, throw, so that an unreadable catalog is not taken for an empty one and then
    // overwritten.
    if (::stat(encoded.constData(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) // no file there yet
            return {};
        unreadable();
    }
    if (!S_ISREG(info.st_mode) || info.st_size == 0 || info.st_size > maximumBytes)
        unreadable();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        unreadable();
    // Asking for one byte over the limit reveals a file that grew after stat: 16777216 bytes pass,
    // 16777217 do not.
    const QByteArray bytes = file.read(maximumBytes + 1);
    if (bytes.isEmpty() || bytes.size() > maximumBytes) // changed since it was measured
        unreadable();
    const auto document = StoredJson::decode<Document>(bytes);
    if (!isAcceptable(document))
        incompatible();
    return document.assets;
}

// Ids must already be unique and paths absolute, since load refuses a document that breaks either
// rule.
void CreatorAssetCatalog::save(const QList<CreatorLibraryAsset>& assets) const
{
    if (assets.size() > maximumAssets)
        throw CreatorAssetLibraryError(
            QStringLiteral("The library can hold up to %1 assets. Remove unused references to add more.").arg(maximumAssets));
    StoredJson::writeFile(url.toLocalFile(), StoredJson::toJson(Document{version, assets}), -1);
}
