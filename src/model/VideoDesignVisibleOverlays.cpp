// Which titles and graphics each output shows, and deleting an overlay from some or all outputs.

#include "VideoDesign.h"

#include "model/CaptionHighlightContext.h"
#include "model/CaptionSourceTiming.h"
#include "model/TitleLaneLayout.h"

#include <QHash>

#include <algorithm>
#include <list>
#include <mutex>
#include <numeric>
#include <vector>

namespace {

using Scope = std::optional<QSet<VideoDestination>>;

const QString graphicsTrackID = QStringLiteral("graphics");

// An overlay with a scope shows only in an output whose destination the scope holds.
bool inScope(const Scope& scope, std::optional<VideoDestination> destination)
{
    return !scope || (destination && scope->contains(*destination));
}

QSet<VideoDestination> everyDestination()
{
    const QList<VideoDestination> cases = allCases<VideoDestination>();
    return {cases.cbegin(), cases.cend()};
}

// Narrows the first overlay with the id to the scope the function gives for its current one, and
// removes it when none or an empty scope is left. False when no overlay has the id.
template <typename Overlay, typename Narrow>
bool narrowOverlay(QList<Overlay>& overlays, const QUuid& id, Narrow narrow)
{
    const QList<Overlay>& view = overlays;
    const auto found = std::find_if(view.cbegin(), view.cend(), [&](const Overlay& overlay) { return overlay.id == id; });
    if (found == view.cend())
        return false;
    const qsizetype index = found - view.cbegin();
    const Scope narrowed = narrow(found->destinationScope);
    if (!narrowed || narrowed->isEmpty())
        overlays.removeAt(index);
    else
        overlays[index].destinationScope = narrowed;
    return true;
}

template <typename Narrow>
bool narrowSelected(VideoDesign& design, const VideoTimelineSelection& item, Narrow narrow)
{
    switch (item.kind) {
    case VideoTimelineSelection::Kind::title: return narrowOverlay(design.titles, item.id, narrow);
    case VideoTimelineSelection::Kind::graphic: return narrowOverlay(design.graphics, item.id, narrow);
    case VideoTimelineSelection::Kind::video:
    case VideoTimelineSelection::Kind::audio: return false;
    }
    return false;
}

// The steps of visibleTitles, in order.
QList<VideoTitle> computeVisibleTitles(const VideoDesign& design, const QString& profileID)
{
    const QList<VideoTitle>& titles = design.titles;
    const std::optional<VideoDestination> shown = design.destination(profileID);

    // Hidden lanes and the lane order come from one layout, made only when needed.
    std::optional<TitleLaneLayout> layout;
    QSet<QUuid> hidden;
    if (!design.hiddenOverlayTracks.isEmpty()) {
        layout.emplace(design);
        for (const TitleLaneLayout::Lane& lane : layout->lanes()) {
            if (!design.hiddenOverlayTracks.contains(lane.id))
                continue;
            for (qsizetype position : lane.titles)
                hidden.insert(titles[position].id);
        }
    }
    const bool ordersByLane = !design.titleTracks.isEmpty();
    QHash<QUuid, int> laneNumbers; // a title's first lane
    if (ordersByLane) {
        if (!layout)
            layout.emplace(design);
        const QList<TitleLaneLayout::Lane>& lanes = layout->lanes();
        for (qsizetype number = 0; number < lanes.size(); ++number) {
            for (qsizetype position : lanes[number].titles) {
                if (!laneNumbers.contains(titles[position].id))
                    laneNumbers.insert(titles[position].id, int(number));
            }
        }
    }

    // Kept titles are resolved right away; styling a resolved title gives the same as styling the
    // stored one, since a resolved title has no variants.
    QList<VideoTitle> kept;
    std::vector<int> keptLanes;
    for (const VideoTitle& title : titles) {
        if (hidden.contains(title.id) || !inScope(title.destinationScope, shown))
            continue;
        VideoTitle resolved = title.resolved(shown);
        if (resolved.captionHidden == true)
            continue;
        kept.append(std::move(resolved));
        keptLanes.push_back(ordersByLane ? laneNumbers.value(title.id, 0) : 0);
    }

    std::vector<qsizetype> order(size_t(kept.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    if (ordersByLane)
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return keptLanes[size_t(a)] < keptLanes[size_t(b)]; });

    std::optional<QHash<QUuid, std::optional<CaptionSourceTiming::Clock>>> clocks; // looked up at the first tied caption
    QList<VideoTitle> result;
    result.reserve(kept.size());
    for (qsizetype index : order) {
        VideoTitle styled = design.styledTitle(kept[index], shown);
        std::optional<CaptionSourceTiming::Clock> clock;
        if (styled.isCaption == true && styled.captionSourceID) {
            if (!clocks)
                clocks = CaptionSourceTiming::clocks(design);
            clock = clocks->value(*styled.captionSourceID);
        }
        if (std::optional<VideoTitle> visible = CaptionSourceTiming::visible(styled, clock, shown))
            result.append(std::move(*visible));
    }
    return CaptionHighlightContext::applying(std::move(result));
}

// The last answers of visibleTitles. Every preview and export frame asks again for the same project
// value: while a project shares its data with a cached copy, comparing the two takes a few pointer
// comparisons, and any edit makes them unequal, so an answer is never stale. A copy held here makes
// the next edit of the caller's project copy the edited list once.
class VisibleTitlesCache {
public:
    std::optional<QList<VideoTitle>> find(const VideoDesign& design, const QString& profileID)
    {
        const std::lock_guard lock(m_mutex);
        for (auto entry = m_entries.begin(); entry != m_entries.end(); ++entry) {
            if (entry->profileID == profileID && entry->design == design) {
                // An equal project that shares no data compares element by element; keep the
                // caller's so that its next call compares by pointer.
                entry->design = design;
                m_entries.splice(m_entries.begin(), m_entries, entry);
                return m_entries.front().titles;
            }
        }
        return std::nullopt;
    }

