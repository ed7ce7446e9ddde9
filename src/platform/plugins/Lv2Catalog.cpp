#include "Lv2Catalog.h"

#include "platform/plugins/Lv2BundleStamp.h"
#include "platform/plugins/Lv2CatalogIndex.h"
#include "platform/plugins/Lv2World.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <mutex>

namespace Lv2Catalog {

namespace {

// Readings kept per process; the oldest go first.
constexpr size_t keptListings = 4;
constexpr size_t keptAnswers = 64;

struct Listing {
    QString searchPath;
    Lv2BundleStamp stamp;
    QList<Lv2Plugin> effects;
};

struct Answer {
    QString searchPath;
    Lv2ComponentCodes codes;
    Lv2BundleStamp stamp;
    std::optional<Lv2Plugin> effect;
};

std::mutex mutex;
std::list<Listing> listings; // newest first
std::list<Answer> answers;   // newest first

std::optional<QList<Lv2Plugin>> currentListing(const QString& searchPath, const Lv2BundleStamp& stamp)
{
    for (const Listing& listing : listings) {
        if (listing.searchPath == searchPath)
            return listing.stamp == stamp ? std::optional(listing.effects) : std::nullopt;
    }
    return std::nullopt;
}

template <typename T>
void keep(std::list<T>& list, T entry, size_t limit, auto sameKey)
{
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

} // namespace

QList<Lv2Plugin> effects(const QString& searchPath)
{
    // Stamped before reading: a bundle that changes during the reading is read again next time.
    const Lv2BundleStamp stamp = Lv2BundleStamp::read(searchPath);
    {
        const std::lock_guard lock(mutex);
        if (std::optional<QList<Lv2Plugin>> current = currentListing(searchPath, stamp))
            return *current;
    }
    // What an earlier run kept under the same stamp, else a reading kept for later runs.
    std::optional<QList<Lv2Plugin>> kept = Lv2CatalogIndex::read(searchPath, stamp);
    if (!kept) {
        kept = Lv2World(searchPath).effects();
        Lv2CatalogIndex::write(searchPath, stamp, *kept);
    }
    const std::lock_guard lock(mutex);
    keep(listings, Listing{searchPath, stamp, *kept}, keptListings,
         [&](const Listing& listing) { return listing.searchPath == searchPath; });
    return *kept;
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
        if (std::optional<QList<Lv2Plugin>> current = currentListing(searchPath, stamp))
            return find(*current, codes);
        for (const Answer& answer : answers) {
            if (answer.searchPath == searchPath && answer.codes == codes && answer.stamp == stamp)
                return answer.effect;
        }
    }
    std::optional<Lv2Plugin> read = Lv2World(searchPath, Lv2World::Reading::manifestsOnly).plugin(codes);
    if (read && !read->isEffect())
        read.reset();
    const std::lock_guard lock(mutex);
    keep(answers, Answer{searchPath, codes, stamp, read}, keptAnswers,
         [&](const Answer& answer) { return answer.searchPath == searchPath && answer.codes == codes; });
    return read;
}

std::optional<Lv2Plugin> effect(const Lv2ComponentCodes& codes)
{
    return effect(codes, Lv2World::searchPath());
}

} // namespace Lv2Catalog
