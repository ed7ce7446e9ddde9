/*
 * Brings an edit into an existing preview by rebuilding its frame instructions instead of planning
 * it again. The edit first has to be admitted, which proves that nothing but replaceable values
 * differs between the two designs and tells whether the overall look changed. That answer goes
 * into the recomposition together with the same two designs, where clips are paired by index on
 * the strength of the admission. An empty result means "not possible live" from the admission, but
 * "nothing to redraw in this output" from the recomposition, which reports failures by throwing.
 */
#include "VideoLiveRecomposition.h"

#include "render/compositor/VideoFrameInstruction.h"
#include "render/overlays/OverlayTrackFX.h"
#include "render/overlays/VideoGraphicRaster.h"

#include "model/VideoEditorError.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <exception>

namespace VideoLiveRecomposition {

namespace {

// Both bounds are included; NaN and infinities count as outside.
bool within(double value, double lower, double upper)
{
    return std::isfinite(value) && value >= lower && value <= upper;
}

[[noreturn]] void refuse()
{
    throw VideoEditorError(QStringLiteral("The previews cannot take this edit live."));
}

// What a clip's layers take from the clip in one output.
struct ClipLook {
    VideoFraming framing;
    double opacity = 1;
    double scale = 1;
    double offsetX = 0;
    double offsetY = 0;
    double rotation = 0;
    VideoVisualEffects videoEffects;

    bool operator==(const ClipLook&) const = default;

    // The framing is resolved for the profile here, so comparing two looks ignores framings that
    // belong to other outputs.
    static ClipLook of(const VideoClip& clip, const VideoOutputProfile& profile)
    {
        return {clip.framing(profile), clip.opacity,  clip.scale,   clip.offsetX,
                clip.offsetY,          clip.rotation, clip.videoEffects};
    }

    // Throws unless the values can be drawn.
    void check() const
    {
        framing.validated(true);
        if (!within(opacity, 0, 1) || !within(scale, 0.01, 10) || !std::isfinite(offsetX) || !std::isfinite(offsetY) ||
            !std::isfinite(rotation))
            refuse();
    }

