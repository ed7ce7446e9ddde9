/*
 * Places overlay items in rows above the media tracks, then answers questions about an item's
 * position and drag from the result. The constructor does the work in order: split titles and
 * graphics into lanes, stack overlapping items into levels, give the rows their heights from the
 * ruler down, and last record each item's row and level. The queries read that record, so rows and
 * titleLanes must keep their order once the layout is built.
 */
#include "timeline/TimelineOverlayLayout.h"

#include "timeline/TimelineTrackSizing.h"

#include "base/StoredJson.h"

#include <algorithm>
#include <cmath>

namespace {

const QString graphicsRowID = QStringLiteral("graphics");

QList<TimelineOverlayLayout::TimedItem> timedTitles(const TitleTimelineLane& lane)
{
    QList<TimelineOverlayLayout::TimedItem> items;
    items.reserve(lane.titles.size());
    for (const VideoTitle& title : lane.titles)
        items.append({title.id, title.start, title.end});
    return items;
}

// Row with n stacked levels: its height and the height of one block.
std::pair<double, double> rowHeights(const QString& key, qsizetype levelCount, double laneHeight,
                                     const QHash<QString, double>& ratios)
{
    // An empty row counts as one level, which also keeps the division below away from zero. One
    // level needs 32 + 8 = 40 and so takes the 64 minimum; two need 72 and three need 104.
    const double n = double(std::max<qsizetype>(levelCount, 1));
    const double minimum = std::max(TimelineOverlayLayout::levelHeight * n + 8, TimelineOverlayLayout::minimumRowHeight);
    const double height = TimelineTrackSizing::height(key, std::max(laneHeight, minimum), ratios, minimum);
    // The inverse of the minimum above: two levels in a row of 72 give (72 - 8) / 2 - 4 = 28, and
    // a single level in 64 gives 52. A taller row shares its extra height among its levels.
    const double itemHeight = std::max((height - 8) / n - TimelineOverlayLayout::itemInset,
                                       TimelineOverlayLayout::minimumItemHeight);
    return {height, itemHeight};
}

} // namespace

TimelineOverlayLayout::TimelineOverlayLayout(const VideoDesign& design, const std::optional<QString>& profileID,
                                             bool titlesCollapsed, bool graphicsCollapsed, double laneHeight,
                                             double rulerHeight, const QHash<QString, double>& heightRatios)
{
    Q_UNUSED(titlesCollapsed);
    Q_UNUSED(graphicsCollapsed);
    titleLanes = design.compactTitleLanes(profileID);

    QList<VideoGraphic> graphics = design.timelineGraphics(profileID);
    // Sorting by start makes the lane filling below repeatable, and the id text settles equal
    // starts, so the project's list order does not move graphics between lanes.
    std::stable_sort(graphics.begin(), graphics.end(), [](const VideoGraphic& a, const VideoGraphic& b) {
        if (a.start != b.start)
            return a.start < b.start;
        return StoredJson::uuidText(a.id) < StoredJson::uuidText(b.id);
    });
    for (const VideoGraphic& graphic : graphics) {
        // Both comparisons are strict, so graphics that only touch may share a lane. With 0 to 4,
        // 2 to 5 and 4 to 6, the second opens lane 1 and the third returns to lane 0.
        auto fits = [&](const QList<VideoGraphic>& lane) {
            return std::none_of(lane.cbegin(), lane.cend(), [&](const VideoGraphic& other) {
                return graphic.start < other.end && other.start < graphic.end;
            });
        };
        const auto lane = std::find_if(graphicLanes.begin(), graphicLanes.end(), fits);
        if (lane != graphicLanes.end())
            lane->append(graphic);
        else
            graphicLanes.append({graphic});
    }
    // A graphics row that stands only for its track effects still gets one lane to measure.
    if (graphicLanes.isEmpty())
        graphicLanes.append(QList<VideoGraphic>{});

    // Each title lane's levels, worked out once.
    QList<QList<QList<QUuid>>> laneLevels;
    // Runs parallel to titleLanes: the row heights use it here and the places use it again at the
    // end, both by lane index.
    laneLevels.reserve(titleLanes.size());
    for (const TitleTimelineLane& lane : std::as_const(titleLanes))
        laneLevels.append(levels(timedTitles(lane)));

    double y = rulerHeight + TimelineTrackSizing::separator;
    for (qsizetype i = 0; i < titleLanes.size(); ++i) {
        const TitleTimelineLane& lane = titleLanes[i];
        const QString id = QStringLiteral("title-") + lane.id;
        const auto [height, itemHeight] = rowHeights(id, laneLevels[i].size(), laneHeight, heightRatios);
        Row row{id, Kind::title(int(i)), y, height, itemHeight, {}};
        for (const VideoTitle& title : lane.titles)
            row.items.append(VideoTimelineSelection::title(title.id));
        rows.append(row);
        y += height + TimelineTrackSizing::separator;
    }

    // Asks the project itself rather than the lanes built above, so the row can appear without
    // items.
    if (!design.graphics.isEmpty() || design.graphicsTrackEffects) {
        const auto [height, itemHeight] = rowHeights(graphicsRowID, graphicLanes.size(), laneHeight, heightRatios);
        Row row{graphicsRowID, Kind::graphic(0), y, height, itemHeight, {}};
        for (const QList<VideoGraphic>& lane : graphicLanes) {
            for (const VideoGraphic& graphic : lane)
                row.items.append(VideoTimelineSelection::graphic(graphic.id));
        }
        rows.append(row);
        y += height + TimelineTrackSizing::separator;
    }
    mediaY = y;

    // Each item in the first row holding it, at its level there (level 0 when no level holds it).
    for (qsizetype index = 0; index < rows.size(); ++index) {
        // Title rows reuse the computed levels. For graphics the lanes already are the levels, so
        // only their ids are collected.
        const Row& row = rows[index];
        QList<QList<QUuid>> rowLevels;
        if (row.kind.kind == Kind::Case::title) {
            rowLevels = laneLevels[row.kind.index];
        } else {
            for (const QList<VideoGraphic>& lane : graphicLanes) {
                QList<QUuid> ids;
                for (const VideoGraphic& graphic : lane)
                    ids.append(graphic.id);
                rowLevels.append(ids);
            }
        }
        QHash<QUuid, qsizetype> levelOf;
        for (qsizetype level = 0; level < rowLevels.size(); ++level)
            for (const QUuid& id : rowLevels[level])
                levelOf.insert(id, level);
        // QHash::insert would replace an earlier place, so the test is what keeps the first row
        // for an item that appears twice.
        for (const VideoTimelineSelection& item : row.items)
            if (!m_places.contains(item))
                m_places.insert(item, {index, levelOf.value(item.id, 0)});
    }
}

