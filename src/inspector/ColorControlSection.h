#pragma once

#include "base/EnumRaw.h"

// The three views of the colour-wheels editor's tonal controls: the tint wheels, or the board of
// saturation or exposure levels.
enum class ColorControlSection { color, saturation, exposure };

template <>
struct EnumTable<ColorControlSection> {
    static constexpr std::array<EnumEntry<ColorControlSection>, 3> entries{{
        {ColorControlSection::color, "Color"},
        {ColorControlSection::saturation, "Saturation"},
        {ColorControlSection::exposure, "Exposure"},
    }};
};
