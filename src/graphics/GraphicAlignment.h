#pragma once

#include "base/EnumRaw.h"

// Horizontal alignment of a text layer's words in its box.
enum class GraphicAlignment { left, center, right };

template <>
struct EnumTable<GraphicAlignment> {
    static constexpr std::array<EnumEntry<GraphicAlignment>, 3> entries{{
        {GraphicAlignment::left, "left"},
        {GraphicAlignment::center, "center"},
        {GraphicAlignment::right, "right"},
    }};
};
