#pragma once

#include "base/EnumRaw.h"

// Frame shapes; the raw value is also the id.
enum class VideoAspect { portrait, landscape, square, feed, classic };

template <>
struct EnumTable<VideoAspect> {
    static constexpr std::array<EnumEntry<VideoAspect>, 5> entries{{
        {VideoAspect::portrait, "9:16"},
        {VideoAspect::landscape, "16:9"},
        {VideoAspect::square, "1:1"},
        {VideoAspect::feed, "4:5"},
        {VideoAspect::classic, "4:3"},
    }};
};

// Width divided by height.
double ratio(VideoAspect aspect);
