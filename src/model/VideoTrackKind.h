/*
 * Tells video tracks from audio tracks and gives each kind its lower-case raw text.
 */
#pragma once

#include "base/EnumRaw.h"

enum class VideoTrackKind { video, audio };

template <>
struct EnumTable<VideoTrackKind> {
    static constexpr std::array<EnumEntry<VideoTrackKind>, 2> entries{{
        {VideoTrackKind::video, "video"},
        {VideoTrackKind::audio, "audio"},
    }};
};
