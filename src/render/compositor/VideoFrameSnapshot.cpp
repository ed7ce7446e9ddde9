/*
 * Composes one timeline frame from inputs that are already decoded, in linear premultiplied
 * colour. Layers are placed and merged track by track over black; then come the look, the overlays
 * showing at that time and the master effects. Drawing leaves the snapshot unchanged, so it can be
 * repeated for other areas, and the copies made here build a new instruction instead of changing
 * the shared one. A layer that still has just a request must first pass through the decoding copy,
 * because drawing throws for it. An output of another size is cut from the same composition,
 * limited to the visible part where effects allow it.
 */
#include "VideoFrameSnapshot.h"

#include "render/compositor/VideoLayerPlacement.h"
#include "render/overlays/OverlayTrackFX.h"
#include "render/overlays/VideoGraphicRaster.h"

#include "effects/CreatorGuidedGeometry.h"
#include "effects/VideoBlending.h"
#include "effects/VideoEffectPipeline.h"
#include "effects/VideoEffectRenderer.h"
#include "effects/VideoLookRenderer.h"

#include "model/VideoEditorError.h"

#include "platform/image/ColorFilters.h"
#include "platform/image/Compositing.h"
#include "platform/image/PixelPass.h"
#include "platform/image/SrgbTransfer.h"
#include "platform/media/MediaError.h"

#include <algorithm>
#include <cmath>

namespace {

const QString unavailableMessage = QStringLiteral("A cached video layer is unavailable.");

// Fractional sides round up, so 1079.5 gives 1080. NaN, infinite, zero and negative sides become
// 0, and the cap at 1e9 keeps the conversion inside the range of int.
PixelRect canvasPixels(Geometry::Size size)
{
    const auto side = [](double v) { return std::isfinite(v) && v > 0 ? int(std::ceil(std::min(v, 1e9))) : 0; };
    return {0, 0, side(size.width), side(size.height)};
}

// Colour is premultiplied, so alpha and colour take the same factor: at 0.5, (0.8, 0.4, 0, 1)
// becomes (0.4, 0.2, 0, 0.5).
PixelPass::StagePtr opacityStage(double opacity)
{
    const float k = float(opacity);
    return PixelPass::premultipliedStage([k](Rgba p) { return Rgba{p.r * k, p.g * k, p.b * k, p.a * k}; });
}

bool validOpacity(double opacity)
{
    return std::isfinite(opacity) && opacity >= 0 && opacity <= 1; // -0 passes as 0
}

// The frame's picture in linear light, converted where it is read.
VideoLayerPlacement::PartialSource partialSource(const MediaVideoFrame& frame)
{
    // The closure captures the frame by value, so it does not depend on the caller's reference
    // staying valid.
    return {PixelRect{0, 0, frame.width(), frame.height()}, [frame](const PixelRect& part) {
                try {
                    return frame.toFrameImage(part);
                } catch (const MediaError&) {
                    throw VideoEditorError(unavailableMessage); // a layout that cannot be converted
                }
            }};
}

// Neighbouring layers of one track. The pointers reach into the list given to runs(), which must
// outlive them.
struct Run {
    QUuid trackID;
    QList<const VideoFrameLayer*> layers;
};

// Joins neighbours only, which keeps the stacking order: tracks A, A, B, A give three runs, and
// A's effects are then applied to each of its two runs separately.
QList<Run> runs(const QList<VideoFrameLayer>& layers)
{
    QList<Run> result;
    for (const VideoFrameLayer& layer : layers) {
        if (result.isEmpty() || result.last().trackID != layer.timelineTrackID)
            result.append(Run{layer.timelineTrackID, {}});
        result.last().layers.append(&layer);
    }
    return result;
}

// Decides whether the look and the master effects can be joined in one pipeline. It goes by time
// ranges alone, so a graphic or title that yields no picture at t still counts.
bool drawsOverlays(const VideoFrameInstruction& instruction, double t)
{
    // The end is excluded: an overlay from 2 to 5 shows at 2 and is gone at 5, so overlays placed
    // back to back never show together.
    const auto shows = [t](double start, double end) { return start <= t && t < end; };
    if (instruction.rendersAnimatedGraphics()) {
        for (const VideoGraphic& graphic : instruction.design().visibleGraphics(instruction.profileID()))
            if (shows(graphic.start, graphic.end))
                return true;
    }
    for (const auto& entry : instruction.graphicImages())
        if (shows(entry.start, entry.end))
            return true;
    for (const VideoRenderedTitle& title : instruction.titleImages())
        if (shows(title.title().start, title.title().end))
            return true;
    return false;
}

} // namespace

