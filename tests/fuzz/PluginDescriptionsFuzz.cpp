#include "FuzzTarget.h"

#include "platform/plugins/Lv2Catalog.h"
#include "platform/plugins/Lv2CatalogIndex.h"
#include "platform/plugins/Lv2World.h"
#include "pluginrecords/AudioPluginError.h"

#include <QDir>

// An installed plug-in bundle whose manifest is the input (its library an empty file): listed by
// the effect catalogue, then looked up by its codes, and its presets read as the worker reads them.
// lilv runs in this process, so an input that trips one of lilv's assertions ends the run.
VT_FUZZ_TARGET(plugin_descriptions)
{
    const QString searchPath = FuzzTarget::freshFolder(QStringLiteral("lv2"));
    const QDir bundle(QDir(searchPath).filePath(QStringLiteral("fuzz.lv2")));
    FuzzTarget::writeFile(bundle.filePath(QStringLiteral("manifest.ttl")), data);
    FuzzTarget::writeFile(bundle.filePath(QStringLiteral("fuzz.so")), {});
    static const bool indexFolder = [] {
        Lv2CatalogIndex::setFolderOverride(FuzzTarget::freshFolder(QStringLiteral("lv2-catalog")));
        return true;
    }();
    (void)indexFolder;

    const QList<Lv2Plugin> effects = Lv2Catalog::effects(searchPath);
    for (const Lv2Plugin& effect : effects)
        Lv2Catalog::effect(effect.codes, searchPath);

    const Lv2World world(searchPath);
    for (const Lv2Plugin& plugin : world.plugins()) {
        for (const Lv2Preset& preset : world.presets(plugin.uri)) {
            // A preset that sets nothing is refused, as the worker refuses it.
            try {
                world.presetValues(plugin.uri, preset.number);
            } catch (const AudioPluginError&) {
            }
        }
    }
}
