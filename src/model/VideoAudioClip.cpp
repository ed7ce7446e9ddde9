/*
 * Creates audio clips, derives their playing time and converts them to and from JSON. Reading
 * requires id, source, sourceDuration and outPoint; the other keys have a fallback or may be
 * absent.
 */
#include "VideoAudioClip.h"

#include "model/ClipTiming.h"
#include "model/VideoEditorError.h"

#include <algorithm>
#include <cmath>
#include <utility>

// The duration fills both sourceDuration and outPoint, so a new clip runs to the end of its
// source.
VideoAudioClip::VideoAudioClip(VideoMediaReference source, double duration, VideoAudioRole role, double position,
                               UuidSource& uuids)
    : id(uuids.make()), source(std::move(source)), sourceDuration(duration), role(role), outPoint(duration),
      position(position)
{
}

double VideoAudioClip::duration() const
{
    // Trimmed source time divided by speed: from 2 to 10 at speed 2 lasts 4 s. An outPoint before
    // the inPoint gives 0 instead of a negative length, and speed must not be 0.
    return std::max(outPoint - inPoint, 0.0) / speed;
}

VideoAudioClip VideoAudioClip::fromJson(const JsonReader& reader)
{
    VideoAudioClip clip;
    // Speed is checked before the other keys are read because duration() divides by it. An absent
    // speed counts as 1.
    clip.speed = reader.read<double>("speed", 1.0);
    if (!ClipTiming::isValidSpeed(clip.speed))
        throw VideoEditorError(QStringLiteral("Clip speed must be between 10% and 800%."));
    clip.attributeGroupID = reader.readOptional<QUuid>("attributeGroupID");
    clip.attributesLinked = reader.readOptional<bool>("attributesLinked");
    clip.id = reader.read<QUuid>("id");
    clip.source = reader.read<VideoMediaReference>("source");
    clip.sourceDuration = reader.read<double>("sourceDuration");
    clip.role = reader.read<VideoAudioRole>("role", VideoAudioRole::music);
    clip.inPoint = reader.read<double>("inPoint", 0.0);
    clip.outPoint = reader.read<double>("outPoint");
    clip.position = reader.read<double>("position", 0.0);
    clip.gain = reader.read<double>("gain", 1.0);
    clip.fadeIn = reader.read<double>("fadeIn", 0.2);
    clip.fadeOut = reader.read<double>("fadeOut", 0.3);
    // A clip stored without a track goes to the primary audio track.
    clip.trackID = reader.read<QUuid>("trackID", VideoTimelineTrack::primaryAudioID);
    clip.raw = reader.readOptional<REDRawSettings>("raw");
    clip.audioEffects = reader.read<VideoAudioEffects>("audioEffects", VideoAudioEffects{});
    clip.companionVideoID = reader.readOptional<QUuid>("companionVideoID");
    clip.linkedAV = reader.read<bool>("linkedAV", false);
    clip.sourceChannels = reader.readOptional<QList<EmbeddedAudioChannel>>("sourceChannels");
    return clip;
}

Json VideoAudioClip::toJson() const
{
    JsonWriter writer;
    // Values that have a fallback in fromJson() are written even when they equal it, so a stored
    // clip keeps its meaning if a fallback changes. Only the optional ones are left out when
    // absent.
    writer.put("speed", speed)
        .putIfPresent("attributeGroupID", attributeGroupID)
        .putIfPresent("attributesLinked", attributesLinked)
        .put("id", id)
        .put("source", source)
        .put("sourceDuration", sourceDuration)
        .put("role", role)
        .put("inPoint", inPoint)
        .put("outPoint", outPoint)
        .put("position", position)
        .put("gain", gain)
        .put("fadeIn", fadeIn)
        .put("fadeOut", fadeOut)
        .put("trackID", trackID)
        .putIfPresent("raw", raw)
        .put("audioEffects", audioEffects)
        .putIfPresent("companionVideoID", companionVideoID)
        .put("linkedAV", linkedAV)
        .putIfPresent("sourceChannels", sourceChannels);
    return writer.take();
}
