/*
 * Adds the sound that belongs to a video clip, cut to what its source really holds and retimed to
 * the clip's speed. The sound normally goes through addAudio to a composition track with a lane
 * entry; on a timeline track with active plugins it is collected in trackSegments instead. Clips
 * without sound of their own leave the work unchanged.
 */
#include "VideoRenderWork.h"
#include "VideoRenderer.h"

#include "audio/EmbeddedAudio.h"
#include "audio/VideoAudioRetime.h"
#include "audio/VideoPanProcessor.h"

#include "red/NativeREDSource.h"

#include "platform/media/MediaAsset.h"

#include <algorithm>

namespace VideoRenderer {

namespace {

// The clip's sound is played by a detached audio clip that links back to it.
bool hasDetachedCompanion(const VideoDesign& design, const VideoClip& clip)
{
    if (!clip.companionAudioID)
        return false;
    // Both links must agree; a companion id whose audio clip is gone or points elsewhere leaves
    // the clip's own sound on.
    return std::any_of(design.audio.cbegin(), design.audio.cend(), [&](const VideoAudioClip& audio) {
        return audio.id == *clip.companionAudioID && audio.companionVideoID == clip.id;
    });
}

} // namespace

// The caller must make sure there is an audio track, as the first one is read unchecked.
MediaTimeRange firstAudioRange(const MediaAssetInfo& info)
{
    const MediaTrackInfo track = info.audioTracks().first();
    const double end = track.duration > 0 ? track.end() : info.duration;
    return MediaTimeRange::fromStartEnd(time(track.start), time(end));
}

void addClipAudio(VideoRenderWork& work, const VideoClip& clip, const VideoTimelineTrack& track,
                  const QUrl& videoSource, const std::shared_ptr<NativeREDSource>& red,
                  const MediaTimeRange& sourceRange)
{
    const VideoDesign& design = work.design;
    if (clip.freezeDuration || !clip.sourceAudioEnabled || hasDetachedCompanion(design, clip))
        return;
    // Only an offline mixdown drops inaudible clips; otherwise they stay, and VideoPreviewMix can
    // silence them or let them be heard later.
    if (work.renderOffline && !design.isAudible(clip.trackID, VideoTrackKind::video))
        return;

    const QUrl source = red && red->hasAudio() ? red->writeAudio(work.directory, work.stop) : videoSource;
    const std::optional<QUrl> prepared = EmbeddedAudio::prepare(source, std::nullopt, work.directory, work.stop);
    if (!prepared)
        return;
    const MediaAssetInfo info = MediaAsset::probe(prepared->toLocalFile());
    if (info.audioTracks().isEmpty())
        return;
    const MediaTimeRange heard = sourceRange.intersection(firstAudioRange(info));
    if (!(heard.duration.seconds() > 0))
        return;
    const double start = heard.start.seconds();
    const double length = heard.duration.seconds();

    QUrl file = *prepared;
    double readOffset = start;
    if (clip.speed != 1) {
        file = VideoAudioRetime::prepare(file, start, length, clip.speed, work.directory, work.stop);
        readOffset = 0;
    }
    const double timelineLength = length / clip.speed;
    // Sound that starts after the in point is placed later by the same gap in timeline time: with
    // position 10, in point 4, sound from 5 and speed 2, it starts at 10.5.
    const double position = clip.position + (start - clip.inPoint) / clip.speed;

    // Here only the clip's own effects are rendered; the track's gain, pan and effects are not
    // applied to this segment.
    if (track.audioEffects.hasActivePlugins()) {
        const QUrl processed = VideoPanProcessor::prepare(file, readOffset, timelineLength, 0, work.directory, 1,
                                                          {clip.audioEffects}, work.stop);
        work.trackSegments[track.id].append({processed, 0, timelineLength, position, design.sourceGain, 0, 0, {}});
        return;
    }
    addAudio(file, readOffset, timelineLength, position, design.sourceGain * track.gain, track.pan, 0, 0, {},
             {clip.audioEffects, track.audioEffects}, *work.composition, work.parameters, work.segments,
             work.renderOffline, work.directory, work.stop);
    // Relies on addAudio having just appended its parameters, which it does for every positive
    // length; the check on the heard duration and the speed limits in addClips ensure that.
    work.lanes[work.parameters.last().trackID()] = {track.id, VideoTrackKind::video};
}

} // namespace VideoRenderer
