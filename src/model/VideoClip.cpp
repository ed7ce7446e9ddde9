/*
 * Builds a video clip, maps between its source range and the timeline, and reads and writes it as
 * JSON. A freeze frame overrides the range in both timing methods: its length is freezeDuration
 * and its source time stays at the in point, whatever the speed. The reader refuses a bad freeze
 * duration or speed before it looks at the media and the range.
 */
#include "VideoClip.h"

#include "model/ClipTiming.h"
#include "model/VideoEditorError.h"
#include "model/VideoOutputProfile.h"

#include <algorithm>
#include <cmath>

// In point, position and track keep their header defaults, so setting the out point to the
// duration selects the whole file.
VideoClip::VideoClip(const VideoMediaReference& source, double duration, UuidSource& uuids)
    : id(uuids.make()), source(source), sourceDuration(duration), outPoint(duration)
{
}

double VideoClip::duration() const
{
    if (freezeDuration)
        return *freezeDuration;
    // A reversed range counts as 0 rather than a negative length. In 2 s and out 10 s at speed 2
    // give (10 - 2) / 2 = 4 s.
    return std::max(outPoint - inPoint, 0.0) / speed;
}

double VideoClip::sourceTime(double timelineTime) const
{
    if (freezeDuration)
        return inPoint;
    return ClipTiming::sourceTime(inPoint, position, speed, timelineTime);
}

VideoFraming VideoClip::framing(const VideoOutputProfile& profile) const
{
    return VideoFraming::effective(frames, profile);
}

VideoClip VideoClip::fromJson(const JsonReader& reader)
{
    VideoClip clip;
    clip.destinationScope = reader.readOptional<QSet<VideoDestination>>("destinationScope");
    clip.freezeDuration = reader.readOptional<double>("freezeDuration");
    // Zero, negative and non-finite lengths are refused; an absent key means an ordinary moving
    // clip.
    if (clip.freezeDuration && !(std::isfinite(*clip.freezeDuration) && *clip.freezeDuration > 0))
        throw VideoEditorError(QStringLiteral("Invalid freeze duration"));
    clip.speed = reader.read<double>("speed", 1.0);
    if (!ClipTiming::isValidSpeed(clip.speed))
        throw VideoEditorError(QStringLiteral("Clip speed must be between 10% and 800%."));
    clip.attributeGroupID = reader.readOptional<QUuid>("attributeGroupID");
    clip.attributesLinked = reader.readOptional<bool>("attributesLinked");
    clip.id = reader.read<QUuid>("id");
    clip.source = reader.read<VideoMediaReference>("source");
    clip.sourceDuration = reader.read<double>("sourceDuration");
    clip.inPoint = reader.read<double>("inPoint", 0.0);
    clip.outPoint = reader.read<double>("outPoint");
    clip.frames = reader.read<QMap<QString, VideoFraming>>("frames", {});
    clip.raw = reader.read<REDRawSettings>("raw", REDRawSettings{});
    // Read as optional to tell a missing position from a stored 0. Both give position 0, but only
    // the missing one sets legacyPosition, which marks the clip as still to be placed.
    const std::optional<double> position = reader.readOptional<double>("position");
    clip.position = position.value_or(0);
    clip.legacyPosition = !position;
    clip.trackID = reader.read<QUuid>("trackID", VideoTimelineTrack::primaryVideoID);
    clip.sourceAudioEnabled = reader.read<bool>("sourceAudioEnabled", true);
    clip.opacity = reader.read<double>("opacity", 1.0);
    clip.scale = reader.read<double>("scale", 1.0);
    clip.offsetX = reader.read<double>("offsetX", 0.0);
    clip.offsetY = reader.read<double>("offsetY", 0.0);
    clip.rotation = reader.read<double>("rotation", 0.0);
    clip.hasSourceAudio = reader.readOptional<bool>("hasSourceAudio");
    clip.companionAudioID = reader.readOptional<QUuid>("companionAudioID");
    clip.linkedAV = reader.read<bool>("linkedAV", false);
    // Same default as the member initializer in the header; change both together, or a clip read
    // without this key will differ from a new one.
    clip.videoEffects = reader.read<VideoVisualEffects>("videoEffects", VideoTimelineTrack::defaultVideoEffects());
    clip.audioEffects = reader.read<VideoAudioEffects>("audioEffects", VideoAudioEffects{});
    return clip;
}

Json VideoClip::toJson() const
{
    JsonWriter writer;
    // legacyPosition is not written but position is, so a clip written here reads back with the
    // flag cleared.
    writer.putIfPresent("destinationScope", destinationScope)
        .putIfPresent("freezeDuration", freezeDuration)
        .put("speed", speed)
        .putIfPresent("attributeGroupID", attributeGroupID)
        .putIfPresent("attributesLinked", attributesLinked)
        .put("id", id)
        .put("source", source)
        .put("sourceDuration", sourceDuration)
        .put("inPoint", inPoint)
        .put("outPoint", outPoint)
        .put("frames", frames)
        .put("raw", raw)
        .put("position", position)
        .put("trackID", trackID)
        .put("sourceAudioEnabled", sourceAudioEnabled)
        .put("opacity", opacity)
        .put("scale", scale)
        .put("offsetX", offsetX)
        .put("offsetY", offsetY)
        .put("rotation", rotation)
        .putIfPresent("hasSourceAudio", hasSourceAudio)
        .putIfPresent("companionAudioID", companionAudioID)
        .put("linkedAV", linkedAV)
        .put("videoEffects", videoEffects)
        .put("audioEffects", audioEffects);
    return writer.take();
}
