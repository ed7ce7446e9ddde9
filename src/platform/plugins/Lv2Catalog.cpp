/*
 * Answers from the cheapest source that still matches the folders on disk: the lists in memory,
 * then the index file, then a worker run. Both listing() and effect() stamp the search path first,
 * and that stamp decides whether a kept result counts. A full listing serves either function,
 * while a single answer serves only its own codes. One mutex guards both lists and is taken just
 * to look up or store, so two threads may read the same path at once; the later to finish replaces
 * the other's entry.
 */
#include "Lv2Catalog.h"

#include "platform/plugins/Lv2BundleStamp.h"
#include "platform/plugins/Lv2CatalogIndex.h"
#include "platform/plugins/Lv2DescriptionJob.h"
#include "platform/plugins/Lv2World.h"

#include "pluginrecords/AudioPluginError.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <mutex>

namespace Lv2Catalog {

namespace {

// Readings kept per process; the oldest go first.
constexpr size_t keptListings = 4;
// Single answers are counted across all search paths: the 65th pushes out the one stored longest
// ago. Being used does not move an entry forward.
constexpr size_t keptAnswers = 64;

struct Kept {
    QString searchPath;
    Lv2BundleStamp stamp;
    Lv2Listing listing;
};

// The result of one lookup by codes. An empty effect is an answer too: the codes were looked up
// and nothing matched.
struct Answer {
    QString searchPath;
    Lv2ComponentCodes codes;
    Lv2BundleStamp stamp;
    std::optional<Lv2Plugin> effect;
};

std::mutex mutex;
std::list<Kept> listings; // newest first
std::list<Answer> answers; // newest first

std::optional<Lv2Listing> currentListing(const QString& searchPath, const Lv2BundleStamp& stamp)
{
    // keep() leaves one entry per path, so the first match decides; a different stamp means it is
    // out of date.
    for (const Kept& kept : listings) {
        if (kept.searchPath == searchPath)
            return kept.stamp == stamp ? std::optional(kept.listing) : std::nullopt;
    }
    return std::nullopt;
}

template <typename T>
void keep(std::list<T>& list, T entry, size_t limit, auto sameKey)
{
    // An older entry under the same key goes first, so a new stamp replaces it rather than taking
    // a second place.
    list.remove_if(sameKey);
    list.push_front(std::move(entry));
    while (list.size() > limit)
        list.pop_back();
}

std::optional<Lv2Plugin> find(const QList<Lv2Plugin>& effects, const Lv2ComponentCodes& codes)
{
    const auto found =
        std::find_if(effects.cbegin(), effects.cend(), [&](const Lv2Plugin& plugin) { return plugin.codes == codes; });
    return found == effects.cend() ? std::nullopt : std::optional(*found);
}

Lv2UnreadableBundle unreadableBundle(const QString& bundlePath)
{
    // The stamp is of this bundle's folder alone, so changes to other bundles do not bring it back
    // into a reading.
    return {bundlePath, Lv2BundleStamp::readFolder(bundlePath).digest(), Lv2UnreadableBundle::messageFor(bundlePath)};
}

// A reading in the worker that leaves out the bundles remembered as unreadable while their files
// stay the same. A bundle on which the worker ends is remembered, on disk too, and the reading is
// tried again without it; every try leaves out one bundle more, so the tries end.
Lv2Listing readOutside(const QString& searchPath, const std::optional<Lv2ComponentCodes>& codes)
{
    Lv2Listing listing;
    for (const Lv2UnreadableBundle& bundle : Lv2CatalogIndex::unreadable(searchPath)) {
        // A bundle whose files changed is dropped from the list here and gets another try.
        if (Lv2BundleStamp::readFolder(bundle.bundlePath).digest() == bundle.stamp)
            listing.unreadable.append(bundle);
    }
    for (;;) {
        Lv2DescriptionJob::Request request{searchPath, {}, codes};
        for (const Lv2UnreadableBundle& bundle : listing.unreadable)
            request.skippedBundles.append(bundle.bundlePath);
        Lv2DescriptionJob::Outcome outcome = Lv2DescriptionJob::read(request);
        if (outcome.effects) {
            listing.effects = std::move(*outcome.effects);
            // The worker finished but refused these; they join the bundles left out from the
            // start, and no further try is needed.
            for (const QString& bundlePath : outcome.refusedBundles)
                listing.unreadable.append(unreadableBundle(bundlePath));
            return listing;
        }
        // With no bundle to blame, or one that was already skipped, there is nothing more to leave
        // out. Trying again with the same request could loop forever, so the failure is final.
        if (outcome.bundlePath.isEmpty() || request.skippedBundles.contains(outcome.bundlePath)) {
            listing.failure = outcome.failure;
            return listing;
        }
        listing.unreadable.append(unreadableBundle(outcome.bundlePath));
        // Kept before the next try, so a later run knows this bundle even if this process ends
        // first.
        Lv2CatalogIndex::keepUnreadable(searchPath, listing.unreadable);
    }
}

} // namespace

Lv2Listing listing(const QString& searchPath)
{
    // Stamped before reading: a bundle that changes during the reading is read again next time.
    const Lv2BundleStamp stamp = Lv2BundleStamp::read(searchPath);
    {
        const std::lock_guard lock(mutex);
        if (std::optional<Lv2Listing> current = currentListing(searchPath, stamp))
            return *current;
    }
    // What an earlier run kept under the same stamp, else a reading kept for later runs.
    std::optional<Lv2Listing> read = Lv2CatalogIndex::read(searchPath, stamp);
    if (!read) {
        read = readOutside(searchPath, std::nullopt);
        if (read->failure)
            return *read;
        // The result is ignored: a failed write costs only a later run the reading.
        Lv2CatalogIndex::write(searchPath, stamp, *read);
    }
    const std::lock_guard lock(mutex);
    keep(listings, Kept{searchPath, stamp, *read}, keptListings,
         [&](const Kept& kept) { return kept.searchPath == searchPath; });
    return *read;
}

Lv2Listing listing()
{
    return listing(Lv2World::searchPath());
}

QList<Lv2Plugin> effects(const QString& searchPath)
{
    return listing(searchPath).effects;
}

QList<Lv2Plugin> effects()
{
    return effects(Lv2World::searchPath());
}

std::optional<Lv2Plugin> effect(const Lv2ComponentCodes& codes, const QString& searchPath)
{
    const Lv2BundleStamp stamp = Lv2BundleStamp::read(searchPath);
    {
        const std::lock_guard lock(mutex);
        // A full listing settles the question either way: codes missing from it get an empty
        // result without a worker run.
        if (std::optional<Lv2Listing> current = currentListing(searchPath, stamp))
            return find(current->effects, codes);
        for (const Answer& answer : answers) {
            if (answer.searchPath == searchPath && answer.codes == codes && answer.stamp == stamp)
                return answer.effect;
        }
    }
    // A listing an earlier run kept under the same stamp answers too, and becomes the current one.
    if (std::optional<Lv2Listing> kept = Lv2CatalogIndex::read(searchPath, stamp)) {
        // Copied out before the listing is moved into the list below.
        std::optional<Lv2Plugin> found = find(kept->effects, codes);
        const std::lock_guard lock(mutex);
        keep(listings, Kept{searchPath, stamp, std::move(*kept)}, keptListings,
             [&](const Kept& entry) { return entry.searchPath == searchPath; });
        return found;
    }
    const Lv2Listing read = readOutside(searchPath, codes);
    if (read.failure)
        throw AudioPluginError(*read.failure);
    std::optional<Lv2Plugin> found = find(read.effects, codes);
    const std::lock_guard lock(mutex);
    keep(answers, Answer{searchPath, codes, stamp, found}, keptAnswers,
         [&](const Answer& answer) { return answer.searchPath == searchPath && answer.codes == codes; });
    return found;
}

std::optional<Lv2Plugin> effect(const Lv2ComponentCodes& codes)
{
    return effect(codes, Lv2World::searchPath());
}

QStringList unreadableBundles(const QString& searchPath)
{
    QList<Lv2UnreadableBundle> known;
    {
        // Held only for the copy; the index file and the folders are read after it is released.
        const std::lock_guard lock(mutex);
        const auto kept = std::find_if(listings.cbegin(), listings.cend(),
                                       [&](const Kept& entry) { return entry.searchPath == searchPath; });
        if (kept != listings.cend())
            known = kept->listing.unreadable;
    }
    known += Lv2CatalogIndex::unreadable(searchPath);
    QStringList paths;
    for (const Lv2UnreadableBundle& bundle : known) {
        // Only accepted paths are in the list, so an outdated entry from memory does not hide a
        // matching one from disk.
        if (!paths.contains(bundle.bundlePath) && Lv2BundleStamp::readFolder(bundle.bundlePath).digest() == bundle.stamp)
            paths.append(bundle.bundlePath);
    }
    return paths;
}

QStringList unreadableBundles()
{
    return unreadableBundles(Lv2World::searchPath());
}

} // namespace Lv2Catalog
