#pragma once

#include "base/EnumRaw.h"

#include <QString>

// How a track's layer is laid over the layers below it.
enum class VideoBlendMode { normal, screen, multiply, softLight };

template <>
struct EnumTable<VideoBlendMode> {
    static constexpr std::array<EnumEntry<VideoBlendMode>, 4> entries{{
        {VideoBlendMode::normal, "normal"},
        {VideoBlendMode::screen, "screen"},
        {VideoBlendMode::multiply, "multiply"},
        {VideoBlendMode::softLight, "softLight"},
    }};
};

QString title(VideoBlendMode mode);