qint64 VideoFrameSnapshot::byteCost() const
{
    // Sides are widened to 64 bits before multiplying, since a large extent times 8 could overflow
    // int. A 1920 × 1080 source costs 16,588,800 bytes. Requests and the images held by the layers
    // themselves add nothing.
    qint64 total = 0;
    for (const FrameImage& source : sources)
        total += qint64(source.width()) * qint64(source.height()) * 8;
    for (const MediaVideoFrame& frame : frames)
        total += qint64(frame.width()) * qint64(frame.height()) * 8;
    return total;
}

FrameImage VideoFrameSnapshot::image() const
{
    return image(canvasPixels(instruction->size()));
}

FrameImage VideoFrameSnapshot::image(const PixelRect& area) const
{
    const VideoFrameInstruction& slice = *instruction;
    const VideoDesign& design = slice.design();
    const Geometry::Size size = slice.size();
    const double t = time;
    const auto shows = [t](double start, double end) { return start <= t && t < end; };

    FrameImage canvas; // black until the first run, made when something is drawn
    // A null canvas stands for black that has not been allocated yet. Each step that needs a real
    // backdrop calls this first; later calls do nothing.
    const auto blackCanvas = [&] {
        if (canvas.isNull())
            canvas = FrameImage::filled(area, Rgba{0, 0, 0, 1});
    };

    for (const Run& run : runs(slice.layers())) {
        const VideoTimelineTrack track = design.track(run.trackID, VideoTrackKind::video);
        // A track effect that reads neighbouring pixels needs what lies beyond the area, so its
        // layers are placed without a limit. Otherwise placing may stop at the area.
        const std::optional<PixelRect> within =
            VideoLayerPlacement::readsNeighbours(track.videoEffects) ? std::nullopt : std::optional(area);
        FrameImage runImage;
        for (const VideoFrameLayer* layer : run.layers) {
            FrameImage source;
            const auto frame = frames.constFind(layer->trackID);
            // The first input found wins: converted source, unconverted frame, frozen image, RED
            // frame. Requests are not consulted, so a layer that has nothing else ends in the
            // exception.
            if (const auto found = sources.constFind(layer->trackID); found != sources.cend())
                source = *found;
            else if (frame != frames.cend())
                ; // converted below, only where it shows
            else if (layer->frozenImage)
                source = *layer->frozenImage;
            else if (layer->nativeRED)
                source = redImage(layer->nativeRED->image(t));
            else
                throw VideoEditorError(unavailableMessage);
            // An unconverted frame is handed over as a function, so that placing can ask for just
            // the part it needs instead of converting the whole picture.
            FrameImage placed = source.isNull() && frame != frames.cend()
                                    ? VideoLayerPlacement::place(partialSource(*frame), *layer, design, size, t, within)
                                    : VideoLayerPlacement::place(source, *layer, design, size, t, within);
            // Later layers of the run go on top of earlier ones.
            runImage = runImage.isNull() ? std::move(placed)
                                         : Compositing::composite(Compositing::BlendFunction::sourceOver, placed, runImage);
        }
        // Track effects work on the merged run, not on single layers, and come before the colour
        // controls and the opacity.
        runImage = VideoEffectRenderer::apply(track.videoEffects, std::move(runImage), size, t);
        PixelPass::Program finish;
        finish.append(ColorFilters::colorControlsStage(design.brightness, design.contrast, design.saturation));
        // Checked for each run before the factor is used; NaN is refused too. An opacity of
        // exactly 1 adds no stage.
        if (!validOpacity(track.opacity))
            throw VideoEditorError(QStringLiteral("Track opacity must be between 0 and 100%."));
        if (track.opacity < 1)
            finish.append(opacityStage(track.opacity));
        runImage = finish.run(std::move(runImage));
        // A run without pixels leaves the canvas as it was, possibly still unallocated.
        if (runImage.isNull())
            continue;

        if (track.blendMode != VideoBlendMode::normal) {
            // Blend modes other than normal depend on the backdrop, so the black has to exist even
            // for the first run.
            blackCanvas();
            canvas = VideoBlending::composite(track.blendMode, runImage, canvas).cropped(area);
        } else if (canvas.isNull() && runImage.extent().contains(area)) {
            // Over black: the layer's colours with full alpha, written in one pass.
            FrameImage visible = runImage.cropped(area);
            runImage = {};
            // Source over opaque black adds nothing to premultiplied colour and fills alpha up to
            // 1: (0.3, 0.2, 0.1, 0.5) becomes (0.3, 0.2, 0.1, 1).
            canvas = PixelPass::mapPremultiplied(std::move(visible), [](Rgba p) { return Rgba{p.r, p.g, p.b, 1}; });
        } else {
            blackCanvas();
            Compositing::sourceOverInPlace(canvas, runImage);
        }
    }
    // With no layers, or only empty runs, the look, overlays and master effects still get a black
    // picture to work on.
    blackCanvas();

    // With nothing between them, the look and the master effects can run as one pipeline. An
    // overlay forces them apart, since it must be drawn after the look and before the master
    // effects.
    if (!drawsOverlays(slice, t)) {
        VideoEffectPipeline finishing;
        finishing.append(design.look, size);
        finishing.append(design.masterVideoEffects, size, t);
        return finishing.run(std::move(canvas)).cropped(area);
    }

    canvas = VideoLookRenderer::apply(design.look, std::move(canvas), size);
    if (slice.rendersAnimatedGraphics()) {
        for (const VideoGraphic& graphic : design.visibleGraphics(slice.profileID())) {
            if (!shows(graphic.start, graphic.end))
                continue;
            const std::optional<OverlayRaster> raster =
                VideoGraphicRaster::image(graphic, size, graphic.layout(slice.profileID()), t);
            if (!raster)
                continue;
            Compositing::sourceOverInPlace(canvas,
                                           OverlayTrackFX::render(*raster, design.graphicsTrackEffects, size).toFrame());
        }
    }
    // Prepared images are drawn whether or not the slice renders animated graphics. They lie above
    // the live graphics and below the titles.
    for (const auto& entry : slice.graphicImages()) {
        if (shows(entry.start, entry.end))
            Compositing::sourceOverInPlace(canvas, entry.image.toFrame());
    }
    for (const VideoRenderedTitle& title : slice.titleImages()) {
        if (!shows(title.title().start, title.title().end))
            continue;
        if (const std::optional<VideoRenderedTitle::Image> picture = title.frame(t))
            Compositing::sourceOverInPlace(canvas, picture->frame());
    }
    // Applied last, so unlike the look these effects also change graphics and titles.
    canvas = VideoEffectRenderer::apply(design.masterVideoEffects, std::move(canvas), size, t);
    return canvas.cropped(area);
}

