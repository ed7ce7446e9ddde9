#pragma once

#include "model/VideoAudioEffects.h"
#include "model/VideoBlendMode.h"
#include "model/VideoTrackKind.h"
#include "model/VideoVisualEffects.h"

#include "base/StoredJson.h"

#include <QString>
#include <QUuid>

// A video or audio track of the timeline. Clips and audio clips name it by id.
struct VideoTimelineTrack {
    // 00000000-0000-0000-0000-000000000001, "Video 1".
    static constexpr QUuid primaryVideoID{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    // 00000000-0000-0000-0000-000000000002, "Audio 1".
    static constexpr QUuid primaryAudioID{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};

    static const VideoTimelineTrack& primaryVideo();
    static const VideoTimelineTrack& primaryAudio();

    QUuid id;
    QString name;
    VideoTrackKind kind = VideoTrackKind::video;
    double gain = 1; // linear
    double pan = 0;  // -1 left ... 1 right
    bool muted = false;
    bool solo = false;
    bool hidden = false;
    VideoVisualEffects videoEffects = defaultVideoEffects();
    double opacity = 1;
    VideoBlendMode blendMode = VideoBlendMode::normal;
    VideoAudioEffects audioEffects;

    // Enabled, neutral colour fields, no slots: the effects of new tracks and clips.
    static VideoVisualEffects defaultVideoEffects();

    VideoTimelineTrack() = default;
    VideoTimelineTrack(const QUuid& id, const QString& name, VideoTrackKind kind) : id(id), name(name), kind(kind) {}

    bool operator==(const VideoTimelineTrack&) const = default;

    // "id", "name" and "kind" are required; every other key has the new-track default.
    static VideoTimelineTrack fromJson(const JsonReader& reader);
    Json toJson() const;
};
