#include "AudioPluginCatalog.h"

#include "pluginrecords/AudioPluginError.h"
#include "platform/plugins/Lv2World.h"
#include "platform/plugins/NaturalOrder.h"

#include <algorithm>

namespace AudioPluginCatalog {

QList<AudioPluginDescriptor> discover()
{
    QList<AudioPluginDescriptor> descriptors;
    const Lv2World world;
    for (const Lv2Plugin& plugin : world.effects()) {
        descriptors.append({plugin.name, plugin.manufacturer, plugin.version(), AudioPluginSlot::effectComponentType,
                            plugin.codes.subType, plugin.codes.manufacturer});
    }
    const NaturalOrder order;
    std::stable_sort(descriptors.begin(), descriptors.end(),
                     [&](const AudioPluginDescriptor& a, const AudioPluginDescriptor& b) { return order(a.name, b.name); });
    return descriptors;
}

AudioPluginDescriptor resolve(const AudioPluginSlot& slot)
{
    slot.validated();
    for (const AudioPluginDescriptor& descriptor : discover()) {
        if (descriptor.componentType == slot.componentType && descriptor.componentSubType == slot.componentSubType &&
            descriptor.componentManufacturer == slot.componentManufacturer)
            return descriptor;
    }
    throw AudioPluginError::missing(slot.name);
}

} // namespace AudioPluginCatalog
