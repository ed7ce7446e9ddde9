/*
 * Defines the posting destinations, pairs each with its text id in a constant table, and declares
 * the lookups from a destination to its label and canvas format.
 */
#pragma once

#include "graphics/GraphicFormat.h"

#include "base/EnumRaw.h"

#include <QString>

// The posting destinations a graphic can be exported for. The raw value is the id.
enum class GraphicDestination {
    instagramSquare,
    instagramPortrait,
    instagramStory,
    tikTokCover,
    shortsCover,
    youtubeThumbnail,
    facebookFeed,
    classic,
    albumArt,
};

template <>
struct EnumTable<GraphicDestination> {
    // The length is fixed, so a new enumerator needs both an entry and a higher count. The ids are
    // separate from the display labels: youtubeThumbnail is labelled "YouTube thumbnail", so
    // rewording a label leaves the id alone.
    static constexpr std::array<EnumEntry<GraphicDestination>, 9> entries{{
        {GraphicDestination::instagramSquare, "instagramSquare"},
        {GraphicDestination::instagramPortrait, "instagramPortrait"},
        {GraphicDestination::instagramStory, "instagramStory"},
        {GraphicDestination::tikTokCover, "tikTokCover"},
        {GraphicDestination::shortsCover, "shortsCover"},
        {GraphicDestination::youtubeThumbnail, "youtubeThumbnail"},
        {GraphicDestination::facebookFeed, "facebookFeed"},
        {GraphicDestination::classic, "classic"},
        {GraphicDestination::albumArt, "albumArt"},
    }};
};

QString label(GraphicDestination destination);
// The canvas size the destination needs.
GraphicFormat format(GraphicDestination destination);
