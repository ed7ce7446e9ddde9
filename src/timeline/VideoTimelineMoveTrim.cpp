/*
 * Moves and trims items together with their linked partners. The public edits read ranges and lane
 * order first, work out one offset or delta that suits all members, and apply it to a copy of the
 * project. After that the primary lane is settled where needed, captions are reconciled against
 * the earlier state, and the copy replaces the project. Trimming is split into a shared clamp, a
 * pure calculation on one range, and a write back into the fields of each kind of element.
 */
#include "VideoTimelineMoveTrim.h"

#include "VideoTimelineEditing.h"
#include "VideoTimelineLookup.h"
#include "VideoTimelinePrimaryLane.h"

#include "model/CaptionSourceTiming.h"
#include "model/VideoDesign.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VideoTimelineEditing {

using Kind = VideoTimelineSelection::Kind;
using Edge = VideoTimelineTrimEdge;
using namespace VideoTimelineLookup;

namespace {

constexpr double largest = std::numeric_limits<double>::max();

// An item with its range as it was before the edit, so that new positions don't depend on the
// order in which members are moved.
struct Placed {
    VideoTimelineSelection item;
    VideoTimelineRange range;
};

// The members' ranges, read before anything moves; members without one are left out.
QList<Placed> rangesOf(const QSet<VideoTimelineSelection>& items, const VideoDesign& design)
{
    QList<Placed> placed;
    for (const VideoTimelineSelection& item : items) {
        if (const std::optional<VideoTimelineRange> found = range(item, design))
            placed.append({item, *found});
    }
    return placed;
}

double earliest(const QList<Placed>& placed)
{
    // Stays at infinity for an empty list, in which case the negated value puts no limit on an
    // offset.
    double first = std::numeric_limits<double>::infinity();
    for (const Placed& member : placed)
        first = std::min(first, member.range.position);
    return first;
}

// Drops the moved clip into the recorded lane order before the first clip whose midpoint lies after
// its new start, then closes the lane; a clip that left the lane just closes the gap.
void settlePrimaryLane(const QUuid& clipID, const QList<QUuid>& recordedOrder, VideoDesign& design)
{
    const qsizetype index = clipIndex(design, clipID);
    if (index < 0)
        return;
    const VideoClip& moved = design.clips[index];
    // Off the primary track, the lane needs closing only if the clip was in it before; a move
    // between other tracks leaves it alone.
    if (moved.trackID != primaryTrack(design)) {
        if (recordedOrder.contains(clipID))
            packPrimary(std::nullopt, design);
        return;
    }
    QList<QUuid> order = recordedOrder;
    // The clip must not be compared with its own midpoint, nor appear twice once it is inserted
    // again.
    order.removeAll(clipID);
    // Without a later midpoint the clip goes last.
    qsizetype insertAt = order.size();
    for (qsizetype i = 0; i < order.size(); ++i) {
        const qsizetype other = clipIndex(design, order[i]);
        if (other < 0)
            continue;
        const VideoClip& clip = design.clips[other];
        // With A at 0 to 4 and B at 4 to 10, a clip dropped at 3 is past A's midpoint 2 but before
        // B's 7, so it lands between them. A start exactly on a midpoint goes after that clip.
        if (moved.position < clip.position + clip.duration() / 2) {
            insertAt = i;
            break;
        }
    }
    order.insert(insertAt, clipID);
    packPrimary(order, design);
}

// Written so that NaN fails each test. The source end must be finite and within the source, which
// overlays and freeze frames meet through their huge finite source duration.
bool usable(const VideoTimelineRange& range)
{
    return std::isfinite(range.position) && range.position >= 0 && std::isfinite(range.sourceIn)
        && range.sourceIn >= 0 && std::isfinite(range.sourceOut) && range.duration() > 0
        && std::isfinite(range.sourceDuration) && range.sourceOut <= range.sourceDuration;
}

} // namespace

