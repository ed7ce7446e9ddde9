#pragma once

#include "model/VideoDestination.h"

#include <QSet>

#include <optional>

// The destinations a clip, title, graphic or title track is limited to. Absent: every destination;
// a set: only those; an empty set: none.
namespace DestinationScope {

// Equal when both are absent or both hold the same destinations. An empty set is not absent.
bool equal(const std::optional<QSet<VideoDestination>>& a, const std::optional<QSet<VideoDestination>>& b);

} // namespace DestinationScope
