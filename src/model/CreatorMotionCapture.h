#pragma once

#include "base/EnumRaw.h"

// How the Animation panel captures movement. The raw value is the label.
enum class CreatorMotionCapture { live, frames };

template <>
struct EnumTable<CreatorMotionCapture> {
    static constexpr std::array<EnumEntry<CreatorMotionCapture>, 2> entries{{
        {CreatorMotionCapture::live, "Live recording"},
        {CreatorMotionCapture::frames, "Frame by frame"},
    }};
};
