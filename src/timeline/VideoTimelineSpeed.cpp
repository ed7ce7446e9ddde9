/*
 * Changes playback speed and fits items to a wanted length. retime checks every member first, then
 * writes speeds and positions, then ripples and finally reconciles captions, reading old values
 * from a copy made before the first write. stretch chooses by item: overlays go to trim, clips of
 * a frame or less become freeze frames, and the rest pass through retime with a computed speed.
 */
#include "VideoTimelineSpeed.h"

#include "VideoTimelineEditing.h"
#include "VideoTimelineLength.h"
#include "VideoTimelineLookup.h"
#include "VideoTimelineMoveTrim.h"
#include "VideoTimelinePrimaryLane.h"

#include "model/CaptionSourceTiming.h"
#include "model/ClipTiming.h"
#include "model/VideoDesign.h"
#include "model/VideoEditorError.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace VideoTimelineEditing {

using Kind = VideoTimelineSelection::Kind;
using namespace VideoTimelineLookup;

namespace {

// Lets a neighbour that touches the old end count as a follower even when rounding puts its start
// slightly earlier.
constexpr double followerTolerance = 1e-6;

// One item to be retimed with its range from before the edit, kept by value so that later writes
// to the project do not alter it.
struct Entry {
    VideoTimelineSelection item;
    VideoTimelineRange old;
    double newDuration = 0;
};

bool isFreezeFrame(const VideoTimelineSelection& item, const VideoDesign& design)
{
    if (item.kind != Kind::video)
        return false;
    const qsizetype index = clipIndex(design, item.id);
    return index >= 0 && design.clips[index].freezeDuration.has_value();
}

// Anything that is not a video clip is looked up as audio, so callers must rule out titles and
// graphics first, as retime does.
void setPlayback(const VideoTimelineSelection& item, double speed, double position, VideoDesign& design)
{
    if (item.kind == Kind::video) {
        if (const qsizetype index = clipIndex(design, item.id); index >= 0) {
            design.clips[index].speed = speed;
            design.clips[index].position = position;
        }
    } else if (const qsizetype index = audioIndex(design, item.id); index >= 0) {
        design.audio[index].speed = speed;
        design.audio[index].position = position;
    }
}

std::optional<QUuid> trackOf(const VideoTimelineSelection& item, const VideoDesign& design)
{
    if (item.kind == Kind::video) {
        const qsizetype index = clipIndex(design, item.id);
        return index >= 0 ? std::optional(design.clips[index].trackID) : std::nullopt;
    }
    const qsizetype index = audioIndex(design, item.id);
    return index >= 0 ? std::optional(design.audio[index].trackID) : std::nullopt;
}

// Elements of the member's kind on its track starting no earlier than just before the time, in list order.
QList<VideoTimelineSelection> followers(const VideoTimelineSelection& member, double oldEnd, const VideoDesign& design)
{
    QList<VideoTimelineSelection> result;
    const std::optional<QUuid> track = trackOf(member, design);
    if (!track)
        return result;
    const auto collect = [&](const auto& elements) {
        for (const auto& element : elements) {
            // An element that starts before the old end, overlapping the member, is not a follower
            // and stays in place during a ripple.
            if (element.trackID == *track && element.position >= oldEnd - followerTolerance)
                result.append({member.kind, element.id});
        }
    };
    if (member.kind == Kind::video)
        collect(design.clips);
    else
        collect(design.audio);
    return result;
}

} // namespace

