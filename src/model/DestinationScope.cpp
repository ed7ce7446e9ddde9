/*
 * Compares two optional scopes; past the first test both hold a set, so dereferencing them is
 * valid.
 */
#include "DestinationScope.h"

namespace DestinationScope {

bool equal(const std::optional<QSet<VideoDestination>>& a, const std::optional<QSet<VideoDestination>>& b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

} // namespace DestinationScope
