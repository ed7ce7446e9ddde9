#pragma once

#include "base/StoredJson.h"

// One selected source channel of a media file's audio.
struct EmbeddedAudioChannel {
    int track = 0;   // zero-based audio track of the file (EmbeddedAudioTrack::index)
    int channel = 0; // zero-based channel within that track

    bool operator==(const EmbeddedAudioChannel&) const = default;

    static EmbeddedAudioChannel fromJson(const JsonReader& reader);
    Json toJson() const;
};
