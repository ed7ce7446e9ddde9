// Title lanes: resolving overlays for the timeline, laying titles out in lanes, collapsing lanes
// and turning them into explicit title tracks, and adding, moving and preparing tracks.

#include "VideoDesign.h"

#include "model/TitleLaneLayout.h"

#include <QHash>

#include <algorithm>

namespace {

using Scope = std::optional<QSet<VideoDestination>>;

// The outputs of a project looked up once for many overlays.
class OutputLookup {
public:
    // The ids are kept in a list parallel to the outputs, so an index found in one is valid in the
    // other.
    explicit OutputLookup(const VideoDesign& design) : m_outputs(design.profiles())
    {
        for (const VideoOutputProfile& output : std::as_const(m_outputs))
            m_ids.append(output.id());
    }

    std::optional<VideoDestination> destination(const std::optional<QString>& profileID) const
    {
        if (!profileID)
            return std::nullopt;
        const qsizetype index = m_ids.indexOf(*profileID);
        // An unknown output and one that serves no destination both give no destination, which
        // makes callers resolve the overlay without one.
        if (index < 0 || m_outputs[index].destinations.isEmpty())
            return std::nullopt;
        return m_outputs[index].destinations.first();
    }

    // The output an overlay with the scope is edited in, as overlayProfileID gives it.
    std::optional<QString> editingProfileID(const Scope& scope, const std::optional<QString>& preferred,
                                            std::optional<VideoDestination> preferredDestination) const
    {
        if (!scope)
            return preferred;
        // The preferred output wins while the scope holds its destination. Otherwise the first
        // output that serves any destination in the scope is taken, and none if there is no such
        // output.
        if (preferredDestination && scope->contains(*preferredDestination))
            return preferred;
        for (qsizetype i = 0; i < m_outputs.size(); ++i) {
            const QList<VideoDestination>& served = m_outputs[i].destinations;
            if (std::any_of(served.cbegin(), served.cend(), [&](VideoDestination d) { return scope->contains(d); }))
                return m_ids[i];
        }
        return std::nullopt;
    }

private:
    QList<VideoOutputProfile> m_outputs;
    QList<QString> m_ids;
};

// Positions of the first overlay with each id.
template <typename Overlay>
QHash<QUuid, qsizetype> firstPositions(const QList<Overlay>& overlays)
{
    QHash<QUuid, qsizetype> positions;
    positions.reserve(overlays.size());
    // Walking backwards lets the first overlay with an id overwrite later ones: for ids A, B, A
    // the entry for A is set to 2 and then to 0.
    for (qsizetype i = overlays.size() - 1; i >= 0; --i)
        positions.insert(overlays[i].id, i);
    return positions;
}

// Each overlay resolved for the destination of the output it is edited in; its scope is read on
// the first overlay with its id.
template <typename Overlay>
QList<Overlay> resolvedForTimeline(const VideoDesign& design, const QList<Overlay>& overlays,
                                   const std::optional<QString>& preferredProfileID)
{
    const OutputLookup outputs(design);
    const std::optional<VideoDestination> preferredDestination = outputs.destination(preferredProfileID);
    const QHash<QUuid, qsizetype> bases = firstPositions(overlays);
    QList<Overlay> result;
    result.reserve(overlays.size());
    for (const Overlay& overlay : overlays) {
        // The id is certain to be in the map, since the map was built from this same list.
        const Scope& scope = overlays[bases.value(overlay.id)].destinationScope;
        const std::optional<QString> profileID = outputs.editingProfileID(scope, preferredProfileID, preferredDestination);
        // Most lookups can reuse the destination found before the loop; a search is needed just
        // when the scope forces another output.
        const std::optional<VideoDestination> destination =
            profileID == preferredProfileID ? preferredDestination : outputs.destination(profileID);
        result.append(overlay.resolved(destination));
    }
    return result;
}

// Lane entries are positions in the project's title list, so resolved must have the same length
// and order as that list. resolvedForTimeline ensures this by appending one result per overlay.
QList<TitleTimelineLane> resolvedLanes(const QList<TitleLaneLayout::Lane>& lanes, const QList<VideoTitle>& resolved)
{
    QList<TitleTimelineLane> result;
    result.reserve(lanes.size());
    for (const TitleLaneLayout::Lane& lane : lanes) {
        TitleTimelineLane shown{lane.id, lane.label, {}};
        shown.titles.reserve(lane.titles.size());
        for (qsizetype position : lane.titles)
            shown.titles.append(resolved[position]);
        result.append(std::move(shown));
    }
    return result;
}

} // namespace