QList<QList<QUuid>> TimelineOverlayLayout::levels(const QList<TimedItem>& items)
{
    // The pointers refer into items, which outlives them, and spare copying each item for the
    // sort.
    QList<const TimedItem*> sorted;
    sorted.reserve(items.size());
    for (const TimedItem& item : items)
        sorted.append(&item);
    // The id texts are only needed to order equal starts.
    std::stable_sort(sorted.begin(), sorted.end(), [](const TimedItem* a, const TimedItem* b) {
        if (a->start != b->start)
            return a->start < b->start;
        return StoredJson::uuidText(a->id) < StoredJson::uuidText(b->id);
    });

    QList<QList<QUuid>> result;
    QList<double> lastEnds;
    for (const TimedItem* each : sorted) {
        const TimedItem& item = *each;
        // lastEnds holds one end per level, in step with result. For 0 to 4, 2 to 5 and 4 to 6 the
        // levels are 0, 1 and 0, as an end equal to the next start frees the level.
        qsizetype level = 0;
        while (level < lastEnds.size() && !(lastEnds[level] <= item.start))
            ++level;
        if (level == lastEnds.size()) {
            result.append(QList<QUuid>{item.id});
            lastEnds.append(item.end);
        } else {
            result[level].append(item.id);
            lastEnds[level] = item.end;
        }
    }
    return result;
}

// The pointer leads into rows and lasts only while that list is unchanged. Places store indexes,
// so a copied layout finds its own rows.
const TimelineOverlayLayout::Row* TimelineOverlayLayout::findRow(const VideoTimelineSelection& item) const
{
    const auto place = m_places.constFind(item);
    return place == m_places.cend() ? nullptr : &rows[place->row];
}

std::optional<TimelineOverlayLayout::Row> TimelineOverlayLayout::row(const VideoTimelineSelection& item) const
{
    if (const Row* found = findRow(item))
        return *found;
    return std::nullopt;
}

std::optional<double> TimelineOverlayLayout::itemY(const VideoTimelineSelection& item) const
{
    const auto place = m_places.constFind(item);
    if (place == m_places.cend())
        return std::nullopt;
    const Row& row = rows[place->row];
    // In a row at 100 with blocks of 28, level 0 starts at 104 and level 1 at 136.
    return row.y + itemInset + (row.itemHeight + itemInset) * double(place->level);
}

std::optional<TimelineOverlayLayout::DragBounds>
TimelineOverlayLayout::titleDragBounds(const VideoTimelineSelection& item) const
{
    if (item.kind != VideoTimelineSelection::Kind::title)
        return std::nullopt;
    const std::optional<double> y = itemY(item);
    if (!y)
        return std::nullopt;
    const Row* first = nullptr;
    const Row* last = nullptr;
    for (const Row& row : rows) {
        if (row.kind.kind == Kind::Case::title) {
            if (!first)
                first = &row;
            last = &row;
        }
    }
    if (!first)
        return std::nullopt;
    const Row* own = findRow(item);
    const double blockHeight = own ? own->itemHeight : minimumItemHeight;
    // Offsets are relative to the block's present top. With title rows at 100 and 165, both 64
    // high, and a block of 52 at 104, lower is 0 and upper is 229 - 52 - 4 - 104 = 69. The max
    // keeps the range from turning inside out.
    const double lower = first->y + itemInset - *y;
    const double upper = std::max(lower, last->y + last->height - blockHeight - itemInset - *y);
    return DragBounds{lower, upper};
}

std::optional<QString> TimelineOverlayLayout::titleDropTarget(const VideoTimelineSelection& item, double delta) const
{
    if (item.kind != VideoTimelineSelection::Kind::title)
        return std::nullopt;
    const std::optional<double> y = itemY(item);
    const Row* own = findRow(item);
    // Written as a negated comparison so that a NaN delta is refused too.
    if (!y || !own || !(std::abs(delta) > itemInset))
        return std::nullopt;
    // The block's centre decides, not the pointer. A block of 52 at 104 dragged by 65 has its
    // centre at 195, inside a row spanning 165 to 229; dragged by 30 it is at 160, still in its
    // own row.
    const double centre = *y + delta + own->itemHeight * 0.5;
    for (const Row& row : rows) {
        if (row.id == own->id)
            continue;
        // The top edge belongs to the row and the bottom edge does not. A centre in the gap
        // between two rows matches neither and gives no target.
        if (row.y <= centre && centre < row.y + row.height) {
            if (row.kind.kind == Kind::Case::title && row.kind.index >= 0 && row.kind.index < titleLanes.size())
                return titleLanes[row.kind.index].id;
            return std::nullopt;
        }
    }
    return std::nullopt;
}
