#pragma once

#include "model/EmbeddedAudioChannel.h"
#include "model/REDRawSettings.h"
#include "model/VideoAudioEffects.h"
#include "model/VideoAudioRole.h"
#include "model/VideoMediaReference.h"

#include "base/StoredJson.h"
#include "base/UuidSource.h"

#include <QList>
#include <QUuid>

#include "model/VideoTimelineTrack.h"

#include <optional>

// A span of an audio source placed on an audio track: a song, a voiceover take or a video clip's
// detached sound.
struct VideoAudioClip {
    std::optional<QUuid> attributeGroupID;
    std::optional<bool> attributesLinked;
    QUuid id;
    VideoMediaReference source;
    double sourceDuration = 0; // seconds
    VideoAudioRole role = VideoAudioRole::music;
    double inPoint = 0;  // source seconds
    double outPoint = 0; // source seconds
    double position = 0; // timeline seconds
    double gain = 1;
    double fadeIn = 0.2;  // seconds
    double fadeOut = 0.3; // seconds
    QUuid trackID = VideoTimelineTrack::primaryAudioID;
    std::optional<REDRawSettings> raw;
    VideoAudioEffects audioEffects;
    std::optional<QUuid> companionVideoID;
    bool linkedAV = false;
    std::optional<QList<EmbeddedAudioChannel>> sourceChannels; // absent: every channel of every track
    double speed = 1; // 0.1 to 8

    VideoAudioClip() = default;
    // Plays the whole source from the position on the primary audio track, with a new id.
    VideoAudioClip(VideoMediaReference source, double duration, VideoAudioRole role, double position,
                   UuidSource& uuids = UuidSource::system());

    bool operator==(const VideoAudioClip&) const = default;

    // Length on the timeline: (outPoint − inPoint) / speed, a negative span counting as 0.
    double duration() const;

    // "speed" is checked first: outside 0.1 to 8 the read throws VideoEditorError. Nothing else is
    // range-checked.
    static VideoAudioClip fromJson(const JsonReader& reader);
    Json toJson() const;
};
