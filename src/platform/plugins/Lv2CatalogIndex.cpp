/*
 * Stores one JSON document per search path, holding the path itself, a stamp digest, the effects
 * and the unreadable bundles. Reading goes through keptDocument() and writing through keep(),
 * which turn parse and write errors into an empty result or false, so a damaged file costs a new
 * reading and no more. The listing and the unreadable bundles share the document but not the
 * condition: read() wants a matching stamp, unreadable() does not.
 */
#include "Lv2CatalogIndex.h"

#include "platform/plugins/Lv2PluginJson.h"

#include "base/AppPaths.h"
#include "base/AtomicFile.h"
#include "base/Hashing.h"
#include "base/StoredJson.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

// Lets the JSON reader and writer handle lists of unreadable bundles.
template <>
struct JsonCoding<Lv2UnreadableBundle> {
    static Lv2UnreadableBundle read(const Json& value, const JsonPath& path)
    {
        const JsonReader reader(value, path);
        return {reader.read<QString>("bundlePath"), reader.read<QString>("stamp"), reader.read<QString>("message")};
    }
    static Json write(const Lv2UnreadableBundle& bundle)
    {
        return JsonWriter()
            .put("bundlePath", bundle.bundlePath)
            .put("stamp", bundle.stamp)
            .put("message", bundle.message)
            .take();
    }
};

namespace Lv2CatalogIndex {

namespace {

// Raised whenever a reading would give something else (a new field, another rule of Lv2World).
constexpr const char* keyVersion = "lv2-catalog 2";

// Guards the override, which can be set while other threads ask for the folder.
std::mutex overrideMutex;
std::optional<QString> overrideFolder;

} // namespace

QString filePath(const QString& searchPath)
{
    // The version is part of the hashed key, so raising it gives each path a new file name, and
    // files under the old names are no longer read.
    const QString key = QLatin1String(keyVersion) + QLatin1Char('\n') + searchPath;
    return QDir(folder()).filePath(Hashing::sha256Hex(key) + QStringLiteral(".json"));
}

namespace {

std::optional<Json> keptDocument(const QString& searchPath)
{
    QFile file(filePath(searchPath));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        Json document = StoredJson::parse(file.readAll());
        const JsonPath root;
        // The file name is only a hash, so the path inside must match as well.
        if (JsonReader(document, root).read<QString>("searchPath") != searchPath)
            return std::nullopt;
        return document;
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

bool keep(const QString& searchPath, const Json& document)
{
    try {
        const QString path = filePath(searchPath);
        // A cache read on every launch: compact.
        StoredJson::writeFile(path, document, -1);
        AtomicFile::removeLeftovers(folder(), {QFileInfo(path).fileName()});
        return true;
    } catch (const UserFacingError&) {
        return false;
    }
}

} // namespace

std::optional<Lv2Listing> read(const QString& searchPath, const Lv2BundleStamp& stamp)
{
    const std::optional<Json> document = keptDocument(searchPath);
    if (!document)
        return std::nullopt;
    try {
        const JsonPath root;
        const JsonReader reader(*document, root);
        if (reader.read<QString>("stamp") != stamp.digest())
            return std::nullopt;
        Lv2Listing listing;
        listing.effects = reader.read<QList<Lv2Plugin>>("effects");
        // A document without this key counts as having no unreadable bundles.
        listing.unreadable = reader.read<QList<Lv2UnreadableBundle>>("unreadable", {});
        for (const Lv2Plugin& plugin : listing.effects) {
            // One entry that is no effect discards the whole listing, and the caller then reads
            // the descriptions anew.
            if (!plugin.isEffect())
                return std::nullopt;
        }
        return listing;
    } catch (const JsonError&) {
        return std::nullopt;
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

bool write(const QString& searchPath, const Lv2BundleStamp& stamp, const Lv2Listing& listing)
{
    return keep(searchPath, JsonWriter()
                                .put("searchPath", searchPath)
                                .put("stamp", stamp.digest())
                                .put("effects", listing.effects)
                                .put("unreadable", listing.unreadable)
                                .take());
}

QList<Lv2UnreadableBundle> unreadable(const QString& searchPath)
{
    // The listing's stamp is not looked at: one new bundle changes it, yet what is known of the
    // others still holds.
    const std::optional<Json> document = keptDocument(searchPath);
    if (!document)
        return {};
    try {
        const JsonPath root;
        return JsonReader(*document, root).read<QList<Lv2UnreadableBundle>>("unreadable", {});
    } catch (const JsonError&) {
        return {};
    }
}

bool keepUnreadable(const QString& searchPath, const QList<Lv2UnreadableBundle>& bundles)
{
    // The listing kept beside them stays; with none, an empty one under no stamp counts for none.
    Json document = keptDocument(searchPath).value_or(
        JsonWriter().put("searchPath", searchPath).put("stamp", QString()).put("effects", QList<Lv2Plugin>()).take());
    // Only this key is replaced; the stamp and effects are written back as they were found.
    document["unreadable"] = StoredJson::toJson(bundles);
    return keep(searchPath, document);
}

void setFolderOverride(const std::optional<QString>& folder)
{
    const std::lock_guard lock(overrideMutex);
    overrideFolder = folder;
}

QString folder()
{
    {
        // The lock ends with this block, before the cache folder is looked up.
        const std::lock_guard lock(overrideMutex);
        if (overrideFolder)
            return *overrideFolder;
    }
    return QDir(AppPaths::cache()).filePath(QStringLiteral("lv2-catalog"));
}

} // namespace Lv2CatalogIndex
