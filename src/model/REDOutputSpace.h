#pragma once

#include "base/EnumRaw.h"

// Output colour space of developed RED footage; only rec709 is decoded natively.
enum class REDOutputSpace { rec709, srgb, wideGamutLog };

template <>
struct EnumTable<REDOutputSpace> {
    static constexpr std::array<EnumEntry<REDOutputSpace>, 3> entries{{
        {REDOutputSpace::rec709, "rec709"},
        {REDOutputSpace::srgb, "srgb"},
        {REDOutputSpace::wideGamutLog, "wideGamutLog"},
    }};
};
