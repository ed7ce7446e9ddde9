/*
 * Paints the reorder drag over its host widget and shifts the dragged row's own widget along with
 * it. The drag itself lives in the view state: rows() turns the layout into keyed rectangles, and
 * each key is then used to ask the state for that row's decoration. Nothing here listens to the
 * state, so sync() has to be called after a layout or drag change to refit the overlay and request
 * a repaint.
 */
#include "timeline/ui/TimelineTrackDragOverlay.h"

#include "timeline/VideoTimelineViewState.h"

#include "ui/AppStyle.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>

#include <algorithm>

TimelineTrackDragOverlay::TimelineTrackDragOverlay(const VideoTimelineViewState& state, QWidget* host)
    : QWidget(host), m_state(state)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    sync();
    // A child added to a parent that is already visible stays hidden until it is shown.
    show();
}

QList<TimelineTrackDragOverlay::Row> TimelineTrackDragOverlay::rows(const VideoTimelineViewState& state, double width)
{
    const VideoTimelineViewLayout& layout = state.layout();
    const TimelineOverlayLayout& overlay = layout.overlayLayout;
    QList<Row> rows;
    for (const TimelineOverlayLayout::Row& row : overlay.rows) {
        const bool title = row.kind.kind == TimelineOverlayLayout::Kind::Case::title;
        // A title row carries an index into titleLanes, and reordering goes by the id of that
        // lane, not by the row id. An index without a lane gives the key of a default lane.
        const QString key = title ? overlay.titleLanes.value(row.kind.index).id : row.id;
        rows.append({key, QRectF(0, row.y, width, row.height)});
    }
    for (const VideoTimelineTrack& track : layout.mediaTracks())
        rows.append({VideoTimelineViewLayout::trackKey(track.id),
                     QRectF(0, layout.mediaY(track.id), width, layout.mediaHeight(track.id))});
    return rows;
}

void TimelineTrackDragOverlay::decorate(QWidget* row, int top, const TimelineTrackDragDecoration& decoration)
{
    // The offset is added to the undragged top, not to the present position, so repeated calls do
    // not add up. With a top of 80 and an offset of 12.7 the row lands at 92, as int() drops the
    // fraction.
    row->move(row->x(), top + int(decoration.drawOffset()));
    if (decoration.moving) {
        // The effect is made once and kept for the rest of the drag. The row owns it, and setting
        // a null effect below deletes it.
        if (!row->graphicsEffect()) {
            auto* opacity = new QGraphicsOpacityEffect(row);
            opacity->setOpacity(decoration.opacity());
            row->setGraphicsEffect(opacity);
        }
        row->raise();
    } else if (row->graphicsEffect()) {
        row->setGraphicsEffect(nullptr);
    }
}

std::optional<TimelineTrackDragOverlay::Row> TimelineTrackDragOverlay::movingRow(const VideoTimelineViewState& state,
                                                                                double width)
{
    if (!state.draggingTrackID)
        return std::nullopt;
    for (const Row& row : rows(state, width))
        if (state.trackDragDecoration(row.key).moving)
            return row;
    return std::nullopt;
}

void TimelineTrackDragOverlay::sync()
{
    if (parentWidget()) {
        setGeometry(parentWidget()->rect());
        // A raise repaints the whole area: only when something came above.
        const QObjectList& siblings = parentWidget()->children();
        // children() runs from the bottom of the stack to the top, so the first widget found from
        // the back is the topmost one. Children that are not widgets have no place in the stack.
        const auto top = std::find_if(siblings.crbegin(), siblings.crend(),
                                      [](QObject* sibling) { return sibling->isWidgetType(); });
        if (top != siblings.crend() && *top != this)
            raise();
    }
    // Nothing is drawn outside a reorder drag; once more after one to clear it.
    const bool drawing = m_state.draggingTrackID || m_state.trackDropID;
    // When a drag ends, drawing is false but m_drawn is still true, so one last update() paints
    // nothing and wipes the old bar. The sync after that skips the repaint.
    if (drawing || m_drawn)
        update();
    m_drawn = drawing;
}

void TimelineTrackDragOverlay::paintEvent(QPaintEvent*)
{
    if (!m_state.draggingTrackID && !m_state.trackDropID)
        return;
    QPainter painter(this);
    const QColor accent = AppStyle::colors().accent;
    for (const Row& row : rows(m_state, width())) {
        const TimelineTrackDragDecoration decoration = m_state.trackDragDecoration(row.key);
        if (decoration.target) {
            // The bar stays inside the target row. For a row from 40 to 90 it covers 87 to 90 when
            // dropping after it and 40 to 43 when dropping before it.
            const double y = decoration.after ? row.rect.bottom() - barHeight : row.rect.top();
            painter.fillRect(QRectF(row.rect.left(), y, row.rect.width(), barHeight), accent);
        }
        if (decoration.moving) {
            // A pen straddles the line it draws, so the outline moves in by half its width, here
            // 1, to keep the whole stroke within the row.
            const double inset = outlineWidth / 2;
            painter.setPen(QPen(accent, outlineWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(row.rect.translated(0, decoration.offset).adjusted(inset, inset, -inset, -inset));
        }
    }
}
