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
    QHash<QUuid, int> index;

    TrackGroup(const QList<VideoTimelineTrack>& of, const VideoTimelineViewLayout& layout) : tracks(of)
    {
        for (int i = 0; i < tracks.size(); ++i) {
            heights.append(layout.mediaHeight(tracks[i].id));
            if (!index.contains(tracks[i].id))
                index.insert(tracks[i].id, i);
        }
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
    const QList<VideoTitle>& m_titles;
    QHash<QUuid, QList<qsizetype>> m_links;
};

template <typename T>
const T* firstWithID(const QList<T>& list, const QHash<QUuid, qsizetype>& indices, const QUuid& id)
{
    const qsizetype index = indices.value(id, -1);
    return index < 0 ? nullptr : &list[index];
}

template <typename T>
std::optional<T> copyOf(const T* record)
{
    return record ? std::optional<T>(*record) : std::nullopt;
}

template <typename T>
bool same(const std::optional<T>& kept, const T* record)
{
    return kept ? record && *kept == *record : !record;
}

} // namespace

void TimelineBlockSpecs::clear()
{
    m_specs.clear();
    m_index.clear();
    m_facts.clear();
    m_rest.reset();
    m_profileID.reset();
}

TimelineBlockSpecs::Changes TimelineBlockSpecs::update(VideoTimelineViewState& state)
{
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

    VideoDesign rest = design;
    rest.clips.clear();
    rest.audio.clear();
    rest.titles.clear();
    rest.graphics.clear();
    if (!m_rest || *m_rest != rest || m_profileID != profileID) {
        m_facts.clear();
        m_rest = std::move(rest);
        m_profileID = profileID;
    }

    const QHash<QUuid, qsizetype> clipAt = VideoTimelineLookup::firstIndices(design.clips);
    const QHash<QUuid, qsizetype> audioAt = VideoTimelineLookup::firstIndices(design.audio);
    const QHash<QUuid, qsizetype> titleAt = VideoTimelineLookup::firstIndices(design.titles);
    const PieceGroups pieces(design);
    QHash<QUuid, QList<qsizetype>> captionsOf; // titles by the clip their speech came from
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

    // The captions of an audio clip: titles from its speech or from its companion's.
    const auto captionTitles = [&](const VideoAudioClip& sound) {
        QList<qsizetype> indices = captionsOf.value(sound.id);
        if (sound.companionVideoID && *sound.companionVideoID != sound.id)
            indices += captionsOf.value(*sound.companionVideoID);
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

    // The facts of a clip or audio clip, derived again when what they are read from changed.
    const auto factsOf = [&](const TimelineBlockPlacement::Block& placed) -> const Facts& {
        const VideoTimelineSelection& item = placed.item;
        const VideoClip* clip = nullptr;
        const VideoAudioClip* sound = nullptr;
        const VideoClip* partnerClip = nullptr;
        const VideoAudioClip* partnerSound = nullptr;
        QList<qsizetype> captions;
        if (item.kind == Kind::video) {
            clip = firstWithID(design.clips, clipAt, item.id);
            if (clip && clip->companionAudioID)
                partnerSound = firstWithID(design.audio, audioAt, *clip->companionAudioID);
        } else {
            sound = firstWithID(design.audio, audioAt, item.id);
            if (sound && sound->companionVideoID)
                partnerClip = firstWithID(design.clips, clipAt, *sound->companionVideoID);
            if (sound)
                captions = captionTitles(*sound);
        }
        const auto kept = m_facts.constFind(item);
        if (kept != m_facts.cend() && kept->title == placed.title && same(kept->clip, clip)
            && same(kept->sound, sound) && same(kept->partnerClip, partnerClip)
            && same(kept->partnerSound, partnerSound) && sameCaptions(kept->captions, captions))
            return *kept;
        Facts facts;
        facts.clip = copyOf(clip);
        facts.sound = copyOf(sound);
        facts.partnerClip = copyOf(partnerClip);
        facts.partnerSound = copyOf(partnerSound);
        for (qsizetype index : captions)
            facts.captions.append(design.titles[index]);
        facts.title = placed.title;
        facts.label = TimelineBlockPlacement::label(placed.title, item, placed.range, design);
        facts.frameHold = TimelineBlockPlacement::frameHold(item, design);
        facts.companion = VideoTimelineEditing::companion(item, design);
        facts.linked = VideoTimelineEditing::isLinked(item, design);
        if (item.kind == Kind::audio && !captions.isEmpty()) {
            facts.captionsExist = !design.sourceCaptionIDs(item, profileID).isEmpty();
            facts.captionsVisible = design.sourceCaptionsVisible(item, profileID);
        }
        return *m_facts.insert(item, std::move(facts));
    };

    QList<TimelineBlockSpec> specs;
    QSet<VideoTimelineSelection> shown;
    const QList<TimelineBlockPlacement::Block> placedBlocks =
        TimelineBlockPlacement::blocks(design, layout, pixelsPerSecond, profileID, selection);
    specs.reserve(placedBlocks.size());
    for (const TimelineBlockPlacement::Block& placed : placedBlocks) {
        const VideoTimelineSelection& item = placed.item;
        shown.insert(item);
        TimelineBlockSpec spec;
        spec.placed = placed;

        TimelineBlockContext& context = spec.context;
        context.item = item;
        context.range = placed.range;
        const VideoTitle* title = item.kind == Kind::title ? firstWithID(design.titles, titleAt, item.id) : nullptr;
        const QSet<VideoTimelineSelection> members = pieces.members(item, title);
        context.dragGroup = effective.contains(item) ? effective : members;
        context.pieceGroup = members.size() > 1;
        context.track = placed.track;
        const TrackGroup& group = placed.track && placed.track->kind == VideoTrackKind::video ? videoGroup : audioGroup;
        context.trackGroup = group.tracks;
        context.heights = group.heights;
        context.trackIndex = placed.track ? group.index.value(placed.track->id, 0) : 0;
        if (const auto bounds = layout.overlayLayout.titleDragBounds(item)) {
            spec.minY = bounds->lower;
            spec.maxY = bounds->upper;
        } else if (placed.track) {
            const double own = context.trackIndex < group.offsets.size() ? group.offsets.at(context.trackIndex) : 0;
            const double last = group.offsets.isEmpty() ? 0 : group.offsets.last();
            spec.minY = -own;
            spec.maxY = std::max(last - own, 0.0);
        }

        const VideoClip* clip = nullptr;
        if (item.isOverlay()) {
            spec.label = placed.title;
        } else {
            const Facts& facts = factsOf(placed);
            spec.label = facts.label;
            context.frameHold = facts.frameHold;
            if (facts.linked)
                context.companion = facts.companion;
            spec.captionsExist = facts.captionsExist;
            spec.captionsVisible = facts.captionsVisible;
            spec.hasCompanion = facts.companion.has_value();
            spec.linked = facts.linked;
            if (item.kind == Kind::video)
                clip = firstWithID(design.clips, clipAt, item.id);
        }
        if (context.pieceGroup) {
            spec.hasCompanion = true;
            spec.linked = true;
        } else if (clip && clip->freezeDuration) {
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
        if (!placed.track)
            spec.muted = item.kind == Kind::graphic ? graphicsHidden : hiddenTitles.contains(item.id);
        else
            spec.muted = placed.track->kind == VideoTrackKind::video ? placed.track->hidden : placed.track->muted;
        spec.pixelsPerSecond = pixelsPerSecond;
        spec.motion = state.dragPreview().signal(item).get();
        specs.append(std::move(spec));
    }
    // Facts of items gone from the project go with them.
    m_facts.removeIf([&](const QHash<VideoTimelineSelection, Facts>::iterator& entry) {
        return !shown.contains(entry.key());
    });

    QList<qsizetype> order(specs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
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
        const auto before = m_index.constFind(spec.placed.item);
        if (before == m_index.cend() || !(m_specs[*before] == spec))
            changes.changed.insert(spec.placed.item);
        index.insert(spec.placed.item, sorted.size());
        sorted.append(std::move(spec));
    }
    for (auto it = m_index.cbegin(); it != m_index.cend(); ++it)
        if (!index.contains(it.key()))
            changes.removed.append(it.key());
    m_specs = std::move(sorted);
    m_index = std::move(index);
    return changes;
}