FrameImage VideoFrameSnapshot::outputImage() const
{
    const VideoFrameInstruction& slice = *instruction;
    const Geometry::Size canvas = slice.size(), output = slice.outputSize();
    if (output == canvas)
        return image();
    const std::optional<Geometry::Rect> crop = CreatorGuidedGeometry::cropRectangle(canvas, output);
    const VideoDesign& design = slice.design();
    // An effect that reads neighbouring pixels would give other results near the edge of a reduced
    // area. One such effect in the master chain, the look, a layer or a layer's track therefore
    // makes the whole canvas be drawn.
    bool neighbours = VideoLayerPlacement::readsNeighbours(design.masterVideoEffects)
                      || VideoLayerPlacement::readsNeighbours(VideoLookRenderer::effectChain(design.look.preset));
    for (const VideoFrameLayer& layer : slice.layers()) {
        neighbours = neighbours || VideoLayerPlacement::readsNeighbours(layer.videoEffects)
                     || VideoLayerPlacement::readsNeighbours(
                         design.track(layer.timelineTrackID, VideoTrackKind::video).videoEffects);
    }
    PixelRect area = canvasPixels(canvas);
    if (crop && !neighbours) {
        // Only the part the output shows, with a margin for the resample's filter.
        const PixelRect shown{int(std::floor(crop->minX())), int(std::floor(crop->minY())),
                              int(std::ceil(crop->maxX())) - int(std::floor(crop->minX())),
                              int(std::ceil(crop->maxY())) - int(std::floor(crop->minY()))};
        // The shown rectangle is rounded outwards to whole pixels: a crop from x 656.25 to 1263.75
        // starts at 656 and is 608 wide. The intersection keeps the margin from reaching past the
        // canvas.
        area = shown.outset(2).intersected(area);
    }
    // The full canvas size goes along because the image may cover just a part of it.
    return CreatorGuidedGeometry::render(image(area), canvas, output);
}

