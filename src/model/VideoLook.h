#pragma once

#include "base/EnumRaw.h"

#include <QString>

// The project look presets; the raw value is also the display title.
enum class VideoLook { original, warm, cool, faded, mono, golden, teal, rose, punch, silver };

template <>
struct EnumTable<VideoLook> {
    static constexpr std::array<EnumEntry<VideoLook>, 10> entries{{
        {VideoLook::original, "Original"},
        {VideoLook::warm, "Warm Film"},
        {VideoLook::cool, "Cool Contrast"},
        {VideoLook::faded, "Faded"},
        {VideoLook::mono, "Black & White"},
        {VideoLook::golden, "Golden Hour"},
        {VideoLook::teal, "Teal & Amber"},
        {VideoLook::rose, "Soft Rose"},
        {VideoLook::punch, "Clean Pop"},
        {VideoLook::silver, "Silver Screen"},
    }};
};

// The one-line description shown under the preset in the gallery.
QString detail(VideoLook look);
