/*
 * Turns the timeline's state into one spec per drawn block and reports which items changed or
 * vanished since the last update. Results survive between updates at three levels: the specs of a
 * whole item kind, a single spec, and the facts read from an item's project records. An update
 * first decides which kinds can be kept, places blocks only for the others, then derives their
 * facts and specs. The kinds are finally joined, sorted by lane and selection, and indexed by
 * item. The comparisons read the previous update's members, so these are replaced only after their
 * last use.
 */
#include "timeline/TimelineBlockSpecs.h"

#include "timeline/TimelineTrackSizing.h"
#include "timeline/TimelineViewSettings.h"
#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelineLookup.h"
#include "timeline/VideoTimelineViewState.h"

#include <algorithm>
#include <numeric>

namespace {

using Kind = VideoTimelineSelection::Kind;

// The lanes of one kind a block may be dragged across, with their heights and tops.
struct TrackGroup {
    QList<VideoTimelineTrack> tracks;
    QList<double> heights;
    QList<double> offsets;
    // Track ID to position in the three lists above; with a repeated ID the first position wins.
    QHash<QUuid, int> index;

    TrackGroup(const QList<VideoTimelineTrack>& of, const VideoTimelineViewLayout& layout) : tracks(of)
    {
        for (int i = 0; i < tracks.size(); ++i) {
            heights.append(layout.mediaHeight(tracks[i].id));
            if (!index.contains(tracks[i].id))
                index.insert(tracks[i].id, i);
        }
        // Needs the finished heights, so it follows the loop.
        offsets = TimelineTrackSizing::offsets(heights);
    }
};

// The item's linked title pieces: those with its piece link and its destination scope.
class PieceGroups {
public:
    explicit PieceGroups(const VideoDesign& design) : m_titles(design.titles)
    {
        for (qsizetype i = 0; i < m_titles.size(); ++i)
            if (m_titles[i].pieceLinkID)
                m_links[*m_titles[i].pieceLinkID].append(i);
    }

    // Gives the item alone unless its title carries a piece link. A link can span destination
    // scopes: of three titles sharing a link, two in one scope and one in another, each of the
    // first two gets a group of two and the third a group of one.
    QSet<VideoTimelineSelection> members(const VideoTimelineSelection& item, const VideoTitle* first) const
    {
        if (!first || !first->pieceLinkID)
            return {item};
        QSet<VideoTimelineSelection> group;
        for (qsizetype index : m_links.value(*first->pieceLinkID))
            if (m_titles[index].destinationScope == first->destinationScope)
                group.insert(VideoTimelineSelection::title(m_titles[index].id));
        return group;
    }

private:
    // Refers to the design's own list, so the design must outlive this object and stay unmodified.
    const QList<VideoTitle>& m_titles;
    QHash<QUuid, QList<qsizetype>> m_links;
};

// Where a kind's blocks come in placing order.
int placing(VideoTimelineSelection::Kind kind)
{
    // The values 0 to 3 also index the per-kind arrays in update(), so they must stay distinct and
    // below 4.
    switch (kind) {
    case VideoTimelineSelection::Kind::title: return 0;
    case VideoTimelineSelection::Kind::graphic: return 1;
    case VideoTimelineSelection::Kind::video: return 2;
    case VideoTimelineSelection::Kind::audio: return 3;
    }
    return 0;
}

template <typename T>
const T* firstWithID(const QList<T>& list, const QHash<QUuid, qsizetype>& indices, const QUuid& id)
{
    // Stored positions start at 0, so -1 can only mean that the ID is unknown. The pointer
    // returned is into the list and lasts only as long as its buffer.
    const qsizetype index = indices.value(id, -1);
    return index < 0 ? nullptr : &list[index];
}

template <typename T>
std::optional<T> copyOf(const T* record)
{
    // Facts outlive the design they were read from, so they hold copies, not pointers.
    return record ? std::optional<T>(*record) : std::nullopt;
}

template <typename T>
bool same(const std::optional<T>& kept, const T* record)
{
    // Two absent records match; a record present on one side only does not.
    return kept ? record && *kept == *record : !record;
}

} // namespace

void TimelineBlockSpecs::clear()
{
    // With the shared inputs and the rest of the design forgotten, the next update can keep
    // nothing. It reports each block it places as changed and none as removed, since the old index
    // is gone too.
    m_specs.clear();
    m_index.clear();
    m_facts.clear();
    m_shared.reset();
    m_lists = {};
    m_placed = {};
    m_rest.reset();
    m_profileID.reset();
}

