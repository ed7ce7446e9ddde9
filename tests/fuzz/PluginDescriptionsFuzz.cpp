#include "FuzzTarget.h"

#include "base/UserFacingError.h"
#include "platform/plugins/Lv2DescriptionJob.h"
#include "platform/plugins/Lv2PluginJson.h"
#include "platform/plugins/Lv2World.h"

#include <QDir>

// An installed plug-in bundle whose manifest is the input (its library an empty file), read as the
// worker's "describe" operation reads it, in this process: every effect, then each effect alone by
// its codes from the manifests. The answers are read back as the catalogue reads them, and the
// presets as the worker's jobs read them. An input that trips one of lilv's assertions, or makes
// an answer fail, ends the run.
VT_FUZZ_TARGET(plugin_descriptions)
{
    const QString searchPath = FuzzTarget::freshFolder(QStringLiteral("lv2"));
    const QDir bundle(QDir(searchPath).filePath(QStringLiteral("fuzz.lv2")));
    FuzzTarget::writeFile(bundle.filePath(QStringLiteral("manifest.ttl")), data);
    FuzzTarget::writeFile(bundle.filePath(QStringLiteral("fuzz.so")), {});
    const QString progress =
        QDir(FuzzTarget::freshFolder(QStringLiteral("describe"))).filePath(Lv2DescriptionJob::progressFileName);

    const auto describe = [&](const std::optional<Lv2ComponentCodes>& codes) {
        const Json answer = StoredJson::parse(Lv2DescriptionJob::answer({searchPath, {}, codes}, progress));
        const JsonPath root;
        const JsonReader reader(answer, root);
        reader.read<QStringList>("refusedBundles");
        return reader.read<QList<Lv2Plugin>>("effects");
    };
    for (const Lv2Plugin& effect : describe(std::nullopt))
        describe(effect.codes);

    const Lv2World world(searchPath);
    for (const Lv2Plugin& plugin : world.plugins()) {
        for (const Lv2Preset& preset : world.presets(plugin.uri)) {
            try {
                world.presetValues(plugin.uri, preset.number);
            } catch (const UserFacingError&) {
                // "Invalid factory preset.": the job fails with it.
            }
        }
    }
}
