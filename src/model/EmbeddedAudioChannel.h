#pragma once

#include "base/StoredJson.h"

#include <QHashFunctions>

#include <compare>

// One selected source channel of a media file's audio.
struct EmbeddedAudioChannel {
    int track = 0;   // zero-based audio track of the file (EmbeddedAudioTrack::index)
    int channel = 0; // zero-based channel within that track

    bool operator==(const EmbeddedAudioChannel&) const = default;
    // By track, then channel.
    auto operator<=>(const EmbeddedAudioChannel&) const = default;

    static EmbeddedAudioChannel fromJson(const JsonReader& reader);
    Json toJson() const;
};

inline size_t qHash(const EmbeddedAudioChannel& channel, size_t seed = 0) noexcept
{
    return qHashMulti(seed, channel.track, channel.channel);
}
