#pragma once

#include "base/EnumRaw.h"

// What a graphic draws: an image file, or a filled shape.
enum class VideoGraphicKind { image, rectangle, ellipse };

template <>
struct EnumTable<VideoGraphicKind> {
    static constexpr std::array<EnumEntry<VideoGraphicKind>, 3> entries{{
        {VideoGraphicKind::image, "image"},
        {VideoGraphicKind::rectangle, "rectangle"},
        {VideoGraphicKind::ellipse, "ellipse"},
    }};
};
