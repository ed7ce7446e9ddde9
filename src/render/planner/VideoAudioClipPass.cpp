/*
 * Puts a design's audio clips on the render plan and mixes down what needs processing as a whole.
 * addAudioClips checks, extracts, trims and retimes each clip, then places it directly or, when
 * its track has active plugins, stores it as a segment of that track. addBuses must run
 * afterwards: it turns the stored segments into one processed file per track. With an active
 * master chain it then mixes the collected segments into a single file that replaces the audio
 * tracks placed so far. work.lanes links composition tracks to their timeline tracks.
 */
#include "VideoRenderWork.h"
#include "VideoRenderer.h"

#include "render/audio/VideoTrackAudioBus.h"

#include "audio/EmbeddedAudio.h"
#include "audio/VideoAudioRetime.h"
#include "audio/VideoPanProcessor.h"

#include "model/VideoEditorError.h"

#include "platform/media/MediaAsset.h"

#include "base/Cancellation.h"

#include <algorithm>
#include <cmath>

namespace VideoRenderer {

namespace {

QString named(const char* text, const VideoAudioClip& clip)
{
    return QLatin1String(text) + clip.source.name() + QStringLiteral(".");
}

bool within(double value, double low, double high)
{
    // NaN and infinite values fail even when `high` is INFINITY, so a fade has no upper limit but
    // must be finite.
    return std::isfinite(value) && value >= low && value <= high;
}

bool validTrim(const VideoAudioClip& clip)
{
    return std::isfinite(clip.inPoint) && std::isfinite(clip.outPoint) && std::isfinite(clip.position) &&
           clip.inPoint >= 0 && clip.inPoint < clip.outPoint && clip.position >= 0 && within(clip.gain, 0, 3) &&
           within(clip.fadeIn, 0, INFINITY) && within(clip.fadeOut, 0, INFINITY);
}

QList<std::pair<double, double>> voiceSpans(const VideoDesign& design)
{
    QList<std::pair<double, double>> spans;
    for (const VideoAudioClip& clip : design.audio) {
        // A voiceover that cannot be heard must not lower the music, so a silent clip, a silent
        // track or an inaudible one leaves no span.
        if (clip.role != VideoAudioRole::voiceover || !(clip.gain > 0) ||
            !(design.track(clip.trackID, VideoTrackKind::audio).gain > 0) ||
            !design.isAudible(clip.trackID, VideoTrackKind::audio))
            continue;
        // Spans are in timeline seconds: a clip trimmed from 2 to 8 at position 10 and speed 2
        // covers 10 to 13.
        spans.append({clip.position, clip.position + std::max(clip.outPoint - clip.inPoint, 0.0) / clip.speed});
    }
    return spans;
}

// Places one file on the plan; answers the composition track it added, if any.
std::optional<qint32> place(VideoRenderWork& work, const QUrl& url, double sourceStart, double length,
                            double position, double gain, double pan, double fadeIn, double fadeOut,
                            const QList<std::pair<double, double>>& voices, const QList<VideoAudioEffects>& effects,
                            bool renderOffline)
{
    // Whether a track was added is read from the growth of the parameter list, whose last entry
    // then names it.
    const qsizetype before = work.parameters.size();
    addAudio(url, sourceStart, length, position, gain, pan, fadeIn, fadeOut, voices, effects, *work.composition,
             work.parameters, work.segments, renderOffline, work.directory, work.stop);
    if (work.parameters.size() == before)
        return std::nullopt;
    return work.parameters.last().trackID();
}

void addAudioClip(VideoRenderWork& work, const VideoAudioClip& clip)
{
    const VideoDesign& design = work.design;
    Cancellation::check(work.stop);
    clip.audioEffects.validated();
    if (!within(clip.speed, 0.1, 8))
        throw VideoEditorError(QStringLiteral("Choose a speed from 10% to 800%."));
    if (!validTrim(clip))
        throw VideoEditorError(named("Check the trim, position and volume for ", clip));
    // This follows the checks, so a muted clip with a bad speed or trim still stops the render.
    // Muted clips are left out of offline renders only.
    if (work.renderOffline && !design.isAudible(clip.trackID, VideoTrackKind::audio))
        return;

    const QUrl source = sourceURL(clip.source, clip.raw.value_or(REDRawSettings{}), work.directory, false, work.stop);
    const std::optional<QUrl> prepared =
        EmbeddedAudio::prepare(source, clip.sourceChannels, work.directory, work.stop);
    // A clip for which no audio file is prepared is skipped without an error, whereas a prepared
    // file with no audio track is refused below.
    if (!prepared)
        return;
    const MediaAssetInfo info = MediaAsset::probe(prepared->toLocalFile());
    if (info.audioTracks().isEmpty())
        throw VideoEditorError(named("No readable audio in ", clip));
    const double mediaDuration = info.duration;
    const bool isSource = clip.role == VideoAudioRole::source;
    // The end may overshoot the media by 0.05 s: with 10 s of media 10.04 passes this first test
    // and 10.06 fails. The span is cut to the real duration further down.
    if (clip.outPoint > mediaDuration + 0.05 ||
        (!isSource && !trimmedRange(clip.inPoint, clip.outPoint, mediaDuration)))
        throw VideoEditorError(named("Trim points are outside ", clip));
    const VideoTimelineTrack track = design.track(clip.trackID, VideoTrackKind::audio);

    double spanStart = clip.inPoint;
    double spanLength = std::min(mediaDuration, clip.outPoint) - clip.inPoint;
    double position = clip.position;
    QList<std::pair<double, double>> voices;
    if (isSource) {
        if (!(spanLength > 0))
            return;
        // A source clip's audio may start later or end sooner than the trim, so only the part that
        // overlaps the file's first audio range is used; with no overlap the clip is skipped.
        const MediaTimeRange heard =
            MediaTimeRange{time(clip.inPoint), time(spanLength)}.intersection(firstAudioRange(info));
        const double length = heard.duration.seconds();
        if (!std::isfinite(length) || !(length > 0))
            return;
        spanStart = heard.start.seconds();
        spanLength = length;
        // Keeps late audio in step with the timeline: a clip trimmed from 0 to 5 at position 10
        // and speed 2, whose audio starts at 1, is placed at 10 + 1 / 2 = 10.5.
        position = clip.position + (spanStart - clip.inPoint) / clip.speed;
    } else if (clip.role == VideoAudioRole::music && design.duckMusic) {
        // Only music receives the voice spans, so source sound and voiceovers are never ducked.
        voices = work.voiceSpans;
    }

    QUrl file = *prepared;
    double timelineLength = spanLength;
    if (clip.speed != 1) {
        // The retimed file is made from the chosen span alone, so reading restarts at 0; 4 s at
        // speed 2 then fill 2 s of timeline. Position is already in timeline seconds and stays.
        file = VideoAudioRetime::prepare(file, spanStart, spanLength, clip.speed, work.directory, work.stop);
        spanStart = 0;
        timelineLength = spanLength / clip.speed;
    }

    if (track.audioEffects.hasActivePlugins()) {
        // Only the clip's effects are applied here, with neutral pan and gain. Clip gain and fades
        // travel in the segment, and the track's gain, pan and effects wait for addBuses; adding
        // them here would apply them twice.
        const QUrl processed = VideoPanProcessor::prepare(file, spanStart, timelineLength, 0, work.directory, 1,
                                                          {clip.audioEffects}, work.stop);
        work.trackSegments[track.id].append(
            {processed, 0, timelineLength, position, clip.gain, clip.fadeIn, clip.fadeOut, voices});
        return;
    }
    // Without active track plugins both levels are handed over together: gains multiply, so 0.5
    // and 1.2 give 0.6, and the clip's effects come before the track's.
    if (const std::optional<qint32> added =
            place(work, file, spanStart, timelineLength, position, track.gain * clip.gain, track.pan, clip.fadeIn,
                  clip.fadeOut, voices, {clip.audioEffects, track.audioEffects}, work.renderOffline))
        work.lanes[*added] = {track.id, VideoTrackKind::audio};
}

} // namespace

void addAudioClips(VideoRenderWork& work)
{
    // The spans must be complete before the first clip is added, since music may come ahead of the
    // voiceover in the list.
    work.voiceSpans = voiceSpans(work.design);
    for (const VideoAudioClip& clip : work.design.audio)
        addAudioClip(work, clip);
}

void addBuses(VideoRenderWork& work)
{
    const VideoDesign& design = work.design;
    const double length = work.duration;
    // Walking the design's tracks fixes the order in which buses are placed; tracks without stored
    // segments are passed over.
    for (const VideoTimelineTrack& track : design.tracks) {
        const auto found = work.trackSegments.constFind(track.id);
        if (found == work.trackSegments.cend() || found->isEmpty())
            continue;
        const QUrl bus = VideoTrackAudioBus::prepare(*found, length, work.directory, work.stop);
        const QUrl processed = VideoPanProcessor::prepare(bus, 0, length, track.pan, work.directory, track.gain,
                                                          {track.audioEffects}, work.stop);
        // Gain 1, pan 0 and no effects, because the track's own settings are already in the
        // processed file.
        if (const std::optional<qint32> added =
                place(work, processed, 0, length, 0, 1, 0, 0, 0, {}, {}, work.renderOffline))
            work.lanes[*added] = {track.id, track.kind};
    }

    // Keeps a copy of the plan with its tracks still separate. It must be taken before the master
    // step below, which removes those tracks and clears the lists.
    if (!work.fullQuality) {
        work.channels = work.composition->copy();
        work.channelParameters = work.parameters;
        work.channelLanes = work.lanes;
    }

    if (!work.masterActive || work.segments.isEmpty())
        return;
    // The mix reads work.segments, so it has to be finished before they are cleared.
    const QUrl bus = VideoTrackAudioBus::prepare(work.segments, length, work.directory, work.stop);
    const QUrl processed = VideoPanProcessor::prepare(bus, 0, length, 0, work.directory, 1,
                                                      {design.masterAudioEffects}, work.stop);
    for (const MediaCompositionTrack* track : work.composition->tracks(MediaTrackKind::audio))
        work.composition->removeTrack(track->trackID());
    // These lists describe the tracks just removed and must be emptied with them, or their entries
    // would refer to tracks that no longer exist. The lanes stay empty afterwards, as the master
    // file belongs to no single timeline track.
    work.parameters.clear();
    work.segments.clear();
    work.lanes.clear();
    place(work, processed, 0, length, 0, 1, 0, 0, 0, {}, {}, work.fullQuality);
}

} // namespace VideoRenderer
