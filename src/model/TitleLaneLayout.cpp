/*
 * Assigns the titles of a project to timeline lanes so that titles overlapping in time are stacked
 * in separate lanes. The constructor indexes title ids, track ids and enabled destinations, and
 * build() then visits the titles by start time. Each goes to the first free lane of its track or,
 * without a track, of its scope label, and a new lane is added when none is free. Since
 * trackHolding() and scopeLabel() read those indexes, build() has to run after they are filled.
 * compactLanes() later merges the finished lanes into one per track or label.
 */
#include "TitleLaneLayout.h"

#include "model/VideoDesign.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

const QString titlesPrefix = QStringLiteral("Titles \u00B7 ");
const QString sharedKey = QStringLiteral("shared");
const QString layerInfix = QStringLiteral("-layer-");

// Whether a's upper-case UUID text sorts before b's as plain text. Hex digits sort digits first and
// the dashes sit at fixed places, so comparing the fields in text order as numbers gives the same.
bool uuidTextLess(const QUuid& a, const QUuid& b)
{
    if (a.data1 != b.data1)
        return a.data1 < b.data1;
    if (a.data2 != b.data2)
        return a.data2 < b.data2;
    if (a.data3 != b.data3)
        return a.data3 < b.data3;
    return std::lexicographical_compare(std::begin(a.data4), std::end(a.data4), std::begin(b.data4), std::end(b.data4));
}

// Packs a set of destinations into one bit each, at the position caseIndex gives, so that a set
// can be compared and used as a hash key as a single number. The quint16 has room for indexes 0 to
// 15; a higher bit would be lost in the cast.
quint16 maskOf(const QSet<VideoDestination>& destinations)
{
    quint16 mask = 0;
    for (VideoDestination destination : destinations)
        mask |= quint16(1u << caseIndex(destination));
    return mask;
}

// A lane while titles are placed; maxEnd is the latest end among its titles (NaN ends never
// overlap, so they are left out).
struct BuildingLane {
    QString id;
    QString label;
    QList<qsizetype> titles;
    // Minus infinity makes an empty lane free whatever the title's start is.
    double maxEnd = -std::numeric_limits<double>::infinity();
};

} // namespace

TitleLaneLayout::TitleLaneLayout(const VideoDesign& design) : m_design(design)
{
    const QList<VideoTitle>& titles = design.titles;
    m_firstPositions.reserve(titles.size());
    for (qsizetype i = titles.size() - 1; i >= 0; --i) // the first of equal ids is inserted last
        m_firstPositions.insert(titles[i].id, i);
    // Tracks may share an id. Their positions are kept in track order, so trackForLane() can take
    // the first and trackHolding() can try them in turn.
    for (qsizetype i = 0; i < design.titleTracks.size(); ++i)
        m_tracksByID[design.titleTracks[i].id].append(i);
    for (VideoDestination destination : design.destinations)
        m_enabledMask |= quint16(1u << caseIndex(destination));
    build();
}

// A track id that matches no track, or whose tracks all reject the scope, gives -1, and build()
// then places the title by its scope label as if it had no track.
qsizetype TitleLaneLayout::trackHolding(qsizetype titlePosition) const
{
    const QList<VideoTitle>& titles = m_design.titles;
    const VideoTitle& base = titles[basePosition(titles[titlePosition].id)];
    if (!base.titleTrackID)
        return -1;
    const auto candidates = m_tracksByID.constFind(*base.titleTrackID);
    if (candidates == m_tracksByID.cend())
        return -1;
    for (qsizetype track : *candidates) {
        if (m_design.titleTracks[track].holds(base.titleTrackID, base.destinationScope))
            return track;
    }
    return -1;
}

// A layer lane's id has a suffix and so normally names no track; its first title then leads back
// to the track it belongs to.
qsizetype TitleLaneLayout::trackForLane(const QString& laneID, const QList<qsizetype>& titles) const
{
    const auto named = m_tracksByID.constFind(laneID);
    if (named != m_tracksByID.cend())
        return named->first();
    return titles.isEmpty() ? -1 : trackHolding(titles.first());
}

QString TitleLaneLayout::scopeLabel(qsizetype titlePosition) const
{
    const QList<VideoTitle>& titles = m_design.titles;
    const std::optional<QSet<VideoDestination>>& scope = titles[basePosition(titles[titlePosition].id)].destinationScope;
    if (!scope)
        return {};
    // The test below looks for enabled destinations missing from the scope. With enabled bits 011,
    // a scope of 111 misses none and gets no label, while a scope of 001 misses one and is named.
    const quint16 mask = maskOf(*scope);
    // Shown everywhere the project renders: nothing worth naming.
    if ((m_enabledMask & ~mask) == 0)
        return {};
    const auto cached = m_labels.constFind(mask);
    if (cached != m_labels.cend())
        return *cached;
    QStringList names;
    // Walking allCases instead of the set fixes the order of the names. QSet has no stable order,
    // and the label becomes part of lane ids, so the same scope must always give the same text.
    for (VideoDestination destination : allCases<VideoDestination>()) {
        if (mask & (1u << caseIndex(destination)))
            names.append(displayName(destination));
    }
    return *m_labels.insert(mask, names.join(QStringLiteral(", ")));
}

