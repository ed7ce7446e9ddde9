#pragma once

#include "base/EnumRaw.h"

#include <QString>

// The key colour of a green / blue screen slot.
enum class VideoChromaKeyColor { green, blue };

template <>
struct EnumTable<VideoChromaKeyColor> {
    static constexpr std::array<EnumEntry<VideoChromaKeyColor>, 2> entries{{
        {VideoChromaKeyColor::green, "green"},
        {VideoChromaKeyColor::blue, "blue"},
    }};
};

QString title(VideoChromaKeyColor color);