    void store(const VideoDesign& design, const QString& profileID, const QList<VideoTitle>& titles)
    {
        const std::lock_guard lock(m_mutex);
        m_entries.push_front({design, profileID, titles});
        if (m_entries.size() > capacity)
            m_entries.pop_back();
    }

private:
    struct Entry {
        VideoDesign design;
        QString profileID;
        QList<VideoTitle> titles;
    };
    static constexpr size_t capacity = 16; // every output of two projects

    std::mutex m_mutex;
    std::list<Entry> m_entries; // most recently used first
};

VisibleTitlesCache& visibleTitlesCache()
{
    static VisibleTitlesCache cache;
    return cache;
}

} // namespace

QList<VideoTitle> VideoDesign::visibleTitles(const QString& profileID) const
{
    if (std::optional<QList<VideoTitle>> cached = visibleTitlesCache().find(*this, profileID))
        return *cached;
    QList<VideoTitle> answer = computeVisibleTitles(*this, profileID);
    visibleTitlesCache().store(*this, profileID, answer);
    return answer;
}

QList<VideoGraphic> VideoDesign::visibleGraphics(const QString& profileID) const
{
    if (hiddenOverlayTracks.contains(graphicsTrackID))
        return {};
    const std::optional<VideoDestination> shown = destination(profileID);
    QList<VideoGraphic> result;
    for (const VideoGraphic& graphic : graphics) {
        if (inScope(graphic.destinationScope, shown))
            result.append(graphic.resolved(shown));
    }
    return result;
}

bool VideoDesign::deleteTimelineOverlay(const VideoTimelineSelection& item, const std::optional<QString>& preferred)
{
    const Scope scope = overlayScope(item);
    const QSet<VideoDestination> enabled(destinations.cbegin(), destinations.cend());
    if (scope && !scope->intersects(enabled))
        return deleteOverlay(item, std::optional<VideoDestination>());
    return deleteOverlay(item, overlayProfileID(item, preferred));
}

bool VideoDesign::deleteOverlay(const VideoTimelineSelection& item, std::optional<VideoDestination> only)
{
    retainOverlayTracks();
    return narrowSelected(*this, item, [&](const Scope& scope) -> Scope {
        if (!only)
            return std::nullopt;
        QSet<VideoDestination> narrowed = scope ? *scope : everyDestination();
        narrowed.remove(*only);
        return narrowed;
    });
}

bool VideoDesign::deleteOverlay(const VideoTimelineSelection& item, const std::optional<QString>& profileID)
{
    retainOverlayTracks();
    const QSet<VideoDestination> reached = editingDestinations(profileID);
    return narrowSelected(*this, item, [&](const Scope& scope) -> Scope {
        QSet<VideoDestination> narrowed = scope ? *scope : QSet<VideoDestination>(destinations.cbegin(), destinations.cend());
        narrowed.subtract(reached);
        return narrowed;
    });
}
