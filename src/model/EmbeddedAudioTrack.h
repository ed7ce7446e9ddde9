#pragma once

#include "model/EmbeddedAudioChannel.h"

#include "base/StoredJson.h"

#include <QList>
#include <QString>

// One audio track found in a media file.
struct EmbeddedAudioTrack {
    int index = 0;    // zero-based among the file's audio tracks
    int channels = 0; // channel count of the track's first audio format

    bool operator==(const EmbeddedAudioTrack&) const = default;

    // "Track 1 · 2 channels", "Track 3 · 1 channel".
    QString label() const;
    // (index, 0) … (index, channels − 1); empty without channels.
    QList<EmbeddedAudioChannel> components() const;

    static EmbeddedAudioTrack fromJson(const JsonReader& reader);
    Json toJson() const;
};
