/*
 * Pairs clips with their sound, packs the clips of the first video track and places single items
 * on the timeline. packPrimary takes its order from primaryOrder unless the caller gives one, and
 * moves each clip with its members through moveSingle, which does the range and track checks.
 * Items are looked up by id again at each step, so an order of ids stays usable while positions
 * change. setMagneticEnabled joins these steps and then lets CaptionSourceTiming compare the old
 * and new project.
 */
#include "VideoTimelinePrimaryLane.h"

#include "VideoTimelineEditing.h"
#include "VideoTimelineLookup.h"

#include "model/CaptionSourceTiming.h"
#include "model/VideoDesign.h"

#include <algorithm>
#include <cmath>

namespace VideoTimelineEditing {

using Kind = VideoTimelineSelection::Kind;
using namespace VideoTimelineLookup;

namespace {

// The track exists and is of the kind; an absent track id always passes.
bool acceptsTrack(const VideoDesign& design, const std::optional<QUuid>& trackID, VideoTrackKind kind)
{
    if (!trackID)
        return true;
    const qsizetype index = trackIndex(design, *trackID);
    return index >= 0 && design.tracks[index].kind == kind;
}

template <typename Overlay>
void placeOverlay(Overlay& overlay, double position)
{
    // Written so that a span that is not a number also ends up at the minimum.
    const double length = std::max(minimumDuration, overlay.end - overlay.start);
    // The length comes from the old start and end, so it has to be computed before this line
    // overwrites the start. A title from 2 to 5 moved to 10 ends at 13, its length of 3 being
    // above the minimum.
    overlay.start = position;
    overlay.end = position + length;
}

} // namespace

bool setLinked(bool linked, const VideoTimelineSelection& item, VideoDesign& design)
{
    const std::optional<VideoTimelineSelection> partner = companion(item, design);
    if (!partner)
        return false;
    const VideoTimelineSelection pair[] = {item, *partner};
    // The freeze check covers both members before the first write, so a refusal cannot leave one
    // half linked. Unlinking skips it, which lets stretch detach a clip that is a freeze frame or
    // is about to become one.
    if (linked) {
        for (const VideoTimelineSelection& member : pair) {
            if (member.kind != Kind::video)
                continue;
            const qsizetype index = clipIndex(design, member.id);
            if (index >= 0 && design.clips[index].freezeDuration)
                return false;
        }
    }
    for (const VideoTimelineSelection& member : pair) {
        if (member.kind == Kind::video) {
            if (const qsizetype index = clipIndex(design, member.id); index >= 0)
                design.clips[index].linkedAV = linked;
        } else if (const qsizetype index = audioIndex(design, member.id); index >= 0) {
            design.audio[index].linkedAV = linked;
        }
    }
    return true;
}

void setMagneticEnabled(bool enabled, VideoDesign& design)
{
    // The copy is taken before any change because reconcile needs the project as it was. Switching
    // the magnet off moves nothing; gaps are closed only on the way in.
    const VideoDesign before = design;
    design.magneticEnabled = enabled;
    if (enabled)
        packPrimary(std::nullopt, design);
    CaptionSourceTiming::reconcile(before, design, {});
}

// List order alone decides which lane is primary, so reordering design.tracks can change it.
std::optional<QUuid> primaryTrack(const VideoDesign& design)
{
    for (const VideoTimelineTrack& track : design.tracks) {
        if (track.kind == VideoTrackKind::video)
            return track.id;
    }
    return std::nullopt;
}

QList<QUuid> primaryOrder(const VideoDesign& design)
{
    const std::optional<QUuid> primary = primaryTrack(design);
    if (!primary)
        return {};
    QList<qsizetype> indices;
    for (qsizetype i = 0; i < design.clips.size(); ++i) {
        if (design.clips[i].trackID == *primary)
            indices.append(i);
    }
    // Sorts indices instead of the clips, so the project's own list keeps its order.
    std::stable_sort(indices.begin(), indices.end(),
                     [&](qsizetype a, qsizetype b) { return design.clips[a].position < design.clips[b].position; });
    QList<QUuid> ids;
    ids.reserve(indices.size());
    for (qsizetype index : indices)
        ids.append(design.clips[index].id);
    return ids;
}

// An order passed in should name each clip of the lane once. A clip left out is not moved and may
// overlap the packed ones, and an id named twice ends up at its last turn, leaving a gap at the
// first.
void packPrimary(const std::optional<QList<QUuid>>& order, VideoDesign& design)
{
    const std::optional<QUuid> primary = primaryTrack(design);
    if (!primary)
        return;
    const QList<QUuid> ids = order ? *order : primaryOrder(design);

    double cursor = 0;
    for (const QUuid& id : ids) {
        const auto found = std::find_if(design.clips.cbegin(), design.clips.cend(), [&](const VideoClip& clip) {
            return clip.id == id && clip.trackID == *primary;
        });
        if (found == design.clips.cend())
            continue;
        // Position and duration are copied because the loop below moves the clip itself, while its
        // partner's new place must still be computed from the old position.
        const double clipPosition = found->position;
        const double clipDuration = found->duration();
        const VideoTimelineSelection item = VideoTimelineSelection::video(id);

        double lead = 0;
        if (isLinked(item, design)) {
            if (const std::optional<VideoTimelineSelection> partner = companion(item, design)) {
                // How far the partner starts ahead of the clip, or 0 when it starts with the clip
                // or later.
                if (const std::optional<VideoTimelineRange> partnerRange = range(*partner, design))
                    lead = std::max(clipPosition - partnerRange->position, 0.0);
            }
        }
        // Makes room for a sound that starts early. With the cursor at 0, a clip at 5 and its
        // sound at 4.5, the lead is 0.5: the clip lands at 0.5 and the sound at 0.5 - 5 + 4.5 = 0.
        // Once the cursor has passed the lead, this changes nothing.
        cursor = std::max(cursor, lead);

        for (const VideoTimelineSelection& member : members(item, design)) {
            if (const std::optional<VideoTimelineRange> memberRange = range(member, design))
                moveSingle(member, cursor - clipPosition + memberRange->position, std::nullopt, design);
        }
        cursor += clipDuration;
    }
}

void moveSingle(const VideoTimelineSelection& item, double position, const std::optional<QUuid>& trackID,
                VideoDesign& design)
{
    // Must come before the clamp, since std::max would hand a value that is not a number, or
    // positive infinity, straight through.
    if (!std::isfinite(position))
        return;
    position = std::max(position, 0.0);

    switch (item.kind) {
    case Kind::video: {
        const qsizetype index = clipIndex(design, item.id);
        if (index < 0 || !acceptsTrack(design, trackID, VideoTrackKind::video))
            return;
        VideoClip& clip = design.clips[index];
        if (trackID)
            clip.trackID = *trackID;
        clip.position = position;
        return;
    }
    case Kind::audio: {
        const qsizetype index = audioIndex(design, item.id);
        if (index < 0 || !acceptsTrack(design, trackID, VideoTrackKind::audio))
            return;
        VideoAudioClip& sound = design.audio[index];
        if (trackID)
            sound.trackID = *trackID;
        sound.position = position;
        return;
    }
    case Kind::title: {
        const qsizetype index = titleIndex(design, item.id);
        if (index >= 0)
            placeOverlay(design.titles[index], position);
        return;
    }
    case Kind::graphic: {
        const qsizetype index = graphicIndex(design, item.id);
        if (index >= 0)
            placeOverlay(design.graphics[index], position);
        return;
    }
    }
}

} // namespace VideoTimelineEditing
