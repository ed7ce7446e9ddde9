/*
 * Builds a new project around one video for a chosen aspect. The aspect decides the destinations,
 * which all get the same profile, and the fill decides the layout: blur and image put a backdrop
 * clip on the first track and the main clip on a second one, while other fills use the main clip
 * alone. Audio is separated last, once the clips and tracks are in place.
 */
#include "reframe/VideoConversion.h"

#include "model/VideoEditorError.h"
#include "model/VideoEffectSlot.h"
#include "model/VideoProfileSettings.h"
#include "model/VideoTimelineTrack.h"

#include "timeline/VideoTimelineAppend.h"

#include <cmath>

namespace VideoConversion {

QList<VideoDestination> destinations(VideoAspect aspect)
{
    switch (aspect) {
    case VideoAspect::portrait:
        return {VideoDestination::tikTok, VideoDestination::instagramReels, VideoDestination::youtubeShorts,
                VideoDestination::facebookReels, VideoDestination::snapchat};
    case VideoAspect::landscape:
    case VideoAspect::classic:
        return {VideoDestination::youtube};
    case VideoAspect::square:
        return {VideoDestination::facebookFeed};
    case VideoAspect::feed:
        return {VideoDestination::instagramFeed};
    }
    return {};
}

VideoDesign design(const VideoMediaReference& source, double duration, bool hasAudio, VideoAspect aspect,
                   VideoConversionFill fill, double x, double y, const std::optional<VideoMediaReference>& background,
                   const std::optional<QList<ReframeKeyframe>>& reframeKeys, UuidSource& uuids)
{
    // Refuses NaN and infinity as well, since the duration sets the length of the clips below.
    if (!std::isfinite(duration) || duration <= 0)
        throw VideoEditorError(QStringLiteral("Choose a playable video."));
    if (fill == VideoConversionFill::image && !background)
        throw VideoEditorError(QStringLiteral("Choose a background image."));

    VideoDesign project;
    project.destinations = destinations(aspect);
    for (VideoDestination destination : project.destinations)
        project.overrides.insert(rawValue(destination),
                                 VideoProfileSettings{aspect, 1080, 30, VideoQuality::high});

    VideoClip main(source, duration, uuids);
    main.hasSourceAudio = hasAudio;
    const bool crop = fill == VideoConversionFill::crop;
    VideoFraming framing(crop, x, y, 1, 0, 0, 0);
    framing.reframeKeys = reframeKeys;
    // Keys passed with another fill are still stored, but following is on only for a crop that has
    // at least one key.
    framing.reframeEnabled = crop && reframeKeys && !reframeKeys->isEmpty();
    main.frames.insert(rawValue(aspect), framing);

    if (fill == VideoConversionFill::blur || fill == VideoConversionFill::image) {
        project.tracks.first().name = QStringLiteral("Background");
        // An image fill has a background by the check above; a blur without one uses the video
        // itself as its backdrop.
        VideoClip backdrop(background.value_or(source), duration, uuids);
        // The main clip alone carries sound, so a backdrop made from the same video does not
        // double it.
        backdrop.sourceAudioEnabled = false;
        backdrop.hasSourceAudio = false;
        if (fill == VideoConversionFill::image) {
            backdrop.outPoint = stillOutPoint;
            // The still is held for the video's whole duration, so the backdrop lasts as long as
            // the main clip.
            backdrop.freezeDuration = duration;
        } else {
            VideoEffectSlot blur(VideoEffectKind::blur, uuids);
            blur.amount = backgroundBlur;
            backdrop.videoEffects.effectSlots = {blur};
        }
        project.clips = {backdrop};
        const VideoTimelineTrack track(uuids.make(), QStringLiteral("Video"), VideoTrackKind::video);
        project.tracks.append(track);
        // A clip names its track by id, so taking the new track's id is what places the main clip
        // there.
        main.trackID = track.id;
    }
    const QUuid mainID = main.id;
    project.clips.append(main);

    // Must follow the append, because the clip is identified by its id within the project.
    if (hasAudio)
        VideoTimelineEditing::separateAudio(mainID, true, false, project, uuids);
    return project;
}

} // namespace VideoConversion
