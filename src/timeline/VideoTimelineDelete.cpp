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

// ---- overlay tracks and overlay deletion per output ----
// The project model does not offer these yet; this is the part of them that deletion needs: the
// title lanes of the timeline for no particular output (which depend only on the stored titles'
// ids, times, scopes and tracks), making them explicit tracks, and narrowing an overlay's scope.

using Scope = std::optional<QSet<VideoDestination>>;

struct LaneTitle {
    QUuid id;
    double start = 0;
    double end = 0;
};

struct Lane {
    QString id;
    QString label;
    QList<LaneTitle> titles;
};

const QString sharedLabel = QStringLiteral("shared");

const VideoTitle* baseTitle(const VideoDesign& design, const QUuid& id)
{
    const qsizetype index = titleIndex(design, id);
    return index < 0 ? nullptr : &design.titles[index];
}

const VideoTitleTrack* trackHolding(const VideoDesign& design, const VideoTitle& title)
{
    for (const VideoTitleTrack& track : design.titleTracks) {
        if (track.holds(title.titleTrackID, title.destinationScope))
            return &track;
    }
    return nullptr;
}

const VideoTitleTrack* trackWithID(const VideoDesign& design, const QString& id)
{
    for (const VideoTitleTrack& track : design.titleTracks) {
        if (track.id == id)
            return &track;
    }
    return nullptr;
}

// Empty when absent or covering every enabled destination, else the display names in destination order.
QString scopeLabel(const Scope& scope, const VideoDesign& design)
{
    if (!scope)
        return {};
    const bool everywhere = std::all_of(design.destinations.cbegin(), design.destinations.cend(),
                                        [&](VideoDestination destination) { return scope->contains(destination); });
    if (everywhere)
        return {};
    QStringList names;
    for (VideoDestination destination : allCases<VideoDestination>()) {
        if (scope->contains(destination))
            names.append(displayName(destination));
    }
    return names.join(QStringLiteral(", "));
}

QString laneTitlesLabel(const QString& scopeText)
{
    return QStringLiteral("Titles · ") + (scopeText.isEmpty() ? sharedLabel : scopeText);
}

QString firstTitleScopeLabel(const Lane& lane, const VideoDesign& design)
{
    if (lane.titles.isEmpty())
        return {};
    const VideoTitle* base = baseTitle(design, lane.titles.first().id);
    return base ? scopeLabel(base->destinationScope, design) : QString();
}

bool isFree(const Lane& lane, const LaneTitle& title)
{
    return std::none_of(lane.titles.cbegin(), lane.titles.cend(), [&](const LaneTitle& other) {
        return other.start < title.end && title.start < other.end;
    });
}

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QList<Lane> titleLanes(const VideoDesign& design)
{
    QList<Lane> lanes;
    for (const VideoTitleTrack& track : design.titleTracks)
        lanes.append({track.id, track.label(), {}});
    if (design.titleTracks.isEmpty())
        lanes.append({QStringLiteral("shared-0"), laneTitlesLabel({}), {}});

    QList<LaneTitle> ordered;
    for (const VideoTitle& title : design.titles)
        ordered.append({title.id, title.start, title.end});
    std::stable_sort(ordered.begin(), ordered.end(), [](const LaneTitle& a, const LaneTitle& b) {
        // Starts that are not numbers sort last, so the order stays a strict weak one.
        if (std::isnan(a.start) || std::isnan(b.start))
            return !std::isnan(a.start) && std::isnan(b.start);
        if (a.start != b.start)
            return a.start < b.start;
        return idText(a.id) < idText(b.id);
    });

    for (const LaneTitle& title : ordered) {
        const VideoTitle* base = baseTitle(design, title.id);
        const VideoTitleTrack* track = base ? trackHolding(design, *base) : nullptr;
        const auto mainLane = track ? std::find_if(lanes.cbegin(), lanes.cend(), [&](const Lane& lane) {
            return lane.id == track->id;
        }) : lanes.cend();

        if (track && mainLane != lanes.cend()) {
            const QString layerPrefix = track->id + QStringLiteral("-layer-");
            qsizetype candidates = 0;
            bool placed = false;
            for (Lane& lane : lanes) {
                if (lane.id != track->id && !lane.id.startsWith(layerPrefix))
                    continue;
                ++candidates;
                if (isFree(lane, title)) {
                    lane.titles.append(title);
                    placed = true;
                    break;
                }
            }
            if (!placed) {
                const qsizetype at = (mainLane - lanes.cbegin()) + candidates;
                lanes.insert(at, {layerPrefix + QString::number(candidates),
                                  track->label() + QStringLiteral(" (layer %1)").arg(candidates + 1), {title}});
            }
            continue;
        }

        const QString label = base ? scopeLabel(base->destinationScope, design) : QString();
        const QString key = label.isEmpty() ? sharedLabel : label;
        const QString prefix = key + QLatin1Char('-');
        qsizetype candidates = 0;
        bool placed = false;
        for (Lane& lane : lanes) {
            if (!lane.id.startsWith(prefix))
                continue;
            ++candidates;
            if (isFree(lane, title)) {
                lane.titles.append(title);
                placed = true;
                break;
            }
        }
        if (!placed) {
            QString laneLabel = laneTitlesLabel(label);
            if (candidates > 0)
                laneLabel += QStringLiteral(" (%1)").arg(candidates + 1);
            lanes.append({prefix + QString::number(candidates), laneLabel, {title}});
        }
    }

    if (design.titleTracks.isEmpty()) {
        std::stable_sort(lanes.begin(), lanes.end(), [](const Lane& a, const Lane& b) {
            const bool aShared = a.id.startsWith(QStringLiteral("shared-"));
            const bool bShared = b.id.startsWith(QStringLiteral("shared-"));
            if (aShared != bShared)
                return aShared;
            return a.id < b.id;
        });
    }
    return lanes;
}

