/*
 * Builds the hook kinds that set a cut-out of the chosen clip against a new background, with an
 * optional headline. The input checks come first and throw a VideoEditorError; then a copy of the
 * project receives two tracks, two clips and perhaps a title, all sharing one start, length and
 * set of destinations. The new layers are collected as items, registered as the hook and returned
 * with the projects before and after. The caller's design is not modified, so a throw leaves it as
 * it was.
 */
#include "hooks/CreatorHooks.h"

#include "model/VideoDesign.h"
#include "model/VideoEditorError.h"

#include <algorithm>
#include <cmath>

namespace CreatorHooks {

namespace {

QString chooseClipMessage()
{
    return QStringLiteral("Choose a video clip and a point inside it for this hook.");
}

VideoTimelineTrack hookTrack(const QString& name, UuidSource& uuids)
{
    return VideoTimelineTrack(uuids.make(), QString::fromUtf16(trackPrefix) + name, VideoTrackKind::video);
}

} // namespace

CreatorHookResult scene(CreatorHook kind, const QUuid& sourceID, double at, double duration,
                        const VideoMediaReference& background, double backgroundDuration, const QString& headline,
                        const std::optional<QString>& profileID, const VideoDesign& design, UuidSource& uuids)
{
    if (!existingItems(design).isEmpty())
        throw VideoEditorError(existingMessage());
    if (kind == CreatorHook::bigWords)
        throw VideoEditorError(chooseClipMessage());
    const auto found = std::find_if(design.clips.cbegin(), design.clips.cend(),
                                    [&](const VideoClip& clip) { return clip.id == sourceID; });
    if (found == design.clips.cend())
        throw VideoEditorError(chooseClipMessage());
    const VideoClip& source = *found;
    const double clipEnd = source.position + source.duration();
    // The finite tests must stay: NaN would pass the comparisons that follow them. The clip's end
    // itself is outside, since no time would be left there.
    if (source.source.isHookStillImage() || !std::isfinite(at) || !std::isfinite(duration) || duration <= 0
        || at < source.position || at >= clipEnd)
        throw VideoEditorError(chooseClipMessage());

    QSet<VideoDestination> destinations = design.editingDestinations(profileID);
    // A scoped clip narrows the edit to the destinations it appears in; an unscoped one leaves the
    // set as it is. An empty set is refused because the new layers would show nowhere.
    if (source.destinationScope)
        destinations.intersect(*source.destinationScope);
    if (destinations.isEmpty())
        throw VideoEditorError(QStringLiteral("This clip is not visible in the selected format."));

    // The hook ends with its clip: with a clip end of 14 s, a start of 12.5 s and a duration of 3
    // s, the length is 1.5 s.
    const double length = std::min(clipEnd - at, duration);
    // A stored project may hold a frame rate of 0.
    const double frame = 1.0 / std::max(design.timelineFPS, 1);
    const bool stillBackground = background.isHookStillImage();
    // At 30 frames a second a rest of 0.02 s is shorter than one frame and is refused. A moving
    // background may fall short by up to a millisecond, which absorbs rounding; a still can be
    // held for any length.
    if (length < frame || !std::isfinite(backgroundDuration) || backgroundDuration <= 0
        || (!stillBackground && length > backgroundDuration + 0.001))
        throw VideoEditorError(
            QStringLiteral("Choose a background video at least as long as the hook, or shorten the hook."));

    VideoDesign work = design;
    work.prepareTitleDestinations(destinations);

    const VideoTimelineTrack backgroundTrack = hookTrack(QStringLiteral("Background"), uuids);
    const VideoTimelineTrack artistTrack = hookTrack(QStringLiteral("Artist"), uuids);
    work.tracks << backgroundTrack << artistTrack;

    VideoClip backdrop(background, backgroundDuration, uuids);
    backdrop.position = at;
    backdrop.trackID = backgroundTrack.id;
    backdrop.destinationScope = destinations;
    backdrop.sourceAudioEnabled = false;
    if (stillBackground) {
        // A still supplies one frame of source, and the freeze duration stretches it over the
        // hook.
        backdrop.outPoint = std::min(frame, backgroundDuration);
        backdrop.freezeDuration = length;
    } else {
        backdrop.outPoint = length;
    }

    // A held source clip shows one frame, so its cut-out holds that frame too.
    const bool held = kind == CreatorHook::freeze || source.freezeDuration.has_value();
    // The copy inherits the source's remaining settings, such as its speed and effects. It needs
    // its own id, because clips are looked up by id and the source clip stays in the project.
    VideoClip artist = source;
    artist.id = uuids.make();
    artist.position = at;
    artist.trackID = artistTrack.id;
    artist.destinationScope = destinations;
    artist.inPoint = source.sourceTime(at);
    // Source time runs at the clip's speed: 3 s of hook at speed 2 use 6 s of source, cut off at
    // the source's out point.
    artist.outPoint = std::min(artist.inPoint + (held ? frame : length * source.speed), source.outPoint);
    artist.freezeDuration = held ? std::optional<double>(length) : std::nullopt;
    // The copy is muted and detached from the companion sound and the attribute group, which stay
    // with the source clip.
    artist.sourceAudioEnabled = false;
    artist.companionAudioID = std::nullopt;
    artist.linkedAV = false;
    artist.attributeGroupID = std::nullopt;
    artist.attributesLinked = false;
    // The source may have its effects switched off, so they are enabled for the cut-out.
    artist.videoEffects.enabled = true;
    artist.videoEffects.effectSlots.append(VideoEffectSlot(VideoEffectKind::personCutout, uuids));

    work.clips << backdrop << artist;
    QSet<VideoTimelineSelection> items{VideoTimelineSelection::video(backdrop.id),
                                       VideoTimelineSelection::video(artist.id)};

    // Trimming serves just this test; the title keeps the text as typed.
    if (!headline.trimmed().isEmpty()) {
        const QString trackID = work.addTitleTrack(destinations, std::nullopt, uuids);
        for (VideoTitleTrack& track : work.titleTracks) {
            if (track.id == trackID)
                track.name = QString::fromUtf16(trackPrefix) + QStringLiteral("Headline");
        }
        VideoTitle title;
        title.id = uuids.make();
        title.text = headline;
        title.start = at;
        title.end = at + length;
        title.titleTrackID = trackID;
        title.destinationScope = destinations;
        title.font = QStringLiteral("Anton-Regular");
        title.size = 110;
        title.backdrop = false;
        title.layouts.insert(QString(VideoTextLayout::sharedKey), VideoTextLayout{0.5, 0.18, 0.84, 0});
        work.titles << title;
        items.insert(VideoTimelineSelection::title(title.id));
    }

    // Comes after the headline, so that the registered items include its title.
    registerHook(kind, items, work);
    return CreatorHookResult{design, work, items};
}

} // namespace CreatorHooks
