/*
 * Derives an identifier and a new slot from a catalogue entry.
 */
#include "AudioPluginDescriptor.h"

QString AudioPluginDescriptor::id() const
{
    return QStringLiteral("%1:%2:%3").arg(componentType).arg(componentSubType).arg(componentManufacturer);
}

AudioPluginSlot AudioPluginDescriptor::makeSlot(UuidSource& uuids) const
{
    AudioPluginSlot slot;
    // Replaces the random id from the slot's initialiser, so the given source decides it.
    slot.id = uuids.make();
    slot.name = name;
    slot.componentType = componentType;
    slot.componentSubType = componentSubType;
    slot.componentManufacturer = componentManufacturer;
    return slot;
}
