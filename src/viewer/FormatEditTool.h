#pragma once

#include "base/EnumRaw.h"

// What dragging on the on-canvas framing view edits: position, zoom and rotation; the crop
// insets; or the four distortion corners.
enum class FormatEditTool { transform, crop, distort };

template <>
struct EnumTable<FormatEditTool> {
    static constexpr std::array<EnumEntry<FormatEditTool>, 3> entries{{
        {FormatEditTool::transform, "Transform"},
        {FormatEditTool::crop, "Crop"},
        {FormatEditTool::distort, "Distort"},
    }};
};