void move(const VideoTimelineSelection& item, double position, const std::optional<QUuid>& trackID,
          VideoDesign& design)
{
    if (!std::isfinite(position))
        return;
    const std::optional<VideoTimelineRange> itemRange = range(item, design);
    if (!itemRange)
        return;
    // Checked before anything is copied, so a wrong track cancels the whole move, partner
    // included.
    if (trackID && !item.isOverlay()) {
        const qsizetype index = trackIndex(design, *trackID);
        const VideoTrackKind kind = item.kind == Kind::video ? VideoTrackKind::video : VideoTrackKind::audio;
        if (index < 0 || design.tracks[index].kind != kind)
            return;
    }

    const VideoDesign before = design;
    VideoDesign work = design;
    const QList<Placed> moving = rangesOf(expandedSelection({item}, work), work);
    // Recorded before the move, since settlePrimaryLane has to know whether the clip was in the
    // lane and in what order the others stood.
    const QList<QUuid> recordedOrder = primaryOrder(work);
    // The limit comes from the earliest member, not from the item. Moving an item from 5 to 1 asks
    // for -4, but a linked piece at 2 allows only -2, so the item stops at 3 and the spacing is
    // kept.
    const double offset = std::max(position - itemRange->position, -earliest(moving));

    std::optional<QUuid> movedClip;
    for (const Placed& member : moving) {
        // A partner gets no track and so stays on its own; a video track would not suit the linked
        // sound.
        const std::optional<QUuid> track = member.item == item && !item.isOverlay() ? trackID : std::nullopt;
        moveSingle(member.item, member.range.position + offset, track, work);
        if (member.item.kind == Kind::video)
            movedClip = member.item.id;
    }
    if (work.magneticEnabled && movedClip)
        settlePrimaryLane(*movedClip, recordedOrder, work);

    CaptionSourceTiming::reconcile(before, work, {});
    design = std::move(work);
}

void moveGroup(const QSet<VideoTimelineSelection>& items, double delta, VideoDesign& design)
{
    if (!std::isfinite(delta))
        return;
    const VideoDesign before = design;
    VideoDesign work = design;
    const QSet<VideoTimelineSelection> expanded = expandedSelection(items, work);
    const QList<Placed> moving = rangesOf(expanded, work);
    if (moving.isEmpty())
        return;
    // Members at 2 and 5 moved by -3 shift by -2, to 0 and 3.
    const double offset = std::max(delta, -earliest(moving));
    for (const Placed& member : moving)
        moveSingle(member.item, member.range.position + offset, std::nullopt, work);

    QSet<QUuid> movedOverlays;
    for (const VideoTimelineSelection& member : expanded) {
        if (member.isOverlay())
            movedOverlays.insert(member.id);
    }
    CaptionSourceTiming::reconcile(before, work, movedOverlays);
    design = std::move(work);
}

void trim(const VideoTimelineSelection& item, VideoTimelineTrimEdge edge, double delta, VideoDesign& design)
{
    if (!std::isfinite(delta))
        return;
    // Uses members() and not the expanded selection, so linked title pieces are not trimmed along.
    const QList<VideoTimelineSelection> pair = members(item, design);
    QList<VideoTimelineRange> ranges;
    for (const VideoTimelineSelection& member : pair) {
        const std::optional<VideoTimelineRange> found = range(member, design);
        if (!found)
            return;
        ranges.append(*found);
    }
    // One delta for both halves keeps picture and sound trimmed by the same timeline length; if
    // either range is unusable, neither is changed.
    const std::optional<double> clamped = clampedTrimDelta(delta, edge, ranges);
    if (!clamped)
        return;

    const VideoDesign before = design;
    VideoDesign work = design;
    const QList<QUuid> recordedOrder = primaryOrder(work);
    // Also true when the trimmed item is a sound whose linked clip lies in the lane.
    const bool onPrimaryLane = std::any_of(pair.cbegin(), pair.cend(), [&](const VideoTimelineSelection& member) {
        return member.kind == Kind::video && recordedOrder.contains(member.id);
    });
    for (const VideoTimelineSelection& member : pair)
        trimSingle(member, edge, *clamped, work);
    if (work.magneticEnabled && onPrimaryLane)
        packPrimary(recordedOrder, work);

    CaptionSourceTiming::reconcile(before, work, {});
    design = std::move(work);
}

void setSourceBoundary(const VideoTimelineSelection& item, VideoTimelineTrimEdge edge, double value,
                       VideoDesign& design)
{
    if (item.isOverlay() || !std::isfinite(value))
        return;
    const std::optional<VideoTimelineRange> current = range(item, design);
    if (!current || !std::isfinite(current->speed) || current->speed <= 0)
        return;
    const double boundary = edge == Edge::end ? current->sourceOut : current->sourceIn;
    // Trim deltas are timeline lengths, so the source distance is divided by the speed. At speed
    // 2, moving the out point from 10 to 6 gives -2, which trimming multiplies by 2 again to reach
    // 6.
    trim(item, edge, (value - boundary) / current->speed, design);
}

