/*
 * Appends clips to a video track and splits the source sound of a clip off into an audio clip of
 * its own. detachAudio does the bare split, onto a new audio track with the mix of the video
 * track. separateAudio runs it on a copy of the project, settles track, mix and link there, and
 * only then replaces the project; separateKnownAudio repeats that for the clips known to have
 * sound. Clip and sound refer to each other by companion ids.
 */
#include "VideoTimelineAppend.h"

#include "VideoTimelineEditing.h"
#include "VideoTimelineLookup.h"
#include "VideoTimelinePrimaryLane.h"

#include "model/CaptionSourceTiming.h"
#include "model/VideoDesign.h"

#include <algorithm>

namespace VideoTimelineEditing {

using namespace VideoTimelineLookup;

namespace {

// Compares the values that detachAudio copies from a video track to a new audio track.
bool sameMix(const VideoTimelineTrack& a, const VideoTimelineTrack& b)
{
    return a.gain == b.gain && a.pan == b.pan && a.muted == b.muted && a.solo == b.solo
        && a.audioEffects == b.audioEffects;
}

// The audio track holding the separated sound of another clip on the clip's video track.
std::optional<QUuid> preferredAudioTrack(const VideoClip& clip, bool preserveLegacyMix, const VideoDesign& design)
{
    const qsizetype videoTrack = trackIndex(design, clip.trackID);
    for (const VideoClip& other : design.clips) {
        if (other.trackID != clip.trackID || other.id == clip.id || !other.companionAudioID)
            continue;
        // The ids must match in both directions; a one-sided reference does not count as separated
        // sound.
        const auto sound = std::find_if(design.audio.cbegin(), design.audio.cend(), [&](const VideoAudioClip& candidate) {
            return candidate.id == *other.companionAudioID && candidate.companionVideoID == other.id;
        });
        if (sound == design.audio.cend())
            continue;
        const qsizetype audioTrack = trackIndex(design, sound->trackID);
        if (audioTrack < 0 || design.tracks[audioTrack].kind != VideoTrackKind::audio)
            continue;
        // A track with another mix is passed over when the mix is to be kept, since moving the
        // sound there would change how it is heard.
        if (preserveLegacyMix && videoTrack >= 0 && !sameMix(design.tracks[audioTrack], design.tracks[videoTrack]))
            continue;
        return sound->trackID;
    }
    return std::nullopt;
}

} // namespace

void appendClip(VideoClip clip, const std::optional<QUuid>& trackID, VideoDesign& design, UuidSource& uuids)
{
    std::optional<QUuid> target;
    if (trackID) {
        const qsizetype index = trackIndex(design, *trackID);
        if (index >= 0 && design.tracks[index].kind == VideoTrackKind::video)
            target = trackID;
    }
    // An unknown id or a track of another kind falls back to the primary track, and a project
    // without one gets a new track.
    if (!target)
        target = primaryTrack(design);
    if (!target) {
        design.tracks.append(VideoTimelineTrack(uuids.make(), QStringLiteral("Video 1"), VideoTrackKind::video));
        target = design.tracks.last().id;
    }

    // Takes the furthest end and not that of the last clip in the list: clips at 0 to 4 and 6 to 9
    // put the new one at 9, leaving the gap open. An empty track gives 0.
    double end = 0;
    for (const VideoClip& other : std::as_const(design.clips)) {
        if (other.trackID == *target)
            end = std::max(end, other.position + other.duration());
    }
    clip.trackID = *target;
    clip.position = end;
    design.clips.append(std::move(clip));
}

std::optional<QUuid> detachAudio(const QUuid& clipID, VideoDesign& design, UuidSource& uuids)
{
    const qsizetype index = clipIndex(design, clipID);
    if (index < 0)
        return std::nullopt;
    const VideoClip clip = design.clips[index];
    // Only a hasSourceAudio equal to false refuses here, so a clip whose sound is unknown passes.
    // The negated comparison also turns away a duration that is NaN.
    if (!clip.sourceAudioEnabled || clip.hasSourceAudio == false
        || companion(VideoTimelineSelection::video(clipID), design) || !(clip.duration() > 0))
        return std::nullopt;

    // The iterator points into design.tracks, so its uses must stay ahead of the append below,
    // which may move the elements.
    const auto videoTrack = std::find_if(design.tracks.cbegin(), design.tracks.cend(), [&](const VideoTimelineTrack& track) {
        return track.id == clip.trackID && track.kind == VideoTrackKind::video;
    });
    const bool hasVideoTrack = videoTrack != design.tracks.cend();
    VideoTimelineTrack audioTrack(uuids.make(),
                                  (hasVideoTrack ? videoTrack->name : QStringLiteral("Video")) + QStringLiteral(" audio"),
                                  VideoTrackKind::audio);
    if (hasVideoTrack) {
        audioTrack.audioEffects = videoTrack->audioEffects;
        audioTrack.gain = videoTrack->gain;
        audioTrack.pan = videoTrack->pan;
        audioTrack.muted = videoTrack->muted;
        audioTrack.solo = videoTrack->solo;
    }

    VideoAudioClip sound(clip.source, clip.sourceDuration, VideoAudioRole::source, clip.position, uuids);
    sound.trackID = audioTrack.id;
    sound.speed = clip.speed;
    sound.inPoint = clip.inPoint;
    sound.outPoint = clip.outPoint;
    // Carries the project's source gain over to the sound; separateAudio sets it back to 1 when
    // the legacy mix is not kept.
    sound.gain = design.sourceGain;
    sound.fadeIn = 0;
    sound.fadeOut = 0;
    sound.audioEffects = clip.audioEffects;
    if (clip.source.isRED())
        sound.raw = clip.raw;
    sound.companionVideoID = clip.id;

    design.tracks.append(audioTrack);
    design.audio.append(sound);
    VideoClip& updated = design.clips[index];
    // The clip gives up its own sound, which would otherwise be enabled in both places. The link
    // stays off here, and separateAudio sets it as its caller asked.
    updated.sourceAudioEnabled = false;
    updated.companionAudioID = sound.id;
    updated.linkedAV = false;
    return sound.id;
}

std::optional<QUuid> separateAudio(const QUuid& clipID, bool linked, bool preserveLegacyMix, VideoDesign& design,
                                   UuidSource& uuids)
{
    const qsizetype index = clipIndex(design, clipID);
    if (index < 0)
        return std::nullopt;
    const VideoTimelineSelection item = VideoTimelineSelection::video(clipID);
    // Already separated: the existing sound keeps its id, track and mix, and only the clip's own
    // sound and the link are set.
    if (const std::optional<VideoTimelineSelection> existing = companion(item, design)) {
        design.clips[index].sourceAudioEnabled = false;
        setLinked(linked, item, design);
        return existing->id;
    }

    const std::optional<QUuid> preferred = preferredAudioTrack(design.clips[index], preserveLegacyMix, design);
    // A failure below returns with `design` untouched, because the changes go to this copy.
    VideoDesign work = design;
    const std::optional<QUuid> soundID = detachAudio(clipID, work, uuids);
    if (!soundID)
        return std::nullopt;
    const qsizetype soundIndex = audioIndex(work, *soundID);
    if (soundIndex < 0)
        return std::nullopt;
    VideoAudioClip& sound = work.audio[soundIndex];
    // Saved before sound.trackID is overwritten, as it is needed to find the new track again.
    const QUuid madeTrack = sound.trackID;
    if (preferred) {
        sound.trackID = *preferred;
        // The sound was the only clip on the track just made, which would otherwise stay behind
        // empty.
        work.tracks.removeIf([&](const VideoTimelineTrack& track) { return track.id == madeTrack; });
    } else if (!preserveLegacyMix) {
        // The index is valid, as detachAudio has just added this track. It copied the mix of the
        // video track, which is reset to neutral here.
        VideoTimelineTrack& track = work.tracks[trackIndex(work, madeTrack)];
        track.gain = 1;
        track.pan = 0;
        track.muted = false;
        track.solo = false;
        track.audioEffects = VideoAudioEffects();
    }
    if (!preserveLegacyMix)
        sound.gain = 1;

    CaptionSourceTiming::reassign(clipID, *soundID, work);
    setLinked(linked, item, work);
    design = std::move(work);
    return soundID;
}

int separateKnownAudio(VideoDesign& design, UuidSource& uuids)
{
    // The ids are gathered first because separateAudio replaces the project's contents, which
    // would break a loop running over its clips.
    QList<QUuid> candidates;
    for (const VideoClip& clip : std::as_const(design.clips)) {
        if (clip.sourceAudioEnabled && clip.hasSourceAudio == true)
            candidates.append(clip.id);
    }
    int handled = 0;
    for (const QUuid& id : candidates) {
        // A clip that already had a companion counts too, since separateAudio returns the id of
        // the existing sound.
        if (separateAudio(id, true, true, design, uuids))
            ++handled;
    }
    return handled;
}

} // namespace VideoTimelineEditing
