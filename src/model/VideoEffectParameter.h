#pragma once

#include "base/EnumRaw.h"

// One of the three numbers of an effect slot.
enum class VideoEffectParameter { amount, secondary, tertiary };

template <>
struct EnumTable<VideoEffectParameter> {
    static constexpr std::array<EnumEntry<VideoEffectParameter>, 3> entries{{
        {VideoEffectParameter::amount, "amount"},
        {VideoEffectParameter::secondary, "secondary"},
        {VideoEffectParameter::tertiary, "tertiary"},
    }};
};