bool retime(const VideoTimelineSelection& item, double speed, bool ripple, VideoDesign& design)
{
    try {
        // validate reports a speed it rejects by throwing; the exception is turned into a plain
        // refusal here.
        ClipTiming::validate(speed);
    } catch (const VideoEditorError&) {
        return false;
    }
    const std::optional<VideoTimelineRange> itemRange = range(item, design);
    if (!itemRange || (item.kind != Kind::video && item.kind != Kind::audio))
        return false;
    const double anchor = itemRange->position;
    const double oldSpeed = itemRange->speed;

    // The members are fixed before any write and also serve below to keep retimed items out of the
    // ripple.
    const QList<VideoTimelineSelection> retimed = members(item, design);
    for (const VideoTimelineSelection& member : retimed) {
        if (isFreezeFrame(member, design))
            return false;
    }
    QList<Entry> entries;
    for (const VideoTimelineSelection& member : retimed) {
        const std::optional<VideoTimelineRange> old = range(member, design);
        if (!old)
            return false;
        // The length on the timeline is source time divided by speed: 6 seconds of source at speed
        // 2 last 3 seconds.
        const double newDuration = (old->sourceOut - old->sourceIn) / speed;
        if (!reachesMinimum(newDuration))
            return false;
        entries.append({member, *old, newDuration});
    }
    // Refuses only when all members already run at this speed. If the members of a pair differ,
    // the call goes on and brings them to the same speed.
    if (std::all_of(entries.cbegin(), entries.cend(), [&](const Entry& entry) { return entry.old.speed == speed; }))
        return false;

    const VideoDesign before = design;
    for (const Entry& entry : std::as_const(entries)) {
        // Scales the distance to the item so that the same source moments stay opposite each
        // other. Going from speed 1 to 2 with the item at 10 and its sound at 12, the sound moves
        // to 10 + 0.5 * 2 = 11. The item itself has distance 0 and stays. Slowing down can push an
        // earlier partner below 0, hence the clamp in the next line.
        const double position = anchor + (oldSpeed / speed) * (entry.old.position - anchor);
        setPlayback(entry.item, speed, std::max(position, 0.0), design);
    }

    if (ripple) {
        // All shifts are gathered before anything moves, so each follower is judged by the old
        // layout.
        QHash<VideoTimelineSelection, double> shifts;
        for (const Entry& entry : std::as_const(entries)) {
            const double oldEnd = entry.old.end();
            const std::optional<VideoTimelineRange> now = range(entry.item, design);
            // Uses the end actually reached, including any clamp at 0. An item that ended at 6 and
            // now ends at 3 gives a shift of -3.
            const double shift = (now ? now->end() : oldEnd) - oldEnd;
            for (const VideoTimelineSelection& follower : followers(entry.item, oldEnd, before)) {
                for (const VideoTimelineSelection& moving : members(follower, before)) {
                    // The first shift found for an item wins. A linked follower can be reached
                    // through both the video and the audio track, and would otherwise be shifted
                    // twice.
                    if (!retimed.contains(moving) && !shifts.contains(moving))
                        shifts.insert(moving, shift);
                }
            }
        }
        for (auto it = shifts.cbegin(); it != shifts.cend(); ++it) {
            // The old position comes from the copy, so the unordered walk through the hash does
            // not affect the result.
            if (const std::optional<VideoTimelineRange> old = range(it.key(), before))
                moveSingle(it.key(), old->position + it.value(), std::nullopt, design);
        }
    }

    CaptionSourceTiming::reconcile(before, design, {});
    return true;
}

bool stretch(const VideoTimelineSelection& item, double duration, VideoDesign& design)
{
    if (!std::isfinite(duration) || !(duration > 0))
        return false;
    const std::optional<VideoTimelineRange> r = range(item, design);
    if (!r)
        return false;
    const double span = r->sourceOut - r->sourceIn;

    if (item.isOverlay()) {
        // trim takes a change of the end, not a length: an overlay of 4 seconds asked to last 6
        // gets +2.
        trim(item, VideoTimelineTrimEdge::end, duration - std::max(span, 0.0) / r->speed, design);
        return true;
    }

    if (item.kind == Kind::video) {
        const qsizetype index = clipIndex(design, item.id);
        if (index < 0)
            return false;
        // Length of one timeline frame in seconds, for example 0.04 at 25 frames per second.
        const double oneFrame = 1.0 / design.timelineFPS;
        if (design.clips[index].freezeDuration || span <= oneFrame + 1e-6) {
            // The link goes first because a freeze frame may not be linked. setLinked only sets
            // flags, so the index found above still points at the clip.
            setLinked(false, item, design);
            VideoClip& clip = design.clips[index];
            // No item may become shorter than the minimum.
            clip.freezeDuration = std::max(duration, minimumDuration);
            clip.sourceAudioEnabled = false;
            return true;
        }
    }

    // A source span of 6 seconds fitted into 3 gives speed 2. Fitted into 100 it would need 0.06,
    // so the clamp gives 0.1 and the item lasts 60 seconds instead.
    return retime(item, std::clamp(span / duration, 0.1, 8.0), false, design);
}

} // namespace VideoTimelineEditing
