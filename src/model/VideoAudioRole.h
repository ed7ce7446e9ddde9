#pragma once

#include "base/EnumRaw.h"

// What kind of sound an audio clip holds.
enum class VideoAudioRole { music, voiceover, source };

template <>
struct EnumTable<VideoAudioRole> {
    static constexpr std::array<EnumEntry<VideoAudioRole>, 3> entries{{
        {VideoAudioRole::music, "Music"},
        {VideoAudioRole::voiceover, "Voiceover"},
        {VideoAudioRole::source, "Clip audio"},
    }};
};
