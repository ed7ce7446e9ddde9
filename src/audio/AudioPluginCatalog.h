#pragma once

#include "pluginrecords/AudioPluginDescriptor.h"
#include "pluginrecords/AudioPluginSlot.h"

#include <QList>
#include <QStringList>

// The installed effect plug-ins, through Lv2Catalog: every call looks at the installed bundles, and
// reads their descriptions again only when they changed, so a plug-in installed or removed while
// the application runs is seen by the next call; the first call of a run takes the listing an
// earlier run kept for the same bundles. No plug-in code is ever loaded, and the descriptions are
// read in the worker program, so a malformed one costs only its own bundle.
namespace AudioPluginCatalog {

// Every installed effect, sorted by name in natural order (digit runs by value); equal names keep
// the order in which they were found. Never fails; empty when nothing is installed.
QList<AudioPluginDescriptor> discover();

// A sentence for each installed bundle whose descriptions could not be read (they are left out
// of discover until they change), and for a listing that could not be read at all.
QStringList unreadable();

// The installed bundle folders whose descriptions could not be read, while they stay unchanged.
// The plug-in jobs leave them out. Reads no description.
QStringList unreadableBundles();

// The installed effect with the slot's three codes (compared exactly). Reads only that plug-in's
// description when nothing current is at hand. Throws AudioPluginError: the invalid-settings
// message for an invalid slot, the reading's sentence when no description could be read (the
// worker is missing, say), else the missing-plug-in message when nothing matches.
AudioPluginDescriptor resolve(const AudioPluginSlot& slot);

} // namespace AudioPluginCatalog
