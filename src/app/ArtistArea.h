#pragma once

#include "base/EnumRaw.h"

#include <QString>

// The four areas of the signed-in workspace, in sidebar order. The raw value is the title.
enum class ArtistArea { posts, create, music, albums };

template <>
struct EnumTable<ArtistArea> {
    static constexpr std::array<EnumEntry<ArtistArea>, 4> entries{{
        {ArtistArea::posts, "Posts"},
        {ArtistArea::create, "Create"},
        {ArtistArea::music, "My music"},
        {ArtistArea::albums, "My albums"},
    }};
};

QString title(ArtistArea area);
// The name of the area's symbol.
QString symbol(ArtistArea area);
