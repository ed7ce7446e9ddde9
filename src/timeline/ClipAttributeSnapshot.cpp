/*
 * Copies a clip's settings out of a design by value and writes chosen groups of them onto other
 * clips. The constructor fills video, audio or both, and available reports what those can offer.
 * paste works in two passes, first over the video targets while collecting audio ids, then over
 * the collected audio clips. An empty snapshot offers nothing and pastes nothing.
 */
#include "ClipAttributeSnapshot.h"

#include "VideoTimelineLookup.h"

#include "model/VideoDesign.h"

using Kind = VideoTimelineSelection::Kind;
using namespace VideoTimelineLookup;

ClipAttributeSnapshot::ClipAttributeSnapshot(const VideoTimelineSelection& item, const VideoDesign& design)
{
    switch (item.kind) {
    case Kind::video: {
        const qsizetype index = clipIndex(design, item.id);
        if (index < 0)
            return;
        video = design.clips[index];
        if (video->companionAudioID) {
            const qsizetype companion = audioIndex(design, *video->companionAudioID);
            // A companion id that names no audio clip leaves a video-only snapshot.
            if (companion >= 0)
                audio = design.audio[companion];
        }
        return;
    }
    case Kind::audio: {
        const qsizetype index = audioIndex(design, item.id);
        if (index >= 0)
            audio = design.audio[index];
        return;
    }
    case Kind::title:
    case Kind::graphic:
        return;
    }
}

QSet<ClipAttribute> ClipAttributeSnapshot::available() const
{
    QSet<ClipAttribute> attributes;
    if (video) {
        attributes << ClipAttribute::visualEffects << ClipAttribute::transform;
        if (video->source.isRED())
            attributes << ClipAttribute::raw;
    }
    if (audio)
        attributes << ClipAttribute::audioEffects << ClipAttribute::channels << ClipAttribute::levels;
    return attributes;
}

int ClipAttributeSnapshot::paste(const QSet<ClipAttribute>& attributes, const QSet<VideoTimelineSelection>& targets,
                                 VideoDesign& design) const
{
    // Counts groups per clip, not fields: all six groups pasted onto one RED clip whose companion
    // has the same path as the copied audio give 3 + 3 = 6.
    int count = 0;
    // A set, so that an audio clip selected together with the video clip it accompanies is written
    // and counted once.
    QSet<QUuid> audioIDs;
    for (const VideoTimelineSelection& target : targets) {
        if (target.kind == Kind::audio) {
            audioIDs.insert(target.id);
            continue;
        }
        if (target.kind != Kind::video)
            continue;
        const qsizetype index = clipIndex(design, target.id);
        if (index < 0)
            continue;
        VideoClip& clip = design.clips[index];
        // Collected before the test for copied video, so an audio-only snapshot still reaches the
        // companions of video targets.
        if (clip.companionAudioID)
            audioIDs.insert(*clip.companionAudioID);
        if (!video)
            continue;
        if (attributes.contains(ClipAttribute::visualEffects)) {
            clip.videoEffects = video->videoEffects;
            ++count;
        }
        if (attributes.contains(ClipAttribute::raw) && clip.source.isRED()) {
            clip.raw = video->raw;
            ++count;
        }
        if (attributes.contains(ClipAttribute::transform)) {
            clip.frames = video->frames;
            clip.opacity = video->opacity;
            clip.scale = video->scale;
            clip.offsetX = video->offsetX;
            clip.offsetY = video->offsetY;
            clip.rotation = video->rotation;
            ++count;
        }
    }

    if (!audio)
        return count;
    for (const QUuid& id : std::as_const(audioIDs)) {
        const qsizetype index = audioIndex(design, id);
        if (index < 0)
            continue;
        VideoAudioClip& sound = design.audio[index];
        if (attributes.contains(ClipAttribute::audioEffects)) {
            sound.audioEffects = audio->audioEffects;
            ++count;
        }
        // Channel choices carry over only within one media file; a target on another path keeps
        // its own and adds nothing to the count.
        if (attributes.contains(ClipAttribute::channels) && sound.source.path == audio->source.path) {
            sound.sourceChannels = audio->sourceChannels;
            ++count;
        }
        if (attributes.contains(ClipAttribute::levels)) {
            sound.gain = audio->gain;
            sound.fadeIn = audio->fadeIn;
            sound.fadeOut = audio->fadeOut;
            ++count;
        }
    }
    return count;
}