// Lanes live in store and are addressed by handle, their index there, while order lists the
// handles from top to bottom. Inserting a lane in the middle therefore changes order alone, and
// existing handles stay valid.
void TitleLaneLayout::build()
{
    const QList<VideoTitle>& titles = m_design.titles;
    const QList<VideoTitleTrack>& tracks = m_design.titleTracks;

    std::vector<BuildingLane> store; // lanes by handle
    std::vector<int> order;          // handles in lane order
    QList<QString> trackLabels;
    // Each track gets its main lane up front, under the track's own id, so a track without titles
    // still has a lane.
    for (const VideoTitleTrack& track : tracks) {
        trackLabels.append(track.label());
        store.push_back({track.id, trackLabels.last(), {}});
        order.push_back(int(store.size() - 1));
    }
    // Without tracks, the lane "shared-0" exists from the start, even if no title ends up in it.
    if (tracks.isEmpty()) {
        store.push_back({sharedKey + QStringLiteral("-0"), titlesPrefix + sharedKey, {}});
        order.push_back(0);
    }

    // Starts ascending (a NaN start last), equal starts by id text.
    std::vector<qsizetype> sorted(size_t(titles.size()));
    std::iota(sorted.begin(), sorted.end(), qsizetype(0));
    std::stable_sort(sorted.begin(), sorted.end(), [&](qsizetype a, qsizetype b) {
        const double startA = titles[a].start;
        const double startB = titles[b].start;
        const bool nanA = std::isnan(startA);
        const bool nanB = std::isnan(startB);
        // NaN needs its own branch: it compares false with every number, so it would count as
        // equal to all starts and break the strict ordering that std::stable_sort requires.
        if (nanA != nanB)
            return nanB;
        if (!nanA && startA != startB)
            return startA < startB;
        return uuidTextLess(titles[a].id, titles[b].id);
    });

    // Candidate lanes looked up once per track or prefix; appending a lane extends the lists, an
    // insertion in the middle forgets them.
    QHash<QString, std::vector<int>> trackCandidates;  // by track id: main and layer lanes
    QHash<QString, std::vector<int>> prefixCandidates; // by "<key>-"
    // For track "t" this accepts "t" and "t-layer-2" but not "t2", which merely begins with the
    // same text.
    const auto matchesTrack = [](const QString& laneID, const QString& trackID) {
        return laneID == trackID || (laneID.startsWith(trackID) && QStringView(laneID).mid(trackID.size()).startsWith(layerInfix));
    };
    // The first request for a key scans order, so the candidates come in lane order; later ones
    // reuse the list. The returned reference points into the memo and must not be used after that
    // hash is cleared or gains another key.
    const auto candidatesOf = [&](QHash<QString, std::vector<int>>& memo, const QString& key, auto matches) -> const std::vector<int>& {
        auto found = memo.find(key);
        if (found == memo.end()) {
            std::vector<int> lanes;
            for (int handle : order) {
                if (matches(store[size_t(handle)].id, key))
                    lanes.push_back(handle);
            }
            found = memo.insert(key, std::move(lanes));
        }
        return *found;
    };
    const auto startsWithKey = [](const QString& laneID, const QString& prefix) { return laneID.startsWith(prefix); };

    // A lane is free when none of its titles overlaps the title. Titles arrive by start, so for a
    // title with start < end every earlier one starts no later and overlaps exactly when it ends
    // after this start; anything else is checked title by title.
    const auto isFree = [&](int handle, const VideoTitle& title) {
        const BuildingLane& lane = store[size_t(handle)];
        // Titles that only touch can share a lane: a start of 5 with a maxEnd of 5 is no overlap.
        if (title.start < title.end)
            return !(title.start < lane.maxEnd);
        // A zero-length title at 5 overlaps one running from 3 to 8, but not one running from 5 to
        // 8, because both comparisons are strict.
        return std::none_of(lane.titles.cbegin(), lane.titles.cend(), [&](qsizetype other) {
            return titles[other].start < title.end && title.start < titles[other].end;
        });
    };
    const auto place = [&](int handle, qsizetype position) {
        BuildingLane& lane = store[size_t(handle)];
        lane.titles.append(position);
        if (titles[position].end > lane.maxEnd)
            lane.maxEnd = titles[position].end;
    };
    const auto firstFree = [&](const std::vector<int>& candidates, const VideoTitle& title) {
        const auto found = std::find_if(candidates.cbegin(), candidates.cend(), [&](int handle) { return isFree(handle, title); });
        return found == candidates.cend() ? -1 : *found;
    };

    for (qsizetype position : sorted) {
        const VideoTitle& title = titles[position];
        const qsizetype track = trackHolding(position);
        if (track >= 0) {
            const QString& trackID = tracks[track].id;
            const std::vector<int>& candidates = candidatesOf(trackCandidates, trackID, matchesTrack);
            const bool hasMain = std::any_of(candidates.cbegin(), candidates.cend(),
                                             [&](int handle) { return store[size_t(handle)].id == trackID; });
            if (hasMain) {
                if (const int free = firstFree(candidates, title); free >= 0) {
                    place(free, position);
                    continue;
                }
                // The main lane counts as a candidate, so with one layer present the count is 2
                // and the new lane gets the suffix "-layer-2" and the label "(layer 3)".
                const qsizetype layer = qsizetype(candidates.size());
                const auto main = std::find_if(order.cbegin(), order.cend(),
                                               [&](int handle) { return store[size_t(handle)].id == trackID; });
                // Places the new layer directly below the track's present ones: a main lane at
                // index 3 with layer 2 gives index 5. The limit keeps the insertion point inside
                // order.
                const size_t at = std::min(size_t(main - order.cbegin()) + size_t(layer), order.size());
                store.push_back({trackID + layerInfix + QString::number(layer),
                                 trackLabels[track] + QStringLiteral(" (layer ") + QString::number(layer + 1) + QLatin1Char(')'),
                                 {}});
                place(int(store.size() - 1), position);
                order.insert(order.begin() + qptrdiff(at), int(store.size() - 1));
                // Clearing invalidates candidates, so it has to follow its last use. The next
                // lookup rebuilds the lists in the new lane order.
                trackCandidates.clear();
                prefixCandidates.clear();
                continue;
            }
        }

        const QString label = scopeLabel(position);
        // An unlabelled title uses the key "shared", so its lanes are "shared-0", "shared-1" and
        // so on, and it can fill the lane created up front.
        const QString key = label.isEmpty() ? sharedKey : label;
        const QString prefix = key + QLatin1Char('-');
        const std::vector<int>& candidates = candidatesOf(prefixCandidates, prefix, startsWithKey);
        if (const int free = firstFree(candidates, title); free >= 0) {
            place(free, position);
            continue;
        }
        // The count of existing lanes is the next number: the first lane of a key ends in "-0"
        // with a plain label, the second in "-1" with " (2)" in its label.
        const qsizetype number = qsizetype(candidates.size());
        QString laneLabel = titlesPrefix + key;
        if (number > 0)
            laneLabel += QStringLiteral(" (") + QString::number(number + 1) + QLatin1Char(')');
        store.push_back({prefix + QString::number(number), laneLabel, {}});
        const int handle = int(store.size() - 1);
        place(handle, position);
        order.push_back(handle);
        // This reference is taken after the push_back, which may move the stored lanes, and
        // nothing is added to store while it is in use.
        const QString& laneID = store.back().id;
        // The new lane is last in order, so adding its handle at the end of each matching list
        // keeps that list in lane order without a rebuild. Both memos are checked because the
        // match depends on the id text alone.
        for (auto memo = trackCandidates.begin(); memo != trackCandidates.end(); ++memo) {
            if (matchesTrack(laneID, memo.key()))
                memo->push_back(handle);
        }
        for (auto memo = prefixCandidates.begin(); memo != prefixCandidates.end(); ++memo) {
            if (laneID.startsWith(memo.key()))
                memo->push_back(handle);
        }
    }

    // With explicit tracks the lanes keep their placement order. Otherwise shared lanes come first
    // and the rest follow by id as plain text, so a suffix "-10" sorts before "-2".
    if (tracks.isEmpty()) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const QString& idA = store[size_t(a)].id;
            const QString& idB = store[size_t(b)].id;
            const bool sharedA = idA.startsWith(sharedKey + QLatin1Char('-'));
            const bool sharedB = idB.startsWith(sharedKey + QLatin1Char('-'));
            if (sharedA != sharedB)
                return sharedA;
            return idA < idB;
        });
    }

    m_lanes.reserve(qsizetype(order.size()));
    for (int handle : order) {
        // The contents are moved out, so store must not be read after this loop.
        BuildingLane& lane = store[size_t(handle)];
        m_lanes.append({std::move(lane.id), std::move(lane.label), std::move(lane.titles)});
    }
}

// Merges lanes that have the same key, which is the track id or "compact-" with the scope label.
// The result follows the order in which each key first appears, and merged titles are appended
// lane by lane, so they are not sorted by start across the whole list.
QList<TitleLaneLayout::Lane> TitleLaneLayout::compactLanes() const
{
    const QList<VideoTitleTrack>& tracks = m_design.titleTracks;
    QList<Lane> result;
    QHash<QString, qsizetype> byID;
    for (const Lane& lane : m_lanes) {
        const qsizetype track = trackForLane(lane.id, lane.titles);
        const QString label = lane.titles.isEmpty() ? QString() : scopeLabel(lane.titles.first());
        const QString key = track >= 0 ? tracks[track].id : QStringLiteral("compact-") + label;
        if (const auto found = byID.constFind(key); found != byID.cend()) {
            result[*found].titles.append(lane.titles);
            continue;
        }
        // An empty lane survives only if a track stands behind it, so an unused "shared-0" is
        // dropped.
        if (lane.titles.isEmpty() && track < 0)
            continue;
        byID.insert(key, result.size());
        result.append({key, track >= 0 ? tracks[track].label() : titlesPrefix + (label.isEmpty() ? sharedKey : label),
                       lane.titles});
    }
    return result;
}
