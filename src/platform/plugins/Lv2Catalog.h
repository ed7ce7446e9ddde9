#pragma once

#include "platform/plugins/Lv2ComponentCodes.h"
#include "platform/plugins/Lv2Listing.h"
#include "platform/plugins/Lv2Plugin.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The installed stereo effects (Lv2Plugin::isEffect) of a search path, read again only when its
// bundles changed (Lv2BundleStamp): a bundle installed, removed or edited while the program runs
// is seen by the next call, and an unchanged one is not read twice. A full listing is also kept on
// disk (Lv2CatalogIndex), so the first listing of a run takes what an earlier run read under the
// same stamp. Safe to call from any thread; no lock is held while descriptions are read.
//
// Descriptions are read in the worker program (Lv2DescriptionJob), never in this process. A
// bundle on which a reading ends the worker is listed as unreadable, left out of the next try and
// of later readings while its own stamp stays the same; the other bundles are listed as usual.
namespace Lv2Catalog {

// Every effect, in lilv's order, and the unreadable bundles. Reads every installed description
// when the bundles changed and no listing of this stamp is kept on disk. A reading that fails as a
// whole (the worker is missing, say) is kept nowhere and is tried again by the next call.
Lv2Listing listing(const QString& searchPath);
Lv2Listing listing(); // in Lv2World::searchPath()
QList<Lv2Plugin> effects(const QString& searchPath);
QList<Lv2Plugin> effects(); // in Lv2World::searchPath()

// The first effect, in lilv's order, whose URI gives these codes. With no current full reading,
// in this process or kept on disk, only the manifests and the plug-in with these codes are read
// and verified (its ports then carry
// no unit symbols); that answer, found or not, is kept while the bundles stay unchanged. Throws
// AudioPluginError with the reading's sentence when the descriptions could not be read at all.
std::optional<Lv2Plugin> effect(const Lv2ComponentCodes& codes, const QString& searchPath);
std::optional<Lv2Plugin> effect(const Lv2ComponentCodes& codes); // in Lv2World::searchPath()

// The bundle folders known to be unreadable while their files stay the same: those of the latest
// listing of the path in this process and those kept on disk. Reads no description.
QStringList unreadableBundles(const QString& searchPath);
QStringList unreadableBundles(); // in Lv2World::searchPath()

} // namespace Lv2Catalog
