#pragma once

#include "base/EnumRaw.h"

// A text treatment; the raw value is also the id.
enum class VideoTextTreatment { outline, neon, offset };

template <>
struct EnumTable<VideoTextTreatment> {
    static constexpr std::array<EnumEntry<VideoTextTreatment>, 3> entries{{
        {VideoTextTreatment::outline, "Outline"},
        {VideoTextTreatment::neon, "Neon"},
        {VideoTextTreatment::offset, "Offset"},
    }};
};