QList<VideoTitle> VideoDesign::timelineTitles(const std::optional<QString>& preferredProfileID) const
{
    return resolvedForTimeline(*this, titles, preferredProfileID);
}

QList<VideoGraphic> VideoDesign::timelineGraphics(const std::optional<QString>& preferredProfileID) const
{
    return resolvedForTimeline(*this, graphics, preferredProfileID);
}

QList<TitleTimelineLane> VideoDesign::titleTimelineLanes(const std::optional<QString>& preferredProfileID) const
{
    // The temporary layout lives until the end of this statement, and resolvedLanes copies what it
    // needs, so the result does not refer to it.
    return resolvedLanes(TitleLaneLayout(*this).lanes(), timelineTitles(preferredProfileID));
}

QList<TitleTimelineLane> VideoDesign::compactTitleLanes(const std::optional<QString>& profileID) const
{
    return resolvedLanes(TitleLaneLayout(*this).compactLanes(), timelineTitles(profileID));
}

// Looks for a track with the lane's own id first. A lane without one is traced through its first
// title to the first track that holds that title, and an empty lane then has no track.
std::optional<VideoTitleTrack> VideoDesign::titleTrackForLane(const TitleTimelineLane& lane) const
{
    const auto named = std::find_if(titleTracks.cbegin(), titleTracks.cend(),
                                    [&](const VideoTitleTrack& track) { return track.id == lane.id; });
    if (named != titleTracks.cend())
        return *named;
    if (lane.titles.isEmpty())
        return std::nullopt;
    // The lane carries resolved titles, so the stored title is looked up again to read its track
    // and scope.
    const auto base = std::find_if(titles.cbegin(), titles.cend(),
                                   [&](const VideoTitle& title) { return title.id == lane.titles.first().id; });
    if (base == titles.cend())
        return std::nullopt;
    const auto holding = std::find_if(titleTracks.cbegin(), titleTracks.cend(), [&](const VideoTitleTrack& track) {
        return track.holds(base->titleTrackID, base->destinationScope);
    });
    if (holding == titleTracks.cend())
        return std::nullopt;
    return *holding;
}

// Turns the compact lanes into stored tracks and ties their titles to them. Methods that take a
// track id call this first, so that a lane which had no track of its own can be found by its lane
// id.
void VideoDesign::materializeTitleTracks()
{
    QList<VideoTitleTrack> madeTracks;
    QList<std::pair<qsizetype, QString>> placements; // base title position, track id
    {
        // This block only reads. The const references keep indexing from detaching the lists, and
        // the pointers into titleTracks are finished with before that list is replaced below.
        const VideoDesign& self = *this;
        const QList<VideoTitle>& titles = self.titles;
        const QList<VideoTitleTrack>& titleTracks = self.titleTracks;
        const TitleLaneLayout layout(*this);
        const QList<TitleLaneLayout::Lane> lanes = layout.compactLanes();
        for (qsizetype i = 0; i < lanes.size(); ++i) {
            const TitleLaneLayout::Lane& lane = lanes[i];
            const qsizetype existingIndex = layout.trackForLane(lane.id, lane.titles);
            const VideoTitleTrack* existing = existingIndex >= 0 ? &titleTracks[existingIndex] : nullptr;
            const VideoTitle* base =
                lane.titles.isEmpty() ? nullptr : &titles[layout.basePosition(titles[lane.titles.first()].id)];
            // The track named by the lane's first title serves as a second source when the lane
            // itself matches no track or matches one without effects.
            const VideoTitleTrack* source = nullptr;
            if (base && base->titleTrackID) {
                const auto found = std::find_if(titleTracks.cbegin(), titleTracks.cend(),
                                                [&](const VideoTitleTrack& track) { return track.id == *base->titleTrackID; });
                if (found != titleTracks.cend())
                    source = &*found;
            }

            // Effects fall back one step further than name and scope: an existing track without
            // effects takes those of the source, but keeps its own name and scope.
            std::optional<VideoVisualEffects> effects;
            if (existing && existing->effects)
                effects = existing->effects;
            else if (source)
                effects = source->effects;
            // Lanes count from 1 here, so an unnamed first lane becomes "Titles 1".
            const QString name = existing ? existing->name
                : source                  ? source->name
                                          : QStringLiteral("Titles ") + QString::number(i + 1);
            const Scope scope = existing ? existing->scope : base ? base->destinationScope : std::nullopt;
            madeTracks.append(VideoTitleTrack(effects, lane.id, name, scope));
            for (qsizetype position : lane.titles)
                placements.append({layout.basePosition(titles[position].id), lane.id});
        }
    }
    // The list is replaced as a whole, so the tracks take the order of the compact lanes.
    titleTracks = madeTracks;
    for (const auto& [position, trackID] : std::as_const(placements))
        titles[position].titleTrackID = trackID;
}