std::optional<double> clampedTrimDelta(double delta, VideoTimelineTrimEdge edge, const QList<VideoTimelineRange>& ranges)
{
    if (!std::isfinite(delta) || ranges.isEmpty())
        return std::nullopt;
    double lower = -largest;
    double upper = largest;
    for (const VideoTimelineRange& range : ranges) {
        if (!usable(range))
            return std::nullopt;
        const double length = range.duration();
        // An item already below the minimum can't shrink further but may still grow, and the trim
        // doesn't force it up to the minimum.
        const double shortest = std::min(length, minimumDuration);
        if (edge == Edge::end) {
            lower = std::max(lower, shortest - length);
            // Each range can only narrow the limits. For source 0 to 8 of 10 at speed 2, the end
            // can move out by (10 - 8) / 2 = 1, so a request for 3 becomes 1.
            upper = std::min(upper, (range.sourceDuration - range.sourceOut) / range.speed);
        } else {
            // An earlier start is stopped by timeline 0 or by the beginning of the source,
            // whichever is nearer.
            lower = std::max({lower, -range.position, -range.sourceIn / range.speed});
            upper = std::min(upper, length - shortest);
        }
    }
    return std::max(lower, std::min(delta, upper));
}

VideoTimelineRange trimmed(const VideoTimelineRange& range, VideoTimelineTrimEdge edge, double delta)
{
    const bool valid = std::isfinite(delta) && std::isfinite(range.position) && std::isfinite(range.sourceIn)
        && std::isfinite(range.sourceOut) && range.sourceOut <= range.sourceDuration && range.sourceIn < range.sourceOut
        && range.sourceIn >= 0 && range.position >= 0 && std::isfinite(range.sourceDuration);
    if (!valid)
        return range;
    const double length = range.duration();
    const double shortest = std::min(length, minimumDuration);
    VideoTimelineRange result = range;
    if (edge == Edge::end) {
        const double d = std::max(std::min((range.sourceDuration - range.sourceOut) / range.speed, delta), shortest - length);
        result.sourceOut += range.speed * d;
    } else {
        const double d = std::max(std::min(length - shortest, delta),
                                  std::max(-range.sourceIn / range.speed, -range.position));
        // Position and source in move together, so the item's end stays put. At position 4 with
        // source 2 to 10 and speed 2 it ends at 8; a delta of 1 gives position 5 and source in 4,
        // and it still ends at 8.
        result.position += d;
        result.sourceIn += range.speed * d;
    }
    return result;
}

void trimSingle(const VideoTimelineSelection& item, VideoTimelineTrimEdge edge, double delta, VideoDesign& design)
{
    const std::optional<VideoTimelineRange> current = range(item, design);
    if (!current)
        return;
    const VideoTimelineRange result = trimmed(*current, edge, delta);
    switch (item.kind) {
    case Kind::video: {
        // The index can't be -1 here, because range() has just found the element by the same
        // lookup; this holds for the other kinds too.
        VideoClip& clip = design.clips[clipIndex(design, item.id)];
        clip.position = result.position;
        // The range of a freeze frame holds timeline values in its source fields, so only its
        // length is stored and the real in and out points stay as they were.
        if (clip.freezeDuration) {
            clip.freezeDuration = result.duration();
        } else {
            clip.inPoint = result.sourceIn;
            clip.outPoint = result.sourceOut;
        }
        return;
    }
    case Kind::audio: {
        VideoAudioClip& sound = design.audio[audioIndex(design, item.id)];
        sound.position = result.position;
        sound.inPoint = result.sourceIn;
        sound.outPoint = result.sourceOut;
        return;
    }
    case Kind::title: {
        VideoTitle& title = design.titles[titleIndex(design, item.id)];
        title.start = result.position;
        // Computed from the new start, which leaves the end in place for a start trim: 2 to 5
        // trimmed by 1 becomes 3 with length 2, ending at 5.
        title.end = result.position + result.duration();
        return;
    }
    case Kind::graphic: {
        VideoGraphic& graphic = design.graphics[graphicIndex(design, item.id)];
        graphic.start = result.position;
        graphic.end = result.position + result.duration();
        return;
    }
    }
}

} // namespace VideoTimelineEditing
