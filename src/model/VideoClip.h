#pragma once

#include "model/REDRawSettings.h"
#include "model/VideoAudioEffects.h"
#include "model/VideoDestination.h"
#include "model/VideoFraming.h"
#include "model/VideoMediaReference.h"
#include "model/VideoTimelineTrack.h"
#include "model/VideoVisualEffects.h"

#include "base/StoredJson.h"
#include "base/UuidSource.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

struct VideoOutputProfile;

// A video clip on the timeline: a used range of one media file, placed on a track, with a framing
// per output.
struct VideoClip {
    std::optional<QSet<VideoDestination>> destinationScope; // absent: every output
    std::optional<QUuid> attributeGroupID;
    std::optional<bool> attributesLinked;
    QUuid id;
    VideoMediaReference source;
    double sourceDuration = 0; // seconds
    double inPoint = 0;        // source seconds
    double outPoint = 0;       // source seconds
    QMap<QString, VideoFraming> frames; // output id, settings key or aspect id to framing
    REDRawSettings raw;
    double position = 0; // timeline seconds
    QUuid trackID = VideoTimelineTrack::primaryVideoID;
    bool sourceAudioEnabled = true;
    std::optional<bool> hasSourceAudio; // absent: undetermined
    std::optional<QUuid> companionAudioID;
    bool linkedAV = false;
    double opacity = 1;
    double scale = 1;   // after the framing, about the output's centre
    double offsetX = 0; // output widths, rightward
    double offsetY = 0; // output heights, downward
    double rotation = 0; // degrees, positive clockwise as seen
    VideoVisualEffects videoEffects = VideoTimelineTrack::defaultVideoEffects();
    VideoAudioEffects audioEffects;
    // Never stored: set by the reader when "position" is missing, cleared once the project reader
    // has placed the clip.
    bool legacyPosition = false;
    double speed = 1;                     // 0.1 ... 8
    std::optional<double> freezeDuration; // seconds; a freeze frame of the in point

    VideoClip() = default;
    // The whole file at the start of the primary video track.
    VideoClip(const VideoMediaReference& source, double duration, UuidSource& uuids = UuidSource::system());

    bool operator==(const VideoClip&) const = default;

    // Length on the timeline in seconds.
    double duration() const;
    // The source time shown at a timeline time; not limited to the out point.
    double sourceTime(double timelineTime) const;
    // The framing that applies to an output.
    VideoFraming framing(const VideoOutputProfile& profile) const;

    // Throws VideoEditorError "Invalid freeze duration" or the speed message for values out of range.
    static VideoClip fromJson(const JsonReader& reader);
    Json toJson() const;
};
