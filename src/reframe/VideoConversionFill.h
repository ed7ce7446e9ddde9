#pragma once

#include "base/EnumRaw.h"

// How the picture of a converted video fills its new frame. The raw value is also the id and the
// text shown for it; it is never stored.
enum class VideoConversionFill { crop, blur, black, image };

template <>
struct EnumTable<VideoConversionFill> {
    static constexpr std::array<EnumEntry<VideoConversionFill>, 4> entries{{
        {VideoConversionFill::crop, "Crop to fill"},
        {VideoConversionFill::blur, "Fit \u00B7 blurred video sides"},
        {VideoConversionFill::black, "Fit \u00B7 black sides"},
        {VideoConversionFill::image, "Fit \u00B7 background image"},
    }};
};
