/*
 * Turns what Lv2Catalog reports into the descriptors and sentences the rest of the application
 * uses. discover lists the effects, resolve finds the one a slot refers to, and both build their
 * result through the same descriptor helper. The two unreadable functions report bundles that gave
 * no description. Nothing is cached here, so each call asks Lv2Catalog again.
 */
#include "AudioPluginCatalog.h"

#include "pluginrecords/AudioPluginError.h"
#include "platform/plugins/Lv2Catalog.h"
#include "platform/plugins/NaturalOrder.h"

#include <algorithm>

namespace AudioPluginCatalog {

namespace {

AudioPluginDescriptor descriptor(const Lv2Plugin& plugin)
{
    return {plugin.name, plugin.manufacturer, plugin.version(), AudioPluginSlot::effectComponentType,
            plugin.codes.subType, plugin.codes.manufacturer};
}

} // namespace

QList<AudioPluginDescriptor> discover()
{
    QList<AudioPluginDescriptor> descriptors;
    for (const Lv2Plugin& plugin : Lv2Catalog::effects())
        descriptors.append(descriptor(plugin));
    const NaturalOrder order;
    // Sorting must be stable to keep equal names in found order; by digit value, "Delay 2" comes
    // before "Delay 10".
    std::stable_sort(descriptors.begin(), descriptors.end(),
                     [&](const AudioPluginDescriptor& a, const AudioPluginDescriptor& b) { return order(a.name, b.name); });
    return descriptors;
}

QStringList unreadable()
{
    const Lv2Listing listing = Lv2Catalog::listing();
    QStringList sentences;
    for (const Lv2UnreadableBundle& bundle : listing.unreadable)
        sentences.append(bundle.message);
    if (listing.failure)
        sentences.append(*listing.failure);
    return sentences;
}

QStringList unreadableBundles()
{
    return Lv2Catalog::unreadableBundles();
}

AudioPluginDescriptor resolve(const AudioPluginSlot& slot)
{
    slot.validated();
    // A slot of another component type skips the lookup and ends in the same missing-plug-in
    // error.
    if (slot.componentType == AudioPluginSlot::effectComponentType) {
        if (const std::optional<Lv2Plugin> plugin =
                Lv2Catalog::effect(Lv2ComponentCodes{slot.componentSubType, slot.componentManufacturer}))
            return descriptor(*plugin);
    }
    throw AudioPluginError::missing(slot.name);
}

} // namespace AudioPluginCatalog
