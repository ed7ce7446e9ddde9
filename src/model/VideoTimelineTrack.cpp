/*
 * Supplies the two built-in tracks and the neutral effects, and converts a track to and from
 * stored JSON. The fallbacks used in reading match the member initialisers, so an entry with just
 * an id, a name and a kind loads as a new track would.
 */
#include "VideoTimelineTrack.h"

const VideoTimelineTrack& VideoTimelineTrack::primaryVideo()
{
    // Built on the first call and shared by reference afterwards; being const, it must be copied
    // before a change.
    static const VideoTimelineTrack track(primaryVideoID, QStringLiteral("Video 1"), VideoTrackKind::video);
    return track;
}

const VideoTimelineTrack& VideoTimelineTrack::primaryAudio()
{
    static const VideoTimelineTrack track(primaryAudioID, QStringLiteral("Audio 1"), VideoTrackKind::audio);
    return track;
}

VideoVisualEffects VideoTimelineTrack::defaultVideoEffects()
{
    // In order: enabled, brightness 0, contrast 1, saturation 1, blur 0, sharpness 0. These are
    // the values hasLegacyAdjustments() treats as unchanged, so isActive() is false.
    return VideoVisualEffects(true, 0, 1, 1, 0, 0);
}

VideoTimelineTrack VideoTimelineTrack::fromJson(const JsonReader& reader)
{
    VideoTimelineTrack track;
    track.id = reader.read<QUuid>("id");
    track.name = reader.read<QString>("name");
    track.kind = reader.read<VideoTrackKind>("kind");
    track.gain = reader.read<double>("gain", 1.0);
    track.pan = reader.read<double>("pan", 0.0);
    track.muted = reader.read<bool>("muted", false);
    track.solo = reader.read<bool>("solo", false);
    track.hidden = reader.read<bool>("hidden", false);
    track.videoEffects = reader.read<VideoVisualEffects>("videoEffects", defaultVideoEffects());
    track.audioEffects = reader.read<VideoAudioEffects>("audioEffects", VideoAudioEffects{});
    track.blendMode = reader.read<VideoBlendMode>("blendMode", VideoBlendMode::normal);
    track.opacity = reader.read<double>("opacity", 1.0);
    return track;
}

Json VideoTimelineTrack::toJson() const
{
    JsonWriter writer;
    writer.put("id", id)
        .put("name", name)
        .put("kind", kind)
        .put("gain", gain)
        .put("pan", pan)
        .put("muted", muted)
        .put("solo", solo)
        .put("hidden", hidden)
        .put("videoEffects", videoEffects)
        .put("audioEffects", audioEffects)
        .put("blendMode", blendMode)
        .put("opacity", opacity);
    return writer.take();
}
