/*
 * Lists two quality levels and pairs each with its capitalised raw text.
 */
#pragma once

#include "base/EnumRaw.h"

enum class VideoQuality { standard, high };

template <>
struct EnumTable<VideoQuality> {
    static constexpr std::array<EnumEntry<VideoQuality>, 2> entries{{
        {VideoQuality::standard, "Standard"},
        {VideoQuality::high, "High"},
    }};
};