const VideoTitleTrack* trackForLane(const VideoDesign& design, const Lane& lane)
{
    if (const VideoTitleTrack* track = trackWithID(design, lane.id))
        return track;
    if (lane.titles.isEmpty())
        return nullptr;
    const VideoTitle* base = baseTitle(design, lane.titles.first().id);
    return base ? trackHolding(design, *base) : nullptr;
}

// One lane per explicit track and per scope label of the untracked titles.
QList<Lane> compactLanes(const VideoDesign& design)
{
    QList<Lane> result;
    for (const Lane& lane : titleLanes(design)) {
        const VideoTitleTrack* track = trackForLane(design, lane);
        const QString key = track ? track->id : QStringLiteral("compact-") + firstTitleScopeLabel(lane, design);
        const auto existing = std::find_if(result.begin(), result.end(), [&](const Lane& kept) { return kept.id == key; });
        if (existing != result.end()) {
            existing->titles.append(lane.titles);
            continue;
        }
        if (lane.titles.isEmpty() && !track)
            continue;
        result.append({key, track ? track->label() : laneTitlesLabel(firstTitleScopeLabel(lane, design)), lane.titles});
    }
    return result;
}

void materializeTitleTracks(VideoDesign& design)
{
    const QList<Lane> lanes = compactLanes(design);
    QList<VideoTitleTrack> tracks;
    for (qsizetype i = 0; i < lanes.size(); ++i) {
        const Lane& lane = lanes[i];
        const VideoTitleTrack* existing = trackForLane(design, lane);
        const VideoTitle* base = lane.titles.isEmpty() ? nullptr : baseTitle(design, lane.titles.first().id);
        const VideoTitleTrack* source = base && base->titleTrackID ? trackWithID(design, *base->titleTrackID) : nullptr;

        std::optional<VideoVisualEffects> effects = existing ? existing->effects : std::nullopt;
        if (!effects && source)
            effects = source->effects;
        const QString name = existing ? existing->name
            : source                  ? source->name
                                      : QStringLiteral("Titles %1").arg(i + 1);
        const Scope scope = existing ? existing->scope : base ? base->destinationScope : std::nullopt;
        tracks.append(VideoTitleTrack(effects, lane.id, name, scope));
    }
    design.titleTracks = tracks;
    for (const Lane& lane : lanes) {
        for (const LaneTitle& title : lane.titles) {
            if (const qsizetype index = titleIndex(design, title.id); index >= 0)
                design.titles[index].titleTrackID = lane.id;
        }
    }
}

