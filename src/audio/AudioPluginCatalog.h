#pragma once

#include "pluginrecords/AudioPluginDescriptor.h"
#include "pluginrecords/AudioPluginSlot.h"

#include <QList>

// The installed effect plug-ins. Nothing is cached: every call reads the installed descriptions
// again, and no plug-in code is ever loaded.
namespace AudioPluginCatalog {

// Every installed effect, sorted by name in natural order (digit runs by value); equal names keep
// the order in which they were found. Never fails; empty when nothing is installed.
QList<AudioPluginDescriptor> discover();

// The installed effect with the slot's three codes (compared exactly), first in discover() order.
// Throws AudioPluginError: the invalid-settings message for an invalid slot, else the
// missing-plug-in message when nothing matches.
AudioPluginDescriptor resolve(const AudioPluginSlot& slot);

} // namespace AudioPluginCatalog