    void applyTo(VideoFrameLayer& layer) const
    {
        layer.framing = framing;
        layer.opacity = opacity;
        layer.scale = scale;
        layer.offsetX = offsetX;
        layer.offsetY = offsetY;
        layer.rotation = rotation;
        layer.videoEffects = videoEffects;
    }
};

std::optional<VideoTimelineTrack> findTrack(const VideoDesign& design, const QUuid& id)
{
    for (const VideoTimelineTrack& track : design.tracks) {
        if (track.id == id)
            return track;
    }
    return std::nullopt;
}

// True when the graphic can differ from frame to frame, so that one raster cannot stand for its
// whole span.
bool animates(const VideoGraphic& graphic)
{
    return (graphic.source && graphic.source->isGIF()) || graphic.hasAnimatedMotion();
}

void checkTitle(const VideoTitle& title)
{
    // An empty or reversed span is refused along with non-finite times; the sizes 12 and 240
    // themselves are accepted.
    bool valid = std::isfinite(title.start) && title.start >= 0 && std::isfinite(title.end) &&
                 title.end > title.start && within(title.size, 12, 240);
    // Checks every layout of the title, including those for other outputs.
    for (const VideoTextLayout& layout : title.layouts)
        valid = valid && std::isfinite(layout.x) && std::isfinite(layout.y) && std::isfinite(layout.width);
    if (!valid)
        refuse();
}

// The overlay images every instruction of a preview carries.
struct Overlays {
    std::optional<QList<VideoRenderedTitle>> titles;
    QList<VideoFrameInstruction::GraphicImage> graphics;
    bool animated = false;
};

Overlays drawOverlays(const VideoDesign& design, const QString& profileID, const QList<VideoTitle>& titles,
                      const QList<VideoGraphic>& graphics, Geometry::Size size)
{
    for (const VideoTitle& title : titles)
        checkTitle(title);
    Overlays result;
    result.titles = VideoFrameInstruction::renderTitles(design, size, profileID);
    // The flag holds for all graphics together: a single animated one leaves the image list empty,
    // for the still ones too.
    result.animated = std::any_of(graphics.cbegin(), graphics.cend(), animates);
    if (result.animated)
        return result; // the compositor draws them at every frame
    for (const VideoGraphic& graphic : graphics) {
        // Checks the graphic before drawing it.
        const std::optional<OverlayRaster> raster =
            VideoGraphicRaster::image(graphic, size, graphic.layout(profileID), 0);
        // A graphic without a raster is left out and does not fail the edit.
        if (!raster)
            continue;
        result.graphics.append(
            {graphic.start, graphic.end, OverlayTrackFX::render(*raster, design.graphicsTrackEffects, size)});
    }
    return result;
}

} // namespace

// Copies onto the old design each value that a recomposition can replace, then compares the result
// with the new design. Any difference left over, such as a trimmed clip, refuses the edit, so a
// field not handled here is refused by default if the comparison covers it. An admitted edit
// returns whether the look changed; false is therefore still a yes.
std::optional<bool> admit(const VideoDesign& old, const VideoDesign& design, bool overlays)
{
    if (old.clips.size() != design.clips.size())
        return std::nullopt;
    try {
        if (!within(design.brightness, -1, 1) || !within(design.contrast, 0, 3) || !within(design.saturation, 0, 3))
            return std::nullopt;
        design.masterVideoEffects.validated(true);

        VideoDesign patched = old;
        for (qsizetype i = 0; i < design.clips.size(); ++i) {
            const VideoClip& clip = design.clips[i];
            VideoClip& target = patched.clips[i];
            // Requires the same clips in the same order, which recompose relies on when it pairs
            // them by index.
            if (target.id != clip.id)
                return std::nullopt;
            clip.videoEffects.validated(true);
            target.frames = clip.frames;
            target.opacity = clip.opacity;
            target.scale = clip.scale;
            target.offsetX = clip.offsetX;
            target.offsetY = clip.offsetY;
            target.rotation = clip.rotation;
            target.videoEffects = clip.videoEffects;
        }

        // These settings belong to no clip or track, so the comparisons in recompose would miss
        // them; the result is handed over for that reason.
        const bool lookChanged = old.look != design.look || old.brightness != design.brightness ||
                                 old.contrast != design.contrast || old.saturation != design.saturation ||
                                 old.masterVideoEffects != design.masterVideoEffects;
        patched.look = design.look;
        patched.brightness = design.brightness;
        patched.contrast = design.contrast;
        patched.saturation = design.saturation;
        // A switch into or out of a composited preview needs other plans.
        if (old.masterVideoEffects.requiresCompositedPreview() == design.masterVideoEffects.requiresCompositedPreview())
            patched.masterVideoEffects = design.masterVideoEffects;

        // Without this copy, an overlay edit remains as a difference and is refused below. That
        // happens to a title edit that takes the duration from 10 to 12 seconds, for example.
        if (overlays && old.duration() == design.duration()) {
            patched.titles = design.titles;
            patched.titleTracks = design.titleTracks;
            patched.graphics = design.graphics;
            patched.graphicsTrackEffects = design.graphicsTrackEffects;
            patched.hiddenOverlayTracks = design.hiddenOverlayTracks;
        }

        // With unequal counts nothing is copied, and the comparison below refuses the edit.
        if (old.tracks.size() == design.tracks.size()) {
            for (qsizetype i = 0; i < design.tracks.size(); ++i) {
                const VideoTimelineTrack& track = design.tracks[i];
                VideoTimelineTrack& target = patched.tracks[i];
                if (target.id != track.id || !within(track.opacity, 0, 1))
                    return std::nullopt;
                track.videoEffects.validated(true);
                target.opacity = track.opacity;
                target.blendMode = track.blendMode;
                target.videoEffects = track.videoEffects;
            }
        }

        if (patched != design)
            return std::nullopt;
        return lookChanged;
    } catch (const std::exception&) {
        // A value rejected by one of the validated calls ends here, as a refusal and not as an
        // error for the caller.
        return std::nullopt;
    }
}

// Compares only what this output shows and returns nothing if that is unchanged. Otherwise it
// builds new instructions with the old time ranges, sizes and clock track, and leaves the base
// untouched.
std::optional<std::shared_ptr<MediaVideoComposition>> recompose(const MediaVideoComposition& base,
                                                                const VideoDesign& old, const VideoDesign& design,
                                                                const QString& profileID, bool lookChanged,
                                                                bool overlays)
{
    const QList<VideoOutputProfile> profiles = design.profiles();
    const auto profile = std::find_if(profiles.cbegin(), profiles.cend(),
                                      [&](const VideoOutputProfile& candidate) { return candidate.id() == profileID; });
    if (profile == profiles.cend())
        refuse();

    QList<const VideoFrameInstruction*> instructions;
    QSet<QUuid> clipIDs;
    QSet<QUuid> trackIDs;
    // Collects the clips and tracks that the preview really draws, so that a change to any other
    // one causes no rebuild.
    for (const auto& instruction : base.instructions) {
        const auto* frame = dynamic_cast<const VideoFrameInstruction*>(instruction.get());
        if (!frame)
            refuse();
        instructions.append(frame);
        for (const VideoFrameLayer& layer : frame->layers()) {
            if (layer.clipID)
                clipIDs.insert(*layer.clipID);
            trackIDs.insert(layer.timelineTrackID);
        }
    }

    // The clips are paired by index: the admission found the same ids in the same places.
    bool clipsChanged = false;
    for (qsizetype i = 0; i < design.clips.size() && !clipsChanged; ++i) {
        const VideoClip& clip = design.clips[i];
        clipsChanged =
            clipIDs.contains(clip.id) && ClipLook::of(old.clips[i], *profile) != ClipLook::of(clip, *profile);
    }
    bool tracksChanged = false;
    // Optionals are compared: a track found in neither design counts as unchanged, one found in
    // only one of them as changed.
    for (const QUuid& id : std::as_const(trackIDs))
        tracksChanged = tracksChanged || findTrack(old, id) != findTrack(design, id);
    QList<VideoTitle> titles;
    QList<VideoGraphic> graphics;
    bool overlaysChanged = false;
    if (overlays) {
        titles = design.visibleTitles(profileID);
        graphics = design.visibleGraphics(profileID);
        // The track effects are rendered into the graphic images, so they matter only when there
        // are graphics.
        overlaysChanged = old.visibleTitles(profileID) != titles || old.visibleGraphics(profileID) != graphics ||
                          (!graphics.isEmpty() && old.graphicsTrackEffects != design.graphicsTrackEffects);
        // Title effects are looked up in the design by id, so they can differ although the titles
        // themselves are equal.
        for (const VideoTitle& title : titles)
            overlaysChanged = overlaysChanged || old.titleEffects(title.id) != design.titleEffects(title.id);
    }
    if (!clipsChanged && !lookChanged && !tracksChanged && !overlaysChanged)
        return std::nullopt;

    auto result = std::make_shared<MediaVideoComposition>(base);
    if (instructions.isEmpty())
        return result;
    // The instructions share their overlay images, so those of the first serve for all. Unchanged
    // overlays are taken over without drawing them again.
    const VideoFrameInstruction& first = *instructions.first();
    Overlays images;
    if (overlaysChanged) {
        images = drawOverlays(design, profileID, titles, graphics, first.size());
    } else {
        images.titles = first.titleImages();
        images.graphics = first.graphicImages();
        images.animated = first.rendersAnimatedGraphics();
    }

    QHash<QUuid, ClipLook> looks;
    for (const VideoClip& clip : design.clips)
        looks.insert(clip.id, ClipLook::of(clip, *profile));
    QSet<QUuid> checked;
    result->instructions.clear();
    for (const VideoFrameInstruction* instruction : std::as_const(instructions)) {
        // A copy, because the base may still be in use with its own layers.
        QList<VideoFrameLayer> layers = instruction->layers();
        for (VideoFrameLayer& layer : layers) {
            const auto look = layer.clipID ? looks.constFind(*layer.clipID) : looks.cend();
            // Also refuses a layer without a clip, for which there are no values to apply.
            if (look == looks.cend())
                refuse();
            // A clip can recur in many instructions, so its look is checked only at its first
            // layer.
            if (!checked.contains(look.key())) {
                look->check();
                checked.insert(look.key());
            }
            look->applyTo(layer);
        }
        auto made = std::make_shared<VideoFrameInstruction>(
            instruction->timeRange(), std::move(layers), design, instruction->size(), profileID,
            instruction->cacheForInteraction(), images.titles, images.graphics, instruction->clockTrackID(),
            instruction->outputSize());
        // Needed on every new instruction: when graphics are animated the image list is empty, and
        // this flag alone says that they have to be drawn.
        made->setRendersAnimatedGraphics(images.animated);
        result->instructions.append(std::move(made));
    }
    return result;
}

} // namespace VideoLiveRecomposition