// Title lanes become explicit tracks and the graphics track gets its effects record, so both stay
// on the timeline when their last element goes.
void retainOverlayTracks(VideoDesign& design)
{
    if (!design.titles.isEmpty())
        materializeTitleTracks(design);
    if (!design.graphics.isEmpty() && !design.graphicsTrackEffects)
        design.graphicsTrackEffects = VideoVisualEffects();
}

Scope overlayScope(const VideoTimelineSelection& item, const VideoDesign& design)
{
    if (item.kind == Kind::title) {
        const qsizetype index = titleIndex(design, item.id);
        return index < 0 ? std::nullopt : design.titles[index].destinationScope;
    }
    if (item.kind == Kind::graphic) {
        const qsizetype index = graphicIndex(design, item.id);
        return index < 0 ? std::nullopt : design.graphics[index].destinationScope;
    }
    return std::nullopt;
}

// The output in which the overlay is edited: the preferred one unless the overlay's scope leaves its
// destination out, then the first output serving the scope.
std::optional<QString> overlayProfileID(const VideoTimelineSelection& item, const std::optional<QString>& preferred,
                                        const VideoDesign& design)
{
    const Scope scope = overlayScope(item, design);
    if (!scope)
        return preferred;
    if (preferred) {
        if (const std::optional<VideoDestination> destination = design.destination(*preferred);
            destination && scope->contains(*destination))
            return preferred;
    }
    for (const VideoOutputProfile& profile : design.profiles()) {
        for (VideoDestination destination : profile.destinations) {
            if (scope->contains(destination))
                return profile.id();
        }
    }
    return std::nullopt;
}

// Sets the overlay's scope, removing it when the scope is none at all or empty.
template <typename Overlay>
void narrow(QList<Overlay>& overlays, qsizetype index, const std::optional<QSet<VideoDestination>>& remaining)
{
    if (!remaining || remaining->isEmpty())
        overlays.removeAt(index);
    else
        overlays[index].destinationScope = *remaining;
}

// Removes the overlay entirely when its scope meets no enabled destination, else takes it out of the
// destinations edited through its output; it goes when none remain.
void deleteTimelineOverlay(const VideoTimelineSelection& item, const std::optional<QString>& preferred,
                           VideoDesign& design)
{
    if (!item.isOverlay())
        return;
    const QSet<VideoDestination> enabled(design.destinations.cbegin(), design.destinations.cend());
    const Scope scope = overlayScope(item, design);
    std::optional<QSet<VideoDestination>> remaining;
    if (!scope || scope->intersects(enabled)) {
        remaining = scope.value_or(enabled);
        remaining->subtract(design.editingDestinations(overlayProfileID(item, preferred, design)));
    }

    retainOverlayTracks(design);
    if (item.kind == Kind::title) {
        if (const qsizetype index = titleIndex(design, item.id); index >= 0)
            narrow(design.titles, index, remaining);
    } else if (const qsizetype index = graphicIndex(design, item.id); index >= 0) {
        narrow(design.graphics, index, remaining);
    }
}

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
        if (index < 0)
            index = std::numeric_limits<qsizetype>::max();
        keyed.append({item.kind == Kind::title ? 0 : 1, index, idText(item.id), item});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return std::tie(a.kind, a.index, a.id) < std::tie(b.kind, b.index, b.id);
    });
    QList<VideoTimelineSelection> ordered;
    for (const Keyed& entry : keyed)
        ordered.append(entry.item);
    return ordered;
}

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
    QSet<VideoTimelineSelection> remaining = expandedSelection(selection, work);
    for (const VideoTimelineSelection& overlay : overlaysInProjectOrder(remaining, work)) {
        deleteTimelineOverlay(overlay, preferredProfileID, work);
        remaining.remove(overlay);
    }
    deleteGroup(remaining, work);
    design = std::move(work);
}

void deleteGroup(const QSet<VideoTimelineSelection>& items, VideoDesign& design)
{
    const VideoDesign before = design;
    VideoDesign work = design;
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
        retainOverlayTracks(work);

    const QList<VideoTimelineSelection> removed = members(item, work);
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
