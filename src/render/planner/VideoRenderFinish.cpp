#include "VideoRenderWork.h"
#include "VideoRenderer.h"

#include "render/compositor/VideoFrameCompositor.h"
#include "render/compositor/VideoFrameInstruction.h"
#include "render/export/VideoBlankCarrier.h"
#include "render/overlays/OverlayTrackFX.h"
#include "render/overlays/VideoGraphicRaster.h"

#include "model/VideoEditorError.h"

#include "platform/media/MediaAsset.h"
#include "platform/media/MediaVideoComposition.h"

#include <QDir>

#include <algorithm>

namespace VideoRenderer {

namespace {

constexpr int previewFramesAtOnce = 2;

// Outputs with spans where no composition track carries frames: media left out, titles and
// graphics only, clips scoped away from the output, RED footage or frozen frames.
bool needsClock(const VideoRenderWork& work)
{
    const QList<VideoClip>& clips = work.design.clips;
    return !work.offline.isEmpty() || clips.isEmpty()
           || std::any_of(clips.cbegin(), clips.cend(),
                          [](const VideoClip& clip) { return clip.source.isRED() || clip.freezeDuration; })
           || !work.placedClip;
}

// A track of the one-second blank carrier stretched over the whole project, so that the
// compositor is asked for every frame.
void addClockTrack(VideoRenderWork& work)
{
    const QUrl carrier =
        VideoBlankCarrier::source(QDir(work.directory).filePath(QStringLiteral("Renderer-cache")), work.stop);
    const QString path = carrier.toLocalFile();
    const MediaAssetInfo info = MediaAsset::probe(path);
    if (info.videoTracks().isEmpty())
        throw VideoEditorError(QStringLiteral("A graphic timeline could not be created."));
    // A video track with an id of the composition's choosing is never refused.
    MediaCompositionTrack* track = work.composition->addTrack(MediaTrackKind::video, 0);
    const MediaTimeRange carrierRange{MediaTime{}, time(info.duration)};
    track->insertTimeRange(carrierRange, path, 0, MediaTime{});
    track->scaleTimeRange(carrierRange, time(work.duration));
    work.clockTrackID = track->trackID();
}

// Pads or cuts the composition to exactly the project length.
void fitLength(MediaComposition& composition, double length)
{
    const MediaTime target = time(length);
    const MediaTime current = composition.duration();
    if (current < target)
        composition.insertEmptyTimeRange(MediaTimeRange::fromStartEnd(current, target));
    else if (target < current)
        composition.removeTimeRange(MediaTimeRange::fromStartEnd(target, current));
}

bool animates(const VideoGraphic& graphic)
{
    return (graphic.source && graphic.source->isGIF()) || graphic.hasAnimatedMotion();
}

// Still graphics drawn once at 0 s with the graphics track's effects, in the order shown.
QList<VideoFrameInstruction::GraphicImage> graphicStills(const VideoRenderWork& work,
                                                         const QList<VideoGraphic>& graphics)
{
    const QString profileID = work.profile.id();
    QList<VideoFrameInstruction::GraphicImage> stills;
    for (const VideoGraphic& graphic : graphics) {
        const std::optional<OverlayRaster> raster =
            VideoGraphicRaster::image(graphic, work.canvasSize, graphic.layout(profileID), 0);
        if (!raster || raster->image.isNull())
            continue;
        stills.append({graphic.start, graphic.end,
                       OverlayTrackFX::render(*raster, work.design.graphicsTrackEffects, work.canvasSize)});
    }
    return stills;
}

// The layers of the entries that overlap the slice, bottom first.
QList<VideoFrameLayer> sliceLayers(const QList<VideoRenderLayerEntry>& entries, const MediaTimeRange& slice)
{
    QList<const VideoRenderLayerEntry*> selected;
    for (const VideoRenderLayerEntry& entry : entries) {
        if (time(entry.start) < slice.end() && time(entry.end) > slice.start)
            selected.append(&entry);
    }
    std::stable_sort(selected.begin(), selected.end(), [](const auto* a, const auto* b) {
        return std::pair(a->order, a->index) < std::pair(b->order, b->index);
    });
    QList<VideoFrameLayer> layers;
    layers.reserve(selected.size());
    for (const VideoRenderLayerEntry* entry : std::as_const(selected))
        layers.append(entry->layer);
    return layers;
}

} // namespace

QList<MediaTimeRange> timeSlices(const std::set<double>& cutTimes, double length)
{
    std::set<MediaTime> boundaries;
    for (const double t : cutTimes) {
        if (t >= 0 && t <= length)
            boundaries.insert(time(t));
    }
    QList<MediaTimeRange> slices;
    for (auto it = boundaries.cbegin(); it != boundaries.cend() && std::next(it) != boundaries.cend(); ++it)
        slices.append(MediaTimeRange::fromStartEnd(*it, *std::next(it)));
    return slices;
}

VideoRenderPlan finish(VideoRenderWork& work)
{
    const VideoDesign& design = work.design;
    const QString profileID = work.profile.id();

    if (needsClock(work))
        addClockTrack(work);
    fitLength(*work.composition, work.duration);

    const QList<VideoRenderedTitle> titles =
        work.includeOverlays ? VideoFrameInstruction::renderTitles(design, work.canvasSize, profileID)
                             : QList<VideoRenderedTitle>{};
    const QList<VideoGraphic> graphics = design.visibleGraphics(profileID);
    const bool animated = std::any_of(graphics.cbegin(), graphics.cend(), animates);
    const QList<VideoFrameInstruction::GraphicImage> stills =
        work.includeOverlays && !animated ? graphicStills(work, graphics) : QList<VideoFrameInstruction::GraphicImage>{};

    auto videoComposition = std::make_shared<MediaVideoComposition>();
    // A preview composes two frames at once: the short way keeps each on one thread, and a frame
    // with many edges redrawn takes longer than a frame's time there. An export makes several
    // compositors instead.
    const int framesAtOnce = work.fullQuality ? 1 : previewFramesAtOnce;
    videoComposition->customVideoCompositor = [framesAtOnce] {
        return std::make_shared<VideoFrameCompositor>(framesAtOnce);
    };
    for (const MediaTimeRange& slice : timeSlices(work.cutTimes, work.duration)) {
        auto instruction = std::make_shared<VideoFrameInstruction>(
            slice, sliceLayers(work.layerEntries, slice), design, work.canvasSize, profileID, !work.fullQuality, titles,
            stills, work.clockTrackID, work.outputSize);
        instruction->setRendersAnimatedGraphics(work.includeOverlays && animated);
        videoComposition->instructions.append(std::move(instruction));
    }
    videoComposition->renderSize = QSize(work.settings.width(), work.settings.height());
    videoComposition->frameDuration = MediaTime{MediaTime::timescale / work.settings.fps};
    // BT.709 primaries, transfer function and matrix: the video composition's own tags.

    VideoRenderPlan plan;
    plan.composition = work.composition->copy();
    plan.videoComposition = std::move(videoComposition);
    plan.audioSegments = work.segments;
    plan.duration = work.duration;
    plan.settings = work.settings;
    plan.masterGain = design.effectiveMasterGain();
    if (work.fullQuality) {
        plan.audioMix = std::make_shared<const MediaAudioMix>(MediaAudioMix{work.parameters});
        return plan;
    }
    VideoPreviewMix preview{work.parameters, work.lanes};
    plan.audioMix = preview.mix(design);
    plan.meterSource = VideoMeterSource(plan.composition, preview.mix(design), work.channels, work.channelParameters,
                                        work.channelLanes, work.duration);
    plan.previewMix = std::move(preview);
    return plan;
}

} // namespace VideoRenderer