VideoFrameSnapshot VideoFrameSnapshot::materialized() const
{
    // Starts from the existing sources; the requests are dropped here and the unconverted frames
    // stay at their empty default.
    VideoFrameSnapshot result{time, instruction, sources, {}};
    for (const VideoFrameLayer& layer : instruction->layers()) {
        // Also covers several layers that share a track id: the first one supplies the source for
        // the rest.
        if (result.sources.contains(layer.trackID))
            continue;
        // Converts the whole frame rather than the part now visible, because a later change of
        // framing may show any other part.
        if (const auto frame = frames.constFind(layer.trackID); frame != frames.cend())
            result.sources.insert(layer.trackID, partialSource(*frame).part({0, 0, frame->width(), frame->height()}));
        else if (layer.frozenImage)
            result.sources.insert(layer.trackID, *layer.frozenImage);
        else if (layer.nativeRED)
            result.sources.insert(layer.trackID, redImage(layer.nativeRED->image(time)));
        else if (const auto request = requests.constFind(layer.trackID); request != requests.cend())
            result.sources.insert(layer.trackID, request->image());
        else
            throw VideoEditorError(unavailableMessage);
    }
    return result;
}

// Takes nothing but framings from the given design. Look, effects, titles and sizes still come
// from the old instruction, so other edits in that design do not show.
VideoFrameSnapshot VideoFrameSnapshot::replacingFraming(const VideoDesign& design) const
{
    const VideoFrameInstruction& old = *instruction;
    QList<VideoFrameLayer> layers = old.layers();
    const QList<VideoOutputProfile> profiles = design.profiles();
    const auto profile = std::find_if(profiles.cbegin(), profiles.cend(),
                                      [&](const VideoOutputProfile& p) { return p.id() == old.profileID(); });
    if (profile != profiles.cend()) {
        for (VideoFrameLayer& layer : layers) {
            // Layers without a clip, and those whose clip is no longer in the design, keep the
            // framing they had.
            if (!layer.clipID)
                continue;
            const auto clip = std::find_if(design.clips.cbegin(), design.clips.cend(),
                                           [&](const VideoClip& c) { return c.id == *layer.clipID; });
            if (clip != design.clips.cend())
                layer.framing = VideoFraming::effective(clip->frames, *profile);
        }
    }
    auto reframed = std::make_shared<VideoFrameInstruction>(
        old.timeRange(), std::move(layers), old.design(), old.size(), old.profileID(), old.cacheForInteraction(),
        old.titleImages(), old.graphicImages(), old.clockTrackID(), old.outputSize());
    // The constructor does not take this flag, so it has to be carried over separately or the copy
    // could draw its graphics differently.
    reframed->setRendersAnimatedGraphics(old.rendersAnimatedGraphics());
    return VideoFrameSnapshot{time, std::move(reframed), sources, {}, frames};
}

FrameImage VideoFrameSnapshot::redImage(const REDFrame& frame)
{
    if (frame.width <= 0 || frame.height <= 0 || !frame.pixels)
        return {};
    // Can start uninitialised because the loops below write every pixel of every row.
    FrameImage image = FrameImage::uninitialized({0, 0, frame.width, frame.height});
    cv::Mat& target = image.mutableMat();
    const bool deep = frame.format == REDPixelFormat::rgba16;
    PixelPass::forRows(frame.height, frame.width, [&](int begin, int end) {
        for (int row = begin; row < end; ++row) {
            const std::byte* line = frame.row(frame.height - 1 - row); // frames run top down
            Rgba* out = target.ptr<Rgba>(row);
            for (int x = 0; x < frame.width; ++x) {
                Rgba p;
                if (deep) {
                    const auto* v = reinterpret_cast<const quint16*>(line) + 4 * x;
                    p = {SrgbTransfer::toLinear(v[0] / 65535.0f), SrgbTransfer::toLinear(v[1] / 65535.0f),
                         SrgbTransfer::toLinear(v[2] / 65535.0f), v[3] / 65535.0f};
                } else {
                    const auto* v = reinterpret_cast<const std::uint8_t*>(line) + 4 * x;
                    // The 8-bit layout stores blue first, the 16-bit one red first, hence the
                    // reversed indices.
                    p = {SrgbTransfer::linearFromByte(v[2]), SrgbTransfer::linearFromByte(v[1]),
                         SrgbTransfer::linearFromByte(v[0]), v[3] / 255.0f};
                }
                // Alpha is multiplied in after the conversion to linear light. The transfer curve
                // is not linear, so the opposite order would give other colours at partial alpha.
                out[x] = Rgba{p.r * p.a, p.g * p.a, p.b * p.a, p.a};
            }
        }
    });
    return image;
}
