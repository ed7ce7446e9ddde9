#pragma once

#include "base/EnumRaw.h"

#include <QString>

// Names one of the four wheels of a colour grade.
enum class VideoTonalRange { master, shadows, midtones, highlights };

template <>
struct EnumTable<VideoTonalRange> {
    static constexpr std::array<EnumEntry<VideoTonalRange>, 4> entries{{
        {VideoTonalRange::master, "master"},
        {VideoTonalRange::shadows, "shadows"},
        {VideoTonalRange::midtones, "midtones"},
        {VideoTonalRange::highlights, "highlights"},
    }};
};

QString title(VideoTonalRange range);
