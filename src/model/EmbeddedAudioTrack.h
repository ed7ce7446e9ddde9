#pragma once

#include "base/StoredJson.h"

// One audio track found in a media file.
struct EmbeddedAudioTrack {
    int index = 0;    // zero-based among the file's audio tracks
    int channels = 0; // channel count of the track's first audio format

    bool operator==(const EmbeddedAudioTrack&) const = default;

    static EmbeddedAudioTrack fromJson(const JsonReader& reader);
    Json toJson() const;
};
