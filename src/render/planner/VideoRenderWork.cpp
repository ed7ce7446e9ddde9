/*
 * Turns a project and an output profile into the checked starting state that the later render
 * passes fill in. A preview first drops offline media from its copy, so the checks and sizes that
 * follow see only what can be rendered, while full quality keeps everything. Failed checks throw,
 * so a returned value has passed them all before any clip or sound is placed.
 */
#include "VideoRenderWork.h"

#include "VideoRenderer.h"

#include "render/overlays/VideoGraphicRaster.h"

#include "effects/CreatorGuidedGeometry.h"

#include "model/VideoEditorError.h"

#include <cmath>

namespace {

// Both limits count as inside. NaN and infinities are outside, so such a number fails its check
// instead of reaching later arithmetic.
bool within(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

void require(bool holds, const char* message)
{
    if (!holds)
        throw VideoEditorError(QString::fromUtf8(message));
}

// The working copy: in a preview, the clips, audio clips and graphic images whose media is offline
// are left out; the graphics are then those resolved for the output's destination.
VideoDesign workingCopy(const VideoDesign& design, const QString& profileID, const QSet<QString>& offline)
{
    // With nothing offline, which includes full quality, the graphics keep their variants
    // unresolved; they are resolved here only when something has to be left out.
    VideoDesign copy = design;
    if (offline.isEmpty())
        return copy;
    copy.clips.removeIf([&](const VideoClip& clip) { return offline.contains(clip.source.path); });
    copy.audio.removeIf([&](const VideoAudioClip& clip) { return offline.contains(clip.source.path); });
    const std::optional<VideoDestination> destination = design.destination(profileID);
    // A variant can name another file than its base graphic, so each graphic is resolved for the
    // destination first and the offline test looks at the file that would be drawn. Graphics
    // without a source file stay.
    QList<VideoGraphic> graphics;
    for (const VideoGraphic& graphic : std::as_const(copy.graphics)) {
        VideoGraphic resolved = graphic.resolved(destination);
        if (!resolved.source || !offline.contains(resolved.source->path))
            graphics.append(std::move(resolved));
    }
    copy.graphics = std::move(graphics);
    return copy;
}

void checkProject(const VideoDesign& design, double duration)
{
    require(within(design.sourceGain, 0, 2) && within(design.brightness, -1, 1) && within(design.contrast, 0, 3) &&
                within(design.saturation, 0, 3) && std::isfinite(duration) && duration > 0,
            "Check the timeline and color settings.");
    for (const VideoTimelineTrack& track : design.tracks) {
        require(within(track.gain, 0, 3) && std::isfinite(track.pan) && std::abs(track.pan) <= 1,
                "Check the mixer gain and balance settings.");
        track.videoEffects.validated(true);
        track.audioEffects.validated();
    }
    for (const VideoTitle& title : design.titles) {
        // A title may end past the project's length and still pass: its span only has to be
        // finite, start at 0 or later and have a positive length.
        bool holds = std::isfinite(title.start) && std::isfinite(title.end) && title.start >= 0 &&
                     title.start < title.end && within(title.size, 12, 240);
        for (const VideoTextLayout& layout : title.layouts)
            holds = holds && std::isfinite(layout.x) && std::isfinite(layout.y) && std::isfinite(layout.width);
        require(holds, "Check the text timing and font size.");
    }
}

void checkGraphics(const VideoDesign& design, const QString& profileID)
{
    for (const VideoGraphic& graphic : design.graphics)
        VideoGraphicRaster::validate(graphic, graphic.layout(profileID));
}

// The aspect and short edge of the output: the profile's in full quality; in a preview the
// project's preview size, landscape for a guided canvas shown as one.
VideoProfileSettings outputSettings(const VideoDesign& design, const VideoOutputProfile& profile, bool fullQuality)
{
    VideoProfileSettings settings = profile.settings;
    if (fullQuality)
        return settings;
    if (design.guidedCanvas && profile.guidedCanvasPreview)
        settings.aspect = VideoAspect::landscape;
    // Only 360 and 720 are taken from the project; a stored 480 or 0 gives a 540 preview.
    settings.shortEdge =
        design.previewShortEdge == 360 || design.previewShortEdge == 720 ? design.previewShortEdge : 540;
    return settings;
}

} // namespace

VideoRenderWork VideoRenderWork::begin(const VideoDesign& design, const VideoOutputProfile& profile,
                                       const QString& directory, bool fullQuality, bool includeOverlays,
                                       std::stop_token stop)
{
    VideoRenderWork work;
    work.profile = profile;
    work.directory = directory;
    work.fullQuality = fullQuality;
    work.includeOverlays = includeOverlays;
    work.stop = std::move(stop);
    // Measured on the caller's design, because leaving an offline clip out of the copy could
    // shorten the timeline.
    work.duration = design.duration();
    if (!fullQuality)
        work.offline = VideoRenderer::offlineSources(design);
    const QString profileID = profile.id();
    work.design = workingCopy(design, profileID, work.offline);
    const VideoDesign& copy = work.design;

    profile.settings.validated();
    checkProject(copy, work.duration);
    checkGraphics(copy, profileID);

    work.settings = outputSettings(copy, profile, fullQuality);
    work.outputSize = {double(work.settings.width()), double(work.settings.height())};
    work.canvasSize = copy.guidedCanvas ? CreatorGuidedGeometry::workingCanvasSize(work.outputSize) : work.outputSize;

    copy.masterAudioEffects.validated();
    copy.masterVideoEffects.validated(true);
    require(within(copy.masterGain, 0, 1), "Check the master audio level.");
    work.masterActive = copy.masterAudioEffects.isActive();
    // Master effects work on the whole mix, so a preview with them active has to pre-render its
    // spans just as full quality does.
    work.renderOffline = fullQuality || work.masterActive;

    // Both ends are seeded so that the slices cover the whole project: without further cuts there
    // is one slice, and cuts at 2 and 5 s in a 10 s project give 0 to 2, 2 to 5 and 5 to 10.
    work.cutTimes = {0.0, work.duration};
    return work;
}
