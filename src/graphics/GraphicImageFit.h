#pragma once

#include "base/EnumRaw.h"

// How an image fills its layer's box: whole image inside, or the box covered and the image cropped.
enum class GraphicImageFit { fit, fill };

template <>
struct EnumTable<GraphicImageFit> {
    static constexpr std::array<EnumEntry<GraphicImageFit>, 2> entries{{
        {GraphicImageFit::fit, "fit"},
        {GraphicImageFit::fill, "fill"},
    }};
};