// Both forms of deleteOverlay call this before they remove anything, so the lanes are stored as
// tracks while their titles still exist. Graphics effects that are already set stay as they are.
void VideoDesign::retainOverlayTracks()
{
    if (!titles.isEmpty())
        materializeTitleTracks();
    if (!graphics.isEmpty() && !graphicsTrackEffects)
        graphicsTrackEffects = VideoTimelineTrack::defaultVideoEffects();
}

// Adds a track directly after the given one, or at the end when that is absent or unknown, and
// returns its id.
QString VideoDesign::addTitleTrack(const std::optional<QSet<VideoDestination>>& scope,
                                   const std::optional<QString>& after, UuidSource& uuids)
{
    materializeTitleTracks();
    VideoTitleTrack track(uuids);
    // The number is taken before the track goes in: with two tracks present, the new one is
    // "Titles 3".
    track.name = QStringLiteral("Titles ") + QString::number(titleTracks.size() + 1);
    track.scope = scope;
    const QString id = track.id;

    const auto previous = after ? std::find_if(titleTracks.cbegin(), titleTracks.cend(),
                                               [&](const VideoTitleTrack& candidate) { return candidate.id == *after; })
                                : titleTracks.cend();
    if (previous != titleTracks.cend())
        titleTracks.insert(previous - titleTracks.cbegin() + 1, track);
    else
        titleTracks.append(track);

    // A scoped track needs its destinations to be separate. A track without a scope leaves them
    // alone.
    if (scope)
        prepareTitleDestinations(*scope);
    return id;
}

// Makes the given destinations separate and skips those that already are. Going through allCases
// gives a fixed order, which a QSet does not.
void VideoDesign::prepareTitleDestinations(const QSet<VideoDestination>& destinations)
{
    for (VideoDestination destination : allCases<VideoDestination>()) {
        if (!destinations.contains(destination) || separateDestinations.contains(destination))
            continue;
        // If unlinking adds the destination to unlinkedDestinations, that entry is taken out
        // again. A destination that was listed there before stays listed.
        const bool wasUnlinked = unlinkedDestinations.contains(destination);
        setFormatLinked(false, destination);
        if (!wasUnlinked)
            unlinkedDestinations.remove(destination);
    }
}

// Moves a track by step places, with a negative step going towards the front. An unknown id
// changes no order, though the lanes have become tracks by then.
void VideoDesign::reorderTitleTrack(const QString& trackID, int step)
{
    materializeTitleTracks();
    const auto found = std::find_if(titleTracks.cbegin(), titleTracks.cend(),
                                    [&](const VideoTitleTrack& track) { return track.id == trackID; });
    if (found == titleTracks.cend())
        return;
    const qsizetype index = found - titleTracks.cbegin();
    // Steps past either end stop there: from index 2 of 4, a step of 5 gives 7 and is held to 3.
    // The sum is made in 64 bits so that an extreme step cannot overflow an int.
    const qsizetype target = std::clamp(qint64(index) + qint64(step), qint64(0), qint64(titleTracks.size() - 1));
    if (target == index)
        return;
    titleTracks.move(index, target);
}

void VideoDesign::ensureTitleTrackOutputs()
{
    // The loop runs over a copy, so it stays valid whatever the preparation changes in the
    // project.
    const QList<VideoTitleTrack> tracks = titleTracks;
    for (const VideoTitleTrack& track : tracks) {
        if (track.scope)
            prepareTitleDestinations(*track.scope);
    }
}
