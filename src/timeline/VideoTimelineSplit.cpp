/*
 * Cuts items in two at a time and joins matching pieces again. split and healed do their work on a
 * copy of the project that replaces the original only after every step has succeeded, while
 * splitSingle and mergeSeam edit directly. The two directions depend on each other: matchingSeam
 * accepts what splitSingle leaves behind, so a field changed on one side of a cut has to be
 * considered in both. Captions are carried along by id, from the old piece to the new one and
 * back.
 */
#include "VideoTimelineSplit.h"

#include "VideoTimelineEditing.h"
#include "VideoTimelineLength.h"
#include "VideoTimelineLookup.h"
#include "VideoTimelinePrimaryLane.h"

#include "model/CaptionSourceTiming.h"

#include <QMap>

#include <cmath>

namespace VideoTimelineEditing {

using Kind = VideoTimelineSelection::Kind;
using namespace VideoTimelineLookup;

namespace {

// Largest gap or overlap, in seconds, at which two edges still count as meeting; it is used for
// timeline times and for source times.
constexpr double seamTolerance = 1e-6;

// At least minimumDuration of the item lies on each side of the time.
bool cuttable(const VideoTimelineSelection& item, double time, const VideoDesign& design)
{
    if (!std::isfinite(time))
        return false;
    const std::optional<VideoTimelineRange> r = range(item, design);
    // A time outside the item fails as well, since one of the two differences is then negative.
    return r && reachesMinimum(time - r->position) && reachesMinimum(r->end() - time);
}

// Inserts the right piece after the left one and hands back its selection.
template <typename Element>
VideoTimelineSelection insertRight(QList<Element>& elements, qsizetype index, Element right, Kind kind)
{
    // The id is read before the element is moved from. The insertion shifts later elements by one
    // and may reallocate the list, so references and later indices taken before it must not be
    // used afterwards.
    const QUuid id = right.id;
    elements.insert(index + 1, std::move(right));
    return {kind, id};
}

// The right piece is copied before the left one is shortened and so keeps the original end. A
// title from 2 to 8 cut at 5 becomes 2 to 5 and 5 to 8.
template <typename Overlay>
VideoTimelineSelection splitOverlay(QList<Overlay>& overlays, qsizetype index, double time, Kind kind, UuidSource& uuids)
{
    Overlay right = overlays[index];
    right.id = uuids.make();
    right.start = time;
    overlays[index].end = time;
    return insertRight(overlays, index, std::move(right), kind);
}

template <typename Element>
void removeAll(QList<Element>& elements, const QUuid& id)
{
    elements.removeIf([&](const Element& element) { return element.id == id; });
}

// The right element, its listed fields taken from the left one, equals the left one.
template <typename Element, typename Adopt>
bool equalApartFrom(const Element& left, Element right, Adopt adopt)
{
    // The right element is a copy, so adopting fields never touches the project. What adopt does
    // not list is left to the equality operator, so a field that legitimately differs across a cut
    // must be added to the matching adopt function.
    adopt(left, right);
    return right == left;
}

} // namespace

bool canSplit(const VideoTimelineSelection& item, double time, const VideoDesign& design)
{
    if (!std::isfinite(time))
        return false;
    // One member that cannot be cut refuses the whole split. If a linked sound ends before the
    // time, its clip is not cut either.
    for (const VideoTimelineSelection& member : members(item, design)) {
        if (!cuttable(member, time, design))
            return false;
    }
    return true;
}

std::optional<VideoTimelineSelection> split(const VideoTimelineSelection& item, double time, VideoDesign& design,
                                            UuidSource& uuids)
{
    if (!canSplit(item, time, design))
        return std::nullopt;
    // Read from the untouched project. made is filled in the same order, so both lists can be
    // walked with one index below.
    const QList<VideoTimelineSelection> pieces = members(item, design);

    VideoDesign working = design;
    QList<VideoTimelineSelection> made;
    for (const VideoTimelineSelection& member : pieces) {
        const std::optional<VideoTimelineSelection> piece = splitSingle(member, time, working, uuids);
        // Returning here drops the working copy, so a member that was already cut in it leaves no
        // trace in the project.
        if (!piece)
            return std::nullopt;
        made.append(*piece);
    }

    // The right-hand pieces of a linked pair form a pair of their own.
    if (made.size() == 2) {
        std::optional<QUuid> newClip, newSound;
        for (const VideoTimelineSelection& piece : made) {
            if (piece.kind == Kind::video && !newClip)
                newClip = piece.id;
            else if (piece.kind == Kind::audio && !newSound)
                newSound = piece.id;
        }
        // Two pieces of the same kind leave one of the ids unset and are not paired.
        if (newClip && newSound) {
            // splitSingle clears the companion ids on right-hand pieces, so both directions are
            // set here. This must precede setLinked, which looks up the partner and would refuse
            // without one. It also refuses a freeze frame, and then the new pieces are paired but
            // stay unlinked.
            working.clips[clipIndex(working, *newClip)].companionAudioID = *newSound;
            working.audio[audioIndex(working, *newSound)].companionVideoID = *newClip;
            setLinked(true, VideoTimelineSelection::video(*newClip), working);
        }
    }

    // Maps each cut item to its right-hand piece, so that captions can be divided between the two.
    QMap<QUuid, QUuid> sourceIDs;
    for (qsizetype i = 0; i < pieces.size(); ++i)
        sourceIDs.insert(pieces[i].id, made[i].id);
    CaptionSourceTiming::split(sourceIDs, time, working, uuids);

    design = std::move(working);
    return made.first();
}

// Cuts one item without its partners, pairing or captions; split adds those. The left piece keeps
// its id and position, and the right piece gets a new id and starts at the cut.
std::optional<VideoTimelineSelection> splitSingle(const VideoTimelineSelection& item, double time,
                                                  VideoDesign& design, UuidSource& uuids)
{
    if (!cuttable(item, time, design))
        return std::nullopt;
    // cuttable has already returned true, which it does only when a range exists. The range is a
    // copy and keeps the old end while the pieces are changed.
    const VideoTimelineRange r = *range(item, design);
    // Timeline seconds from the item's start to the cut; multiplied by the speed they become
    // source seconds.
    const double d = time - r.position;
    const double s = r.speed;

    switch (item.kind) {
    case Kind::title: {
        const qsizetype index = titleIndex(design, item.id);
        if (index < 0)
            return std::nullopt;
        return splitOverlay(design.titles, index, time, Kind::title, uuids);
    }
    case Kind::graphic: {
        const qsizetype index = graphicIndex(design, item.id);
        if (index < 0)
            return std::nullopt;
        return splitOverlay(design.graphics, index, time, Kind::graphic, uuids);
    }
    case Kind::audio: {
        const qsizetype index = audioIndex(design, item.id);
        if (index < 0)
            return std::nullopt;
        VideoAudioClip& left = design.audio[index];
        // The group id is set before the copy below so that both pieces carry the same one. Given
        // afterwards, it would differ between them and matchingSeam would no longer see them as
        // equal.
        if (!left.attributeGroupID)
            left.attributeGroupID = uuids.make();
        const double cut = left.inPoint + d * s;
        VideoAudioClip right = left;
        right.id = uuids.make();
        right.position = time;
        right.inPoint = cut;
        // The fade in stays with the left piece and the fade out with the right. The two fades at
        // the cut are set to 0, which matchingSeam also requires before joining.
        right.fadeIn = 0;
        // A copied pairing would make two sounds point at the same clip, so the right piece starts
        // without one until split gives it a partner.
        right.companionVideoID = std::nullopt;
        right.linkedAV = false;
        left.outPoint = cut;
        left.fadeOut = 0;
        return insertRight(design.audio, index, std::move(right), Kind::audio);
    }
    case Kind::video: {
        const qsizetype index = clipIndex(design, item.id);
        if (index < 0)
            return std::nullopt;
        VideoClip& left = design.clips[index];
        if (!left.attributeGroupID)
            left.attributeGroupID = uuids.make();
        VideoClip right = left;
        right.id = uuids.make();
        right.position = time;
        right.companionAudioID = std::nullopt;
        right.linkedAV = false;
        // A freeze frame is divided by its held time, not by source points. One of 5 seconds at 10
        // cut at 12 gives 2 and 3 seconds, and both keep the same in and out points, which
        // matchingSeam compares.
        if (left.freezeDuration) {
            // Both pieces hold the same frame.
            right.freezeDuration = r.end() - time;
            left.freezeDuration = d;
        } else {
            // A clip at 10 with source 4 to 16 and speed 2 lasts 6 seconds. Cut at 13, the source
            // point is 4 + 3 * 2 = 10: the left piece plays 4 to 10 and the right piece 10 to 16.
            const double cut = left.inPoint + d * s;
            right.inPoint = cut;
            left.outPoint = cut;
        }
        return insertRight(design.clips, index, std::move(right), Kind::video);
    }
    }
    return std::nullopt;
}

// Goes through split rather than splitSingle, so linked members are cut and captions divided as
// well.
std::optional<QUuid> splitClip(const QUuid& clipID, double time, VideoDesign& design, UuidSource& uuids)
{
    const std::optional<VideoTimelineSelection> piece = split(VideoTimelineSelection::video(clipID), time, design, uuids);
    if (!piece)
        return std::nullopt;
    return piece->id;
}

// Tells whether two items could be the two sides of one cut: they touch on the timeline, the
// source runs on across the seam, and nothing else differs. The order of the arguments matters,
// left being the earlier piece.
bool matchingSeam(const VideoTimelineSelection& left, const VideoTimelineSelection& right, const VideoDesign& design)
{
    const std::optional<VideoTimelineRange> leftRange = range(left, design);
    const std::optional<VideoTimelineRange> rightRange = range(right, design);
    // The comparison is negated so that a difference that is not a number counts as no match.
    if (!leftRange || !rightRange || !(std::abs(leftRange->end() - rightRange->position) < seamTolerance))
        return false;
    if (left.kind != right.kind)
        return false;

    switch (left.kind) {
    case Kind::title: {
        const qsizetype l = titleIndex(design, left.id), r = titleIndex(design, right.id);
        if (l < 0 || r < 0)
            return false;
        // Only the id and the times may differ between two title pieces; an edit to one of them
        // after the cut keeps them apart.
        return equalApartFrom(design.titles[l], design.titles[r], [](const VideoTitle& from, VideoTitle& to) {
            to.id = from.id;
            to.start = from.start;
            to.end = from.end;
        });
    }
    case Kind::graphic: {
        const qsizetype l = graphicIndex(design, left.id), r = graphicIndex(design, right.id);
        if (l < 0 || r < 0)
            return false;
        return equalApartFrom(design.graphics[l], design.graphics[r], [](const VideoGraphic& from, VideoGraphic& to) {
            to.id = from.id;
            to.start = from.start;
            to.end = from.end;
        });
    }
    case Kind::audio: {
        const qsizetype l = audioIndex(design, left.id), r = audioIndex(design, right.id);
        if (l < 0 || r < 0)
            return false;
        const VideoAudioClip& a = design.audio[l];
        const VideoAudioClip& b = design.audio[r];
        // The source must continue where the left piece stops, and neither side may have a fade at
        // the seam, since joining would silently drop it.
        if (!(std::abs(a.outPoint - b.inPoint) < seamTolerance) || a.fadeOut != 0 || b.fadeIn != 0)
            return false;
        // The outer fades may differ because they belong to the two far ends. speed and linkedAV
        // are not adopted, so they are left to the equality test.
        return equalApartFrom(a, b, [](const VideoAudioClip& from, VideoAudioClip& to) {
            to.id = from.id;
            to.position = from.position;
            to.inPoint = from.inPoint;
            to.outPoint = from.outPoint;
            to.companionVideoID = from.companionVideoID;
            to.fadeIn = from.fadeIn;
            to.fadeOut = from.fadeOut;
        });
    }
    case Kind::video: {
        const qsizetype l = clipIndex(design, left.id), r = clipIndex(design, right.id);
        if (l < 0 || r < 0)
            return false;
        const VideoClip& a = design.clips[l];
        const VideoClip& b = design.clips[r];
        // Freeze frames must show the same source points, compared exactly because a split copies
        // them unchanged. A freeze frame never matches a moving clip, even when the source points
        // would meet.
        if (a.freezeDuration) {
            if (!b.freezeDuration || a.inPoint != b.inPoint || a.outPoint != b.outPoint)
                return false;
        } else if (b.freezeDuration || !(std::abs(a.outPoint - b.inPoint) < seamTolerance)) {
            return false;
        }
        return equalApartFrom(a, b, [](const VideoClip& from, VideoClip& to) {
            // The held lengths of two freeze pieces usually differ, for example 2 and 3 seconds,
            // so they must not count as a difference.
            to.freezeDuration = from.freezeDuration;
            to.id = from.id;
            to.position = from.position;
            to.inPoint = from.inPoint;
            to.outPoint = from.outPoint;
            to.companionAudioID = from.companionAudioID;
        });
    }
    }
    return false;
}

// Joins the right item into the left one, which keeps its id, start and pairing. It does not test
// whether they belong together, so matchingSeam has to be true first; the kind is taken from the
// left item alone.
void mergeSeam(const VideoTimelineSelection& left, const VideoTimelineSelection& right, VideoDesign& design)
{
    switch (left.kind) {
    case Kind::title: {
        const qsizetype l = titleIndex(design, left.id), r = titleIndex(design, right.id);
        if (l < 0 || r < 0)
            return;
        design.titles[l].end = design.titles[r].end;
        removeAll(design.titles, right.id);
        return;
    }
    case Kind::graphic: {
        const qsizetype l = graphicIndex(design, left.id), r = graphicIndex(design, right.id);
        if (l < 0 || r < 0)
            return;
        design.graphics[l].end = design.graphics[r].end;
        removeAll(design.graphics, right.id);
        return;
    }
    case Kind::audio: {
        const qsizetype l = audioIndex(design, left.id), r = audioIndex(design, right.id);
        if (l < 0 || r < 0)
            return;
        // The end of the source and the fade out come from the right piece and must be read before
        // it is removed. Pieces with source 4 to 10 and 10 to 16 become 4 to 16.
        design.audio[l].outPoint = design.audio[r].outPoint;
        design.audio[l].fadeOut = design.audio[r].fadeOut;
        removeAll(design.audio, right.id);
        // Captions tied to the removed id are handed to the surviving one.
        CaptionSourceTiming::reassign(right.id, left.id, design);
        return;
    }
    case Kind::video: {
        const qsizetype l = clipIndex(design, left.id), r = clipIndex(design, right.id);
        if (l < 0 || r < 0)
            return;
        // Copied by value because the removal below takes the original out of the list.
        const VideoClip piece = design.clips[r];
        VideoClip& merged = design.clips[l];
        // Held times add up, so 2 and 3 seconds become 5 again, while a moving clip just takes
        // over the right piece's out point.
        if (merged.freezeDuration)
            merged.freezeDuration = *merged.freezeDuration + piece.duration();
        else
            merged.outPoint = piece.outPoint;
        removeAll(design.clips, right.id);
        CaptionSourceTiming::reassign(right.id, left.id, design);
        return;
    }
    }
}

// Tries the join on a copy and returns it with the surviving item, or nothing when no neighbour
// fits. heal and canHeal share it, so the answer of one agrees with what the other does, at the
// cost of a full trial join for each question.
std::optional<std::pair<VideoDesign, VideoTimelineSelection>> healed(const VideoTimelineSelection& item,
                                                                     const VideoDesign& design)
{
    QList<VideoTimelineSelection> others;
    const auto collect = [&](const auto& elements) {
        for (const auto& element : elements) {
            const VideoTimelineSelection other{item.kind, element.id};
            if (other != item)
                others.append(other);
        }
    };
    switch (item.kind) {
    case Kind::video: collect(design.clips); break;
    case Kind::audio: collect(design.audio); break;
    case Kind::title: collect(design.titles); break;
    case Kind::graphic: collect(design.graphics); break;
    }

    // Pairs with the item on the right come first, so a seam at the item's start is preferred to
    // one at its end. One call joins one seam; a middle piece with matches on both sides needs a
    // second call.
    QList<std::pair<VideoTimelineSelection, VideoTimelineSelection>> candidates;
    for (const VideoTimelineSelection& other : std::as_const(others))
        candidates.append({other, item});
    for (const VideoTimelineSelection& other : std::as_const(others))
        candidates.append({item, other});

    for (const auto& [left, right] : std::as_const(candidates)) {
        if (!matchingSeam(left, right, design))
            continue;
        QList<std::pair<VideoTimelineSelection, VideoTimelineSelection>> seams{{left, right}};
        // Linked pieces are joined only if both are linked and their partners meet in a matching
        // seam too. Joining the clips alone would leave the sound in two parts with a single clip
        // to belong to.
        if (isLinked(left, design) || isLinked(right, design)) {
            if (!isLinked(left, design) || !isLinked(right, design))
                continue;
            const std::optional<VideoTimelineSelection> leftPartner = companion(left, design);
            const std::optional<VideoTimelineSelection> rightPartner = companion(right, design);
            if (!leftPartner || !rightPartner || !matchingSeam(*leftPartner, *rightPartner, design))
                continue;
            seams.append({*leftPartner, *rightPartner});
        }

        VideoDesign working = design;
        // mergeSeam finds its items by id, so removing an element for the first seam does not
        // upset the second.
        for (const auto& [l, r] : std::as_const(seams))
            mergeSeam(l, r, working);

        // Pairings into a removed piece are cut.
        for (qsizetype i = 0; i < working.clips.size(); ++i) {
            // Read through std::as_const so that looking at a clip does not make the list copy its
            // shared data; that happens only when a pairing really has to be cleared.
            const VideoClip& clip = std::as_const(working.clips)[i];
            if (clip.companionAudioID && audioIndex(working, *clip.companionAudioID) < 0) {
                working.clips[i].companionAudioID = std::nullopt;
                working.clips[i].linkedAV = false;
            }
        }
        // The same for sounds. If paired but unlinked clips are joined, the sound of the
        // right-hand clip still names the removed clip and is released here.
        for (qsizetype i = 0; i < working.audio.size(); ++i) {
            const VideoAudioClip& sound = std::as_const(working.audio)[i];
            if (sound.companionVideoID && clipIndex(working, *sound.companionVideoID) < 0) {
                working.audio[i].companionVideoID = std::nullopt;
                working.audio[i].linkedAV = false;
            }
        }
        return std::pair{std::move(working), left};
    }
    return std::nullopt;
}

// The returned item is the left piece, which may be the neighbour and not the item passed in; a
// caller holding the old selection should take over this one.
std::optional<VideoTimelineSelection> heal(const VideoTimelineSelection& item, VideoDesign& design)
{
    std::optional<std::pair<VideoDesign, VideoTimelineSelection>> result = healed(item, design);
    if (!result)
        return std::nullopt;
    design = std::move(result->first);
    return result->second;
}

bool canHeal(const VideoTimelineSelection& item, const VideoDesign& design)
{
    return healed(item, design).has_value();
}

} // namespace VideoTimelineEditing
