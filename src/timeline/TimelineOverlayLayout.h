#pragma once

#include "model/TitleTimelineLane.h"
#include "model/VideoDesign.h"
#include "model/VideoGraphic.h"
#include "model/VideoTimelineSelection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// The overlay rows above the media tracks: one row per title lane, then the graphics row, each tall
// enough to stack the items that overlap in time. Geometry in points, y growing downwards.
struct TimelineOverlayLayout {
    // What a row shows: a title lane (index into titleLanes), the graphics row (index 0), or a
    // collapsed group. The layout itself makes only title and graphic rows.
    struct Kind {
        enum class Case { title, graphic, titles, graphics };

        Case kind = Case::title;
        int index = 0;

        static Kind title(int index) { return {Case::title, index}; }
        static Kind graphic(int index) { return {Case::graphic, index}; }
        static Kind titles() { return {Case::titles, 0}; }
        static Kind graphics() { return {Case::graphics, 0}; }

        bool operator==(const Kind&) const = default;
    };

    struct Row {
        QString id; // "title-" + lane id, or "graphics"; also the key of the row's height ratio
        Kind kind;
        double y = 0;
        double height = 0;
        double itemHeight = 0; // one stacked item block
        QList<VideoTimelineSelection> items;

        bool operator==(const Row&) const = default;
    };

    struct DragBounds {
        double lower = 0;
        double upper = 0;

        bool operator==(const DragBounds&) const = default;
    };

    struct TimedItem {
        QUuid id;
        double start = 0;
        double end = 0;
    };

    static constexpr double itemInset = 4;     // first block below the row's top, and between blocks
    static constexpr double levelHeight = 32;  // per stacked level, plus 8
    static constexpr double minimumRowHeight = 64;
    static constexpr double minimumItemHeight = 28;

    QList<TitleTimelineLane> titleLanes;
    // Graphics in lanes of items that do not overlap in time; one empty lane without graphics.
    QList<QList<VideoGraphic>> graphicLanes;
    QList<Row> rows;
    double mediaY = 0; // where the media tracks begin, below the last overlay row

    // The rows of the project's title lanes for the output (none: the shared layout) and, when the
    // project has graphics or graphics-track effects, the graphics row. Rows start one point below
    // the ruler; heightRatios scale rows by their ids. The collapsed flags leave the rows alone:
    // showing a collapsed group is the view's matter.
    TimelineOverlayLayout(const VideoDesign& design, const std::optional<QString>& profileID, bool titlesCollapsed,
                          bool graphicsCollapsed, double laneHeight, double rulerHeight,
                          const QHash<QString, double>& heightRatios);

    // The items stacked into levels: by start, equal starts by id text; each joins the first level
    // whose last item ends at or before its start.
    static QList<QList<QUuid>> levels(const QList<TimedItem>& items);

    // The first row showing the item.
    std::optional<Row> row(const VideoTimelineSelection& item) const;
    // Top of the item's block.
    std::optional<double> itemY(const VideoTimelineSelection& item) const;
    // The vertical offsets a title may be dragged by while staying within the title rows.
    std::optional<DragBounds> titleDragBounds(const VideoTimelineSelection& item) const;
    // The id of the title lane a title dragged by `delta` (more than 4 points) is dropped onto;
    // none within its own row or over any other row.
    std::optional<QString> titleDropTarget(const VideoTimelineSelection& item, double delta) const;

private:
    struct Place {
        qsizetype row = 0; // index into rows
        qsizetype level = 0;
    };
    const Row* findRow(const VideoTimelineSelection& item) const;
    // Where each item sits, built with the rows.
    QHash<VideoTimelineSelection, Place> m_places;
};
