// The captions made from a clip: which source id they carry, finding them, and showing or hiding
// them per output.

#include "VideoDesign.h"

#include <algorithm>
#include <cmath>

namespace {

// The pointer refers into the design's own list and is valid only until that list changes. It is
// null when no clip has the id.
const VideoClip* findClip(const VideoDesign& design, const QUuid& id)
{
    const auto found = std::find_if(design.clips.cbegin(), design.clips.cend(),
                                    [&](const VideoClip& clip) { return clip.id == id; });
    return found == design.clips.cend() ? nullptr : &*found;
}

const VideoAudioClip* findAudio(const VideoDesign& design, const QUuid& id)
{
    const auto found = std::find_if(design.audio.cbegin(), design.audio.cend(),
                                    [&](const VideoAudioClip& clip) { return clip.id == id; });
    return found == design.audio.cend() ? nullptr : &*found;
}

// The audio clip plays exactly the clip's source range at the clip's place and speed.
bool mirrors(const VideoAudioClip& sound, const VideoClip& clip)
{
    // The source must be equal, while times and speed may differ by less than the tolerance, which
    // absorbs rounding. In points 2.0 and 2.0000005 match; 2.0 and 2.00001 do not.
    constexpr double tolerance = 1e-6;
    return sound.source == clip.source && std::abs(sound.inPoint - clip.inPoint) < tolerance
        && std::abs(sound.outPoint - clip.outPoint) < tolerance && std::abs(sound.position - clip.position) < tolerance
        && std::abs(sound.speed - clip.speed) < tolerance;
}

} // namespace

// A linked picture and sound resolve to one id, the sound's, so captions are found from either
// half. A video clip without such a partner uses its own id, and a selection whose clip is gone
// has none.
std::optional<QUuid> VideoDesign::captionSourceID(const VideoTimelineSelection& selection) const
{
    switch (selection.kind) {
    case VideoTimelineSelection::Kind::audio:
        return findAudio(*this, selection.id) ? std::optional(selection.id) : std::nullopt;
    case VideoTimelineSelection::Kind::video: {
        const VideoClip* clip = findClip(*this, selection.id);
        if (!clip)
            return std::nullopt;
        const VideoAudioClip* companion = clip->companionAudioID ? findAudio(*this, *clip->companionAudioID) : nullptr;
        // Linked: both halves exist, name each other and have their link switched on.
        if (companion && companion->companionVideoID == clip->id && clip->linkedAV && companion->linkedAV
            && mirrors(*companion, *clip))
            return companion->id;
        return clip->id;
    }
    case VideoTimelineSelection::Kind::title:
    case VideoTimelineSelection::Kind::graphic: return std::nullopt;
    }
    return std::nullopt;
}

QSet<QUuid> VideoDesign::sourceCaptionIDs(const VideoTimelineSelection& selection) const
{
    const std::optional<QUuid> source = captionSourceID(selection);
    if (!source)
        return {};
    // Captions may carry the video's id although the pair now resolves to the sound's. With sound
    // S and video V, both ids are accepted, but only if V itself resolves to S at present;
    // otherwise V's captions stay separate.
    std::optional<QUuid> alternative;
    if (const VideoAudioClip* sound = findAudio(*this, *source); sound && sound->companionVideoID) {
        if (captionSourceID(VideoTimelineSelection::video(*sound->companionVideoID)) == source)
            alternative = sound->companionVideoID;
    }
    QSet<QUuid> ids;
    for (const VideoTitle& title : titles) {
        // The first test is needed because two empty optionals compare equal. Without it, every
        // title that has no source would match whenever there is no alternative.
        if (title.captionSourceID && (title.captionSourceID == source || title.captionSourceID == alternative))
            ids.insert(title.id);
    }
    return ids;
}

QSet<QUuid> VideoDesign::sourceCaptionIDs(const VideoTimelineSelection& selection,
                                          const std::optional<QString>& profileID) const
{
    QSet<QUuid> ids = sourceCaptionIDs(selection);
    if (ids.isEmpty())
        return ids;
    const QSet<VideoDestination> reached = editingDestinations(profileID);
    const QSet<VideoDestination> enabled(destinations.cbegin(), destinations.cend());
    for (const VideoTitle& title : titles) {
        // A caption without a scope counts as shown in all enabled destinations. It is kept if it
        // shares at least one destination with those the edit reaches.
        if (ids.contains(title.id) && !title.destinationScope.value_or(enabled).intersects(reached))
            ids.remove(title.id);
    }
    return ids;
}

// One visible caption is enough for true. With an output given, captions scoped away from its
// destination are skipped and the flag is read from the variant shown there; without one, the
// title's own flag is used. An unset flag means visible.
bool VideoDesign::sourceCaptionsVisible(const VideoTimelineSelection& selection,
                                        const std::optional<QString>& profileID) const
{
    const QSet<QUuid> ids = sourceCaptionIDs(selection, profileID);
    if (ids.isEmpty())
        return false;
    std::optional<VideoDestination> shown;
    if (profileID)
        shown = destination(*profileID);
    for (const VideoTitle& title : titles) {
        if (!ids.contains(title.id))
            continue;
        if (shown && title.destinationScope && !title.destinationScope->contains(*shown))
            continue;
        const bool hidden = shown ? title.resolved(shown).captionHidden == true : title.captionHidden == true;
        if (!hidden)
            return true;
    }
    return false;
}

void VideoDesign::toggleSourceCaptions(const VideoTimelineSelection& selection, const std::optional<QString>& profileID)
{
    // The state is read once, before the first setTitle call changes it, so all captions get the
    // same value. If one of three is already hidden, the first toggle hides the other two as well
    // instead of swapping them.
    const bool hide = sourceCaptionsVisible(selection, profileID);
    for (const QUuid& id : sourceCaptionIDs(selection, profileID))
        setTitle(id, &VideoTitle::captionHidden, hide, profileID);
}
