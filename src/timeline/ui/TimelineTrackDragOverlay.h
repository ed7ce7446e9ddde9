#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>

class VideoTimelineViewState;
struct TimelineTrackDragDecoration;

// Draws the reorder decoration of every row over a header column or the lanes: the accent bar on
// the drop target and the outline of the moving row, shifted with the drag. It takes no clicks.
class TimelineTrackDragOverlay final : public QWidget {
    Q_OBJECT
public:
    static constexpr double barHeight = 3;
    static constexpr double outlineWidth = 2;

    struct Row {
        QString key;
        QRectF rect;
    };

    TimelineTrackDragOverlay(const VideoTimelineViewState& state, QWidget* host);

    // Every reorderable row of the timeline at full width: title lanes by lane id, other overlay rows
    // by row id, media tracks by track key.
    static QList<Row> rows(const VideoTimelineViewState& state, double width);

    // The row being dragged, where it lies without the drag.
    static std::optional<Row> movingRow(const VideoTimelineViewState& state, double width);

    // Moves a row's own widget, placed at `top`, with the drag: shifted, at 90 % opacity and above
    // its neighbours while it is the moving row.
    static void decorate(QWidget* row, int top, const TimelineTrackDragDecoration& decoration);

    // Covers the host again and redraws.
    void sync();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const VideoTimelineViewState& m_state;
    bool m_drawn = false; // the last sync showed a reorder drag
};