TimelineBlockSpecs::Changes TimelineBlockSpecs::update(VideoTimelineViewState& state)
{
    // Held for the whole update: the piece groups and the record pointers used below point into
    // its lists.
    const VideoDesign design = state.design();
    const VideoTimelineViewLayout& layout = state.layout();
    const VideoTimelineViewState::Inputs& inputs = state.inputs();
    const std::optional<QString>& profileID = inputs.activeProfileID;
    const double pixelsPerSecond = state.pixelsPerSecond();
    const std::optional<VideoTimelineSelection> selection = state.selection();
    const QSet<VideoTimelineSelection> effective = state.effectiveSelection();
    const QSet<VideoTimelineSelection> expanded = VideoTimelineEditing::expandedSelection(effective, design);
    const EditorTool tool = inputs.tool.get ? inputs.tool.get() : EditorTool::select;
    const bool showThumbnails = TimelineViewSettings::shared().showThumbnails();

    // What remains after emptying the four item lists is the part of the design not compared item
    // by item. Facts are derived from the whole design and the profile, so a change in either
    // drops them all.
    VideoDesign rest = design;
    rest.clips.clear();
    rest.audio.clear();
    rest.titles.clear();
    rest.graphics.clear();
    const bool restHeld = m_rest && *m_rest == rest && m_profileID == profileID;
    if (!restHeld) {
        m_facts.clear();
        m_rest = std::move(rest);
        m_profileID = profileID;
    }

    const QHash<QUuid, qsizetype> clipAt = VideoTimelineLookup::firstIndices(design.clips);
    const QHash<QUuid, qsizetype> audioAt = VideoTimelineLookup::firstIndices(design.audio);
    const QHash<QUuid, qsizetype> titleAt = VideoTimelineLookup::firstIndices(design.titles);
    const QHash<QUuid, qsizetype> graphicAt = VideoTimelineLookup::firstIndices(design.graphics);
    const PieceGroups pieces(design);
    QHash<QUuid, QList<qsizetype>> captionsOf; // titles by the clip their speech came from
    // Walking the titles in order leaves the positions under each source ascending.
    for (qsizetype i = 0; i < design.titles.size(); ++i)
        if (const std::optional<QUuid>& source = design.titles[i].captionSourceID)
            captionsOf[*source].append(i);
    QSet<QUuid> hiddenTitles;
    for (const TitleTimelineLane& lane : layout.overlayLayout.titleLanes)
        if (design.hiddenOverlayTracks.contains(lane.id))
            for (const VideoTitle& title : lane.titles)
                hiddenTitles.insert(title.id);
    const bool graphicsHidden = design.hiddenOverlayTracks.contains(QStringLiteral("graphics"));
    const TrackGroup videoGroup(layout.videoTracks, layout);
    const TrackGroup audioGroup(layout.audioTracks, layout);

    // The inputs that can affect any block. For auto captioning only the presence of the callback
    // counts, not which callback it is.
    Shared shared{pixelsPerSecond, tool, showThumbnails, bool(inputs.onAutoCaption), selection, effective, expanded,
                  layout.overlayLayout.rows, layout.videoTracks, layout.audioTracks,
                  videoGroup.heights + audioGroup.heights};
    // Compared before the new values are stored, and false whenever the facts were just dropped.
    const bool sharedHeld = restHeld && m_shared == shared;
    m_shared = std::move(shared);

    // A kind whose lists, and those its items read, are the very ones of the last update keeps
    // every spec it had without placing anything.
    const auto sameList = [](const auto& now, const auto& before) {
        // Compares buffer address and size, not elements. Copies of a QList share one buffer until
        // one of them is written to, so this stays cheap for long lists. An equal list in another
        // buffer counts as different, which only costs a new derivation.
        return now.size() == before.size() && now.constData() == before.constData();
    };
    // Specs carry raw motion pointers, and a kept kind does not look them up again, so the
    // preview's signal generation must match as well.
    const bool held = sharedHeld && m_lists.signalGeneration == state.dragPreview().signalGeneration();
    const bool clipsHeld = sameList(design.clips, m_lists.clips);
    const bool audioHeld = sameList(design.audio, m_lists.audio);
    const bool titlesHeld = sameList(design.titles, m_lists.titles)
                            && sameList(layout.overlayLayout.titleLanes, m_lists.titleLanes);
    std::array<bool, 4> kindHeld{};
    kindHeld[placing(Kind::title)] = held && titlesHeld;
    kindHeld[placing(Kind::graphic)] = held && sameList(design.graphics, m_lists.graphics)
                                      && sameList(layout.overlayLayout.graphicLanes, m_lists.graphicLanes);
    // A video block reads its companion sound and an audio block its companion clip and caption
    // titles, so their flags cover those lists too. If only a title's text changes, titles and
    // audio are placed again while graphics and video are kept.
    kindHeld[placing(Kind::video)] = held && clipsHeld && audioHeld;
    kindHeld[placing(Kind::audio)] = held && clipsHeld && audioHeld && titlesHeld;
    // Stored after the flags are set; any earlier and the lists would be compared with themselves.
    m_lists = {design.clips, design.audio, design.titles, design.graphics, layout.overlayLayout.titleLanes,
               layout.overlayLayout.graphicLanes, state.dragPreview().signalGeneration()};

    // The captions of an audio clip: titles from its speech or from its companion's.
    const auto captionTitles = [&](const VideoAudioClip& sound) {
        QList<qsizetype> indices = captionsOf.value(sound.id);
        // Skipped when the companion has the clip's own ID, which would list each caption twice.
        if (sound.companionVideoID && *sound.companionVideoID != sound.id)
            indices += captionsOf.value(*sound.companionVideoID);
        // Joining two sources can break project order; sorting restores it, because captions are
        // compared position by position.
        std::sort(indices.begin(), indices.end());
        return indices;
    };
    const auto sameCaptions = [&](const QList<VideoTitle>& kept, const QList<qsizetype>& indices) {
        if (kept.size() != indices.size())
            return false;
        for (qsizetype i = 0; i < indices.size(); ++i)
            if (!(kept[i] == design.titles[indices[i]]))
                return false;
        return true;
    };

    // The facts of an item, derived again (and `derived` set) when what they are read from changed.
    const auto factsOf = [&](const TimelineBlockPlacement::Block& placed, bool& derived) -> const Facts& {
        const VideoTimelineSelection& item = placed.item;
        const VideoTitle* title = nullptr;
        const VideoGraphic* graphic = nullptr;
        const VideoClip* clip = nullptr;
        const VideoAudioClip* sound = nullptr;
        const VideoClip* partnerClip = nullptr;
        const VideoAudioClip* partnerSound = nullptr;
        QList<qsizetype> captions;
        // Gathers the records this item's facts depend on. A missing record or companion stays
        // null and is compared as absent.
        switch (item.kind) {
        case Kind::title: title = firstWithID(design.titles, titleAt, item.id); break;
        case Kind::graphic: graphic = firstWithID(design.graphics, graphicAt, item.id); break;
        case Kind::video:
            clip = firstWithID(design.clips, clipAt, item.id);
            if (clip && clip->companionAudioID)
                partnerSound = firstWithID(design.audio, audioAt, *clip->companionAudioID);
            break;
        case Kind::audio:
            sound = firstWithID(design.audio, audioAt, item.id);
            if (sound && sound->companionVideoID)
                partnerClip = firstWithID(design.clips, clipAt, *sound->companionVideoID);
            if (sound)
                captions = captionTitles(*sound);
            break;
        }
        const auto kept = m_facts.constFind(item);
        // The block's name is compared along with the records, as the label is built from it.
        if (kept != m_facts.cend() && kept->name == placed.title && same(kept->title, title)
            && same(kept->graphic, graphic) && same(kept->clip, clip) && same(kept->sound, sound)
            && same(kept->partnerClip, partnerClip) && same(kept->partnerSound, partnerSound)
            && sameCaptions(kept->captions, captions)) {
            derived = false;
            return *kept;
        }
        derived = true;
        Facts facts;
        facts.title = copyOf(title);
        facts.graphic = copyOf(graphic);
        facts.clip = copyOf(clip);
        facts.sound = copyOf(sound);
        facts.partnerClip = copyOf(partnerClip);
        facts.partnerSound = copyOf(partnerSound);
        for (qsizetype index : captions)
            facts.captions.append(design.titles[index]);
        facts.name = placed.title;
        if (item.isOverlay()) {
            // An overlay item's title is already its full label; frame hold, companion and link
            // keep their defaults.
            facts.label = placed.title;
        } else {
            facts.label = TimelineBlockPlacement::label(placed.title, item, placed.range, design);
            facts.frameHold = TimelineBlockPlacement::frameHold(item, design);
            facts.companion = VideoTimelineEditing::companion(item, design);
            facts.linked = VideoTimelineEditing::isLinked(item, design);
        }
        // Having captions in the project is not enough: these two answers also depend on the
        // active profile.
        if (item.kind == Kind::audio && !captions.isEmpty()) {
            facts.captionsExist = !design.sourceCaptionIDs(item, profileID).isEmpty();
            facts.captionsVisible = design.sourceCaptionsVisible(item, profileID);
        }
        return *m_facts.insert(item, std::move(facts));
    };

    std::array<QList<TimelineBlockSpec>, 4> placedSpecs;
    std::array<QList<bool>, 4> unchanged; // the item keeps its block as it was
    // Kept kinds are filled in up front with each block marked unchanged. The filter passed to
    // blocks() leaves these same kinds out, so none is added twice.
    for (int kind = 0; kind < 4; ++kind)
        if (kindHeld[kind]) {
            placedSpecs[kind] = m_placed[kind];
            unchanged[kind] = QList<bool>(placedSpecs[kind].size(), true);
        }
    const QList<TimelineBlockPlacement::Block> placedBlocks =
        TimelineBlockPlacement::blocks(design, layout, pixelsPerSecond, profileID, selection,
                                       [&](Kind kind) { return !kindHeld[placing(kind)]; });
    for (const TimelineBlockPlacement::Block& placed : placedBlocks) {
        const VideoTimelineSelection& item = placed.item;
        QList<TimelineBlockSpec>& specs = placedSpecs[placing(item.kind)];
        QList<bool>& kept = unchanged[placing(item.kind)];
        bool derived = false;
        // This reference points into m_facts, where a later insertion may move entries, so it is
        // used only within this pass of the loop.
        const Facts& facts = factsOf(placed, derived);
        const TimelineClipMotion* motion = state.dragPreview().signal(item).get();
        // A title linked as a piece reads its pieces too.
        const bool piece = facts.title && facts.title->pieceLinkID;
        // m_index and m_specs still describe the previous update here and must stay untouched
        // until the loop ends.
        const auto before = m_index.constFind(item);
        // Reuses the previous spec without building a new one. Linked titles are excluded because
        // their drag group depends on the link and scope of other titles, which their own facts do
        // not cover.
        if (sharedHeld && !derived && !piece && before != m_index.cend()) {
            const TimelineBlockSpec& previous = m_specs[*before];
            if (previous.motion == motion && previous.placed == placed) {
                specs.append(previous);
                kept.append(true);
                continue;
            }
        }

        TimelineBlockSpec spec;
        spec.placed = placed;
        TimelineBlockContext& context = spec.context;
        context.item = item;
        context.range = placed.range;
        const QSet<VideoTimelineSelection> members =
            pieces.members(item, facts.title ? &*facts.title : nullptr);
        // Dragging a selected item takes the whole selection along; an unselected one takes only
        // its linked pieces, or just itself.
        context.dragGroup = effective.contains(item) ? effective : members;
        context.pieceGroup = members.size() > 1;
        context.track = placed.track;
        // Anything not on a video track gets the audio group, including overlay items, whose track
        // index is then 0.
        const TrackGroup& group = placed.track && placed.track->kind == VideoTrackKind::video ? videoGroup : audioGroup;
        context.trackGroup = group.tracks;
        context.heights = group.heights;
        context.trackIndex = placed.track ? group.index.value(placed.track->id, 0) : 0;
        if (const auto bounds = layout.overlayLayout.titleDragBounds(item)) {
            spec.minY = bounds->lower;
            spec.maxY = bounds->upper;
        } else if (placed.track) {
            // Drag limits are relative to the block's own lane. With lane tops at 0, 60 and 110, a
            // block in the middle lane gets minY -60 and maxY 50. A block with neither title
            // bounds nor a track keeps 0 for both.
            const double own = context.trackIndex < group.offsets.size() ? group.offsets.at(context.trackIndex) : 0;
            const double last = group.offsets.isEmpty() ? 0 : group.offsets.last();
            spec.minY = -own;
            spec.maxY = std::max(last - own, 0.0);
        }

        spec.label = facts.label;
        context.frameHold = facts.frameHold;
        // The context names the companion only while the two are linked, whereas hasCompanion
        // below is set for an unlinked one too.
        if (facts.linked)
            context.companion = facts.companion;
        spec.captionsExist = facts.captionsExist;
        spec.captionsVisible = facts.captionsVisible;
        spec.hasCompanion = facts.companion.has_value();
        spec.linked = facts.linked;
        const VideoClip* clip = facts.clip ? &*facts.clip : nullptr;
        // Linked title pieces are presented like a linked pair, although their facts hold no
        // companion.
        if (context.pieceGroup) {
            spec.hasCompanion = true;
            spec.linked = true;
        } else if (clip && clip->freezeDuration) {
            // Clears only this flag for a frozen clip; the link and the context's companion stay
            // as set above.
            spec.hasCompanion = false;
        }
        spec.captionAction = item.kind == Kind::audio && bool(inputs.onAutoCaption);
        spec.speedTool = tool == EditorTool::speed;
        spec.blade = tool == EditorTool::blade;
        if (clip) {
            spec.sourceSampleTime = clip->inPoint;
            spec.thumbnailRaw = clip->raw;
        }
        spec.showThumbnails = showThumbnails;
        spec.selected = effective.contains(item);
        spec.companionSelected = expanded.contains(item);
        // Graphics are hidden together as one track, titles lane by lane. On media lanes, muted
        // means hidden for video and silenced for audio.
        if (!placed.track)
            spec.muted = item.kind == Kind::graphic ? graphicsHidden : hiddenTitles.contains(item.id);
        else
            spec.muted = placed.track->kind == VideoTrackKind::video ? placed.track->hidden : placed.track->muted;
        spec.pixelsPerSecond = pixelsPerSecond;
        spec.motion = motion;
        // Compares the finished spec, so a block rebuilt to the same result is not reported.
        // Moving the selection rebuilds every spec, yet blocks whose spec comes out equal count as
        // unchanged. This must precede the move below.
        kept.append(before != m_index.cend() && m_specs[*before] == spec);
        specs.append(std::move(spec));
    }

    QList<TimelineBlockSpec> specs;
    QList<bool> kept;
    // Both lists grow in step, so one position refers to the same block in each.
    for (int kind = 0; kind < 4; ++kind) {
        specs += placedSpecs[kind];
        kept += unchanged[kind];
    }
    // The joined list has its own copies, so moving specs out of it later leaves these whole for
    // the next update.
    m_placed = std::move(placedSpecs);

    QList<qsizetype> order(specs.size());
    // Positions are sorted instead of specs, which keeps the unchanged flags aligned and moves
    // each spec only once.
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        // Ordinary blocks (0, 1) come first, then those sharing the primary selection's lane (3,
        // 1), then the primary itself (3, 2). Ties keep the joined order: titles, graphics, video,
        // audio.
        return std::pair(specs[a].placed.laneOrder, specs[a].placed.order)
               < std::pair(specs[b].placed.laneOrder, specs[b].placed.order);
    });

    Changes changes;
    QList<TimelineBlockSpec> sorted;
    sorted.reserve(specs.size());
    QHash<VideoTimelineSelection, qsizetype> index;
    index.reserve(specs.size());
    for (qsizetype position : order) {
        TimelineBlockSpec& spec = specs[position];
        // Covers new blocks and altered ones; a block that only shifted position in the list is
        // not included.
        if (!kept[position])
            changes.changed.insert(spec.placed.item);
        // The size before appending is the position the spec is about to take.
        index.insert(spec.placed.item, sorted.size());
        sorted.append(std::move(spec));
    }
    // Needs the previous index, so it runs before m_index is replaced.
    for (auto it = m_index.cbegin(); it != m_index.cend(); ++it)
        if (!index.contains(it.key()))
            changes.removed.append(it.key());
    // Facts of items gone from the project go with them.
    m_facts.removeIf([&](const QHash<VideoTimelineSelection, Facts>::iterator& entry) {
        // Items of kept kinds are in the new index as well, so their facts survive even though
        // this update never read them.
        return !index.contains(entry.key());
    });
    // Replaced together, since the index holds positions in exactly this list.
    m_specs = std::move(sorted);
    m_index = std::move(index);
    return changes;
}
