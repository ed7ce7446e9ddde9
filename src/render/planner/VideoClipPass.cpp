/*
 * Turns the clips of a design into composition tracks, frame layers and cut times, and hands each
 * clip's sound to addClipAudio. For every clip in the output's scope, addClips checks the
 * settings, opens the source, trims it and then records it in the shared work object. Ordinary
 * moving video gets a composition track of its own, while RED footage, stills and frozen frames
 * are carried by their layer alone. A clip that fails a check throws and ends the whole pass.
 */
#include "VideoRenderWork.h"
#include "VideoRenderer.h"

#include "render/export/VideoBlankCarrier.h"

#include "graphics/GraphicRenderer.h"

#include "red/NativeREDMedia.h"
#include "red/NativeREDSource.h"
#include "red/VTREDSource.h"

#include "model/VideoEditorError.h"

#include "platform/image/ImageConversion.h"
#include "platform/media/MediaAsset.h"
#include "platform/media/MediaImageGenerator.h"

#include "base/Cancellation.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace VideoRenderer {

namespace {

constexpr double trimTolerance = 0.05;

// The finite check also refuses NaN and infinities, so callers need no test of their own.
bool within(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

[[noreturn]] void fail(const QString& message)
{
    throw VideoEditorError(message);
}

// A clip without a scope goes to every output; one with a scope needs at least one destination in
// common with the profile.
bool inScope(const VideoClip& clip, const VideoOutputProfile& profile)
{
    if (!clip.destinationScope)
        return true;
    return std::any_of(profile.destinations.cbegin(), profile.destinations.cend(),
                       [&](VideoDestination destination) { return clip.destinationScope->contains(destination); });
}

void checkTransform(const VideoClip& clip)
{
    const bool holds = std::isfinite(clip.position) && clip.position >= 0 && within(clip.opacity, 0, 1) &&
                       within(clip.scale, 0.01, 10) && std::isfinite(clip.offsetX) && std::isfinite(clip.offsetY) &&
                       std::isfinite(clip.rotation);
    if (!holds)
        fail(QStringLiteral("Check the position and transform for ") + clip.source.name() + QStringLiteral("."));
}

// The layer id of a clip whose frames do not come from the composition. A design holds far fewer
// clips than the negative 32-bit range.
qint32 syntheticTrackID(qsizetype index)
{
    // The first clip gets -1000 and the fourth -1003. The index counts skipped clips too, so no
    // two clips of a design share an id.
    return qint32(-1000 - qint64(index));
}

// An unknown track id sorts together with the first track.
int trackOrder(const VideoDesign& design, const QUuid& trackID)
{
    for (qsizetype i = 0; i < design.tracks.size(); ++i) {
        if (design.tracks[i].id == trackID)
            return int(i);
    }
    return 0;
}

} // namespace

// The trimmed source range of a clip or audio clip over media of `mediaDuration` seconds: the
// out point may lie up to 0.05 s past the end and is then cut to it; what is left must be longer
// than nothing.
std::optional<MediaTimeRange> trimmedRange(double inPoint, double outPoint, double mediaDuration)
{
    // For media of 10 s, an out point of 10.04 is accepted and cut to 10, while 10.06 is refused.
    if (!(std::isfinite(inPoint) && std::isfinite(outPoint) && inPoint >= 0 && inPoint < outPoint &&
          outPoint <= mediaDuration + trimTolerance))
        return std::nullopt;
    const double length = std::min(mediaDuration, outPoint) - inPoint;
    if (!(length > 0))
        return std::nullopt;
    const MediaTimeRange range{time(inPoint), time(length)};
    // A length above zero can still round to nothing in media time units, so the converted range
    // is tested as well.
    if (range.isEmpty())
        return std::nullopt;
    return range;
}

void addClips(VideoRenderWork& work)
{
    const VideoDesign& design = work.design;
    for (qsizetype index = 0; index < design.clips.size(); ++index) {
        const VideoClip& clip = design.clips[index];
        if (!inScope(clip, work.profile))
            continue;
        Cancellation::check(work.stop);
        clip.videoEffects.validated(true);
        clip.audioEffects.validated();
        const VideoFraming framing = clip.framing(work.profile);
        framing.validated(true);
        checkTransform(clip);
        // The lower limit also keeps the divisions by speed in addClipAudio away from zero.
        if (!within(clip.speed, 0.1, 8))
            fail(QStringLiteral("Choose a speed from 10% to 800%."));

        const QUrl media = clip.source.resolve();
        const bool isRED = clip.source.isRED();
        const bool isStill = !isRED && clip.source.isHookStillImage();
        const bool frozen = clip.freezeDuration.has_value();
        std::shared_ptr<NativeREDSource> red;
        if (isRED)
            red = NativeREDMedia::open(media, work.stop);
        std::optional<QImage> picture;
        if (isStill) {
            picture = GraphicRenderer::image(media, 4096, false);
            // A still has no moving frames to play, so it is accepted only with a freeze duration.
            if (!picture || picture->isNull() || !frozen)
                fail(QStringLiteral("The background image is unavailable."));
        }
        if (isRED) {
            clip.raw.validate();
            if (clip.raw.output != REDOutputSpace::rec709)
                fail(QStringLiteral("Choose Rec.709 for native RED preview and export."));
        }

        // RED footage and stills use the blank carrier as their video file, which satisfies the
        // track check below; their pictures come from the layer.
        const QUrl videoSource =
            isRED || isStill ? VideoBlankCarrier::source(QDir(work.directory).filePath(QStringLiteral("Renderer-cache")),
                                                         work.stop)
                             : media;
        const QString sourcePath = videoSource.toLocalFile();
        const MediaAssetInfo info = MediaAsset::probe(sourcePath);
        const QList<MediaTrackInfo> videoTracks = info.videoTracks();
        if (videoTracks.isEmpty())
            fail(QStringLiteral("No readable video in ") + clip.source.name() + QStringLiteral("."));
        const MediaTrackInfo& sourceTrack = videoTracks.first();

        // The carrier's own length says nothing about the clip, so a still is trimmed against its
        // stored duration and RED footage against the decoder source.
        const double mediaDuration = isStill ? clip.sourceDuration : isRED ? red->duration() : info.duration;
        const std::optional<MediaTimeRange> range = trimmedRange(clip.inPoint, clip.outPoint, mediaDuration);
        if (!range)
            fail(QStringLiteral("Trim points are outside ") + clip.source.name() + QStringLiteral("."));

        qint32 layerTrackID = 0;
        if (isRED || frozen) {
            // No composition track is made for these clips, so the layer needs an id that stands
            // for the clip itself.
            layerTrackID = syntheticTrackID(index);
        } else {
            // A video track with an id of the composition's choosing is never refused.
            MediaCompositionTrack* track = work.composition->addTrack(MediaTrackKind::video, 0);
            const MediaTime at = time(clip.position);
            track->insertTimeRange(*range, sourcePath, 0, at);
            // The range goes in at its source length and is then stretched or squeezed to the
            // clip's timeline length, so the insertion has to come first. At speed 2, for
            // instance, 6 s of source would take up 3 s.
            track->scaleTimeRange({at, range->duration}, time(clip.duration()));
            layerTrackID = track->trackID();
        }

        const VideoTimelineTrack track = design.track(clip.trackID, VideoTrackKind::video);
        const double start = clip.position;
        const double end = clip.position + clip.duration();
        // Cut times are recorded even for a hidden track. finish turns them into slices, so the
        // set of layers can change only at a slice boundary.
        work.cutTimes.insert(start);
        work.cutTimes.insert(end);
        work.placedClip = true;

        // Hiding a track drops only its picture; the clip's sound is still added below.
        if (!track.hidden) {
            VideoFrameLayer layer;
            layer.trackID = layerTrackID;
            layer.timelineTrackID = clip.trackID;
            layer.orientation = sourceTrack.preferredTransform;
            layer.framing = framing;
            layer.opacity = clip.opacity;
            layer.scale = clip.scale;
            layer.offsetX = clip.offsetX;
            layer.offsetY = clip.offsetY;
            layer.rotation = clip.rotation;
            layer.videoEffects = clip.videoEffects;
            layer.clipID = clip.id;
            // The order of the cases matters: a still is always frozen and a RED clip may be, so
            // the plain freeze is handled last.
            if (isStill) {
                layer.frozenImage = ImageConversion::fromQImage(*picture);
                layer.sourceSize = {double(picture->width()), double(picture->height())};
            } else if (isRED) {
                layer.sourceSize = {double(red->decoder().width()), double(red->decoder().height())};
                // A frozen RED clip keeps its native source but gets speed 0 in place of the
                // clip's speed.
                layer.nativeRED = NativeREDFrameLayer{red,
                                                      clip.raw,
                                                      clip.inPoint,
                                                      clip.position,
                                                      red->divisor(work.settings.shortEdge, work.fullQuality),
                                                      frozen ? 0 : clip.speed};
            } else {
                if (frozen) {
                    MediaImageGeneratorOptions options;
                    // The layer already carries the track's preferred transform as its
                    // orientation; applying it to the image as well would turn the picture twice.
                    options.appliesPreferredTransform = false;
                    MediaImageGenerator generator(sourcePath, options);
                    layer.frozenImage = generator.copyImage(time(clip.inPoint));
                }
                layer.sourceSize = sourceTrack.uprightSize();
            }
            // The track order and then the clip index decide the stacking in finish, where later
            // tracks, and later clips within one track, end up on top.
            work.layerEntries.append({start, end, trackOrder(design, clip.trackID), int(index), std::move(layer)});
        }

        // Runs after the picture part because the sound needs the trimmed range; the RED pointer
        // is null for other sources.
        addClipAudio(work, clip, track, videoSource, red, *range);
    }
}

} // namespace VideoRenderer
