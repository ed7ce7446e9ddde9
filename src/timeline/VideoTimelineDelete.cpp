/*
 * Removes items from a project by editing a copy and moving it back over the original as the last
 * step. The delete command takes overlays out first, through the design's own per-output deletion,
 * and hands what is left to the group delete. That one expands the set again, removes item by item
 * with the magnet held off, then packs the primary lane and reconciles captions against the state
 * from before the group. A single delete follows the same pattern, so it also works alone with the
 * magnet on.
 */
#include "VideoTimelineDelete.h"

#include "VideoTimelineEditing.h"
#include "VideoTimelineLookup.h"
#include "VideoTimelinePrimaryLane.h"

#include "model/CaptionSourceTiming.h"
#include "model/VideoDesign.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace VideoTimelineEditing {

using Kind = VideoTimelineSelection::Kind;
using namespace VideoTimelineLookup;

namespace {

// Overlays in project order (titles, then graphics), those naming nothing last, so the result does
// not depend on the order of the set.
QList<VideoTimelineSelection> overlaysInProjectOrder(const QSet<VideoTimelineSelection>& items, const VideoDesign& design)
{
    struct Keyed {
        int kind;
        qsizetype index;
        QString id;
        VideoTimelineSelection item;
    };
    QList<Keyed> keyed;
    for (const VideoTimelineSelection& item : items) {
        if (!item.isOverlay())
            continue;
        qsizetype index = item.kind == Kind::title ? titleIndex(design, item.id) : graphicIndex(design, item.id);
        // An id missing from its list sorts behind the known overlays of its kind, though a
        // missing title still precedes all graphics. Several missing ids share this index, so the
        // id text decides between them.
        if (index < 0)
            index = std::numeric_limits<qsizetype>::max();
        keyed.append({item.kind == Kind::title ? 0 : 1, index, StoredJson::uuidText(item.id), item});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.kind, a.index, a.id) < std::tie(b.kind, b.index, b.id);
    });
    QList<VideoTimelineSelection> ordered;
    for (const Keyed& entry : keyed)
        ordered.append(entry.item);
    return ordered;
}

// Removes every element with the id, where the index lookups find only the first; an id that is
// absent changes nothing.
template <typename Element>
void removeWithID(QList<Element>& elements, const QUuid& id)
{
    elements.removeIf([&](const Element& element) { return element.id == id; });
}

} // namespace

void deleteSelection(const QSet<VideoTimelineSelection>& selection, const std::optional<QString>& preferredProfileID,
                     VideoDesign& design)
{
    VideoDesign work = design;
    // Expansion has to come before any deletion, because partners are found through the elements
    // themselves.
    QSet<VideoTimelineSelection> remaining = expandedSelection(selection, work);
    for (const VideoTimelineSelection& overlay : overlaysInProjectOrder(remaining, work)) {
        work.deleteTimelineOverlay(overlay, preferredProfileID);
        remaining.remove(overlay);
    }
    deleteGroup(remaining, work);
    design = std::move(work);
}

void deleteGroup(const QSet<VideoTimelineSelection>& items, VideoDesign& design)
{
    const VideoDesign before = design;
    VideoDesign work = design;
    // With the magnet off, deleteItem skips its own packing, so clips don't shift between
    // deletions. A linked partner met later in the set is already gone and is simply not found.
    work.magneticEnabled = false;
    for (const VideoTimelineSelection& item : expandedSelection(items, work))
        deleteItem(item, work);
    work.magneticEnabled = before.magneticEnabled;
    if (work.magneticEnabled)
        packPrimary(std::nullopt, work);
    CaptionSourceTiming::reconcile(before, work, {});
    design = std::move(work);
}

void deleteItem(const VideoTimelineSelection& item, VideoDesign& design)
{
    const VideoDesign before = design;
    VideoDesign work = design;
    if (item.isOverlay())
        work.retainOverlayTracks();

    const QList<VideoTimelineSelection> removed = members(item, work);
    // The lane is read before the removal; afterwards a removed clip could no longer be recognised
    // as part of it.
    const QList<QUuid> lane = primaryOrder(work);
    QSet<QUuid> videoIDs;
    QSet<QUuid> audioIDs;
    for (const VideoTimelineSelection& member : removed) {
        switch (member.kind) {
        case Kind::video:
            removeWithID(work.clips, member.id);
            videoIDs.insert(member.id);
            break;
        case Kind::audio:
            removeWithID(work.audio, member.id);
            audioIDs.insert(member.id);
            break;
        case Kind::title: removeWithID(work.titles, member.id); break;
        case Kind::graphic: removeWithID(work.graphics, member.id); break;
        }
    }
    const bool laneClipRemoved =
        std::any_of(videoIDs.cbegin(), videoIDs.cend(), [&](const QUuid& id) { return lane.contains(id); });

    // Covers survivors that were not linked, since members() adds a partner only for a linked
    // pair. Deleting clip A of an unlinked pair A and B leaves sound B in place with its
    // companionVideoID cleared.
    for (VideoClip& clip : work.clips) {
        if (clip.companionAudioID && audioIDs.contains(*clip.companionAudioID)) {
            clip.companionAudioID.reset();
            clip.linkedAV = false;
        }
    }
    for (VideoAudioClip& sound : work.audio) {
        if (sound.companionVideoID && videoIDs.contains(*sound.companionVideoID)) {
            sound.companionVideoID.reset();
            sound.linkedAV = false;
        }
    }

    if (work.magneticEnabled && laneClipRemoved)
        packPrimary(std::nullopt, work);
    CaptionSourceTiming::reconcile(before, work, {});
    design = std::move(work);
}

} // namespace VideoTimelineEditing
