#include "FuzzTarget.h"

#include "base/StoredJson.h"
#include "base/UserFacingError.h"
#include "platform/plugins/Lv2BundleStamp.h"
#include "platform/plugins/Lv2CatalogIndex.h"
#include "platform/plugins/Lv2World.h"
#include "pluginrecords/AudioPluginExchange.h"
#include "pluginrecords/AudioPluginInspection.h"
#include "worker/AudioPluginWorker.h"

#include <QDir>

#include <exception>

namespace {

enum class Reader : char { request, result, catalogueIndex };

} // namespace

// The files of the plug-in layer that cross a process or a run. The first byte chooses the reader:
//   0: the worker's request file, run by the worker as its main runs it (no plug-in installed);
//   1: the worker's result file, read by the application as an inspection;
//   2: the catalogue's kept listing, where "$PATH" and "$STAMP" stand for the search path and
//      the stamp of its bundles, which a kept file must name to count.
VT_FUZZ_TARGET(plugin_exchange)
{
    if (data.isEmpty())
        return;
    const Reader reader = Reader(data.front() % 3);
    QByteArray bytes = data.mid(1);
    const QDir folder(FuzzTarget::freshFolder(QStringLiteral("exchange")));

    switch (reader) {
    case Reader::request: {
        static const bool empty = [] {
            Lv2World::setSearchPathOverride(FuzzTarget::freshFolder(QStringLiteral("exchange-lv2")));
            return true;
        }();
        (void)empty;
        const QString request = folder.filePath(AudioPluginExchange::requestFileName);
        FuzzTarget::writeFile(request, bytes);
        try {
            AudioPluginWorker::run({request, folder.filePath(AudioPluginExchange::resultFileName)});
        } catch (const std::exception& error) {
            AudioPluginWorker::failureText(error);
        }
        return;
    }
    case Reader::result:
        try {
            StoredJson::decode<AudioPluginInspection>(bytes);
        } catch (const UserFacingError&) {
        }
        return;
    case Reader::catalogueIndex: {
        const QString searchPath = folder.filePath(QStringLiteral("lv2"));
        QDir().mkpath(searchPath);
        Lv2CatalogIndex::setFolderOverride(folder.filePath(QStringLiteral("index")));
        const Lv2BundleStamp stamp = Lv2BundleStamp::read(searchPath);
        bytes.replace("$PATH", searchPath.toUtf8());
        bytes.replace("$STAMP", stamp.digest().toUtf8());
        FuzzTarget::writeFile(Lv2CatalogIndex::filePath(searchPath), bytes);
        Lv2CatalogIndex::read(searchPath, stamp);
        Lv2CatalogIndex::setFolderOverride(std::nullopt);
        return;
    }
    }
}
