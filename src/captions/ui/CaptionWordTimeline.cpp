/*
 * Paints a lane for each word and turns pointer input into selection, scrubbing and timing edits.
 * The workspace state is the source: its signals lead to rebuild(), which copies the lanes and
 * sizes the chart, and painting and hit tests work on those copies. A press records an
 * interaction, moves update it, and the release hands the result to the state. Calls into the
 * state can trigger a rebuild in the middle of an interaction, so a word is remembered by caption
 * id and index and looked up again, not held by row or pointer. The scroll area around the chart
 * supplies the size to lay out for.
 */
#include "captions/ui/CaptionWordTimeline.h"

#include "captions/CaptionTimingWorkspaceState.h"
#include "controller/VideoEditorControllerInterface.h"
#include "timeline/TimelineBlockPlacement.h"
#include "ui/AppStyle.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace Layout = CaptionWordTimelineLayout;

namespace {

QFont rulerFont()
{
    QFont font = AppStyle::font(AppStyle::TextStyle::caption);
    font.setStyleHint(QFont::Monospace);
    return font;
}

// Takes the color by value, so the shared palette entry passed in keeps its own alpha.
QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

// The fonts are set before the first rebuild(), which measures ruler text with them. Position
// changes have their own slot because they arrive often and need no new layout.
CaptionWordChart::CaptionWordChart(CaptionTimingWorkspaceState& state, QWidget* parent)
    : QWidget(parent), m_state(state)
{
    setFocusPolicy(Qt::ClickFocus);
    m_rulerFont = rulerFont();
    m_headingFont = AppStyle::font(AppStyle::TextStyle::caption);
    m_headingFont.setBold(true);
    m_boxFont = AppStyle::font(AppStyle::TextStyle::caption);
    setAccessibleName(QStringLiteral("Word timeline"));
    connect(&state, &CaptionTimingWorkspaceState::captionsChanged, this, &CaptionWordChart::rebuild);
    connect(&state, &CaptionTimingWorkspaceState::selectionChanged, this, &CaptionWordChart::rebuild);
    connect(&state, &CaptionTimingWorkspaceState::viewChanged, this, &CaptionWordChart::rebuild);
    connect(&state.controller(), &VideoEditorControllerInterface::positionChanged, this,
            &CaptionWordChart::movePlayhead);
    rebuild();
}

void CaptionWordChart::setAvailable(QSizeF available)
{
    if (available == m_available)
        return;
    m_available = available;
    rebuild();
}

// The order matters: the lane width comes first because the lanes and the content size are
// computed from it. The new lanes replace the old list, so a pointer or reference into m_lanes
// taken earlier is invalid afterwards.
void CaptionWordChart::rebuild()
{
    m_laneWidth = Layout::laneWidth(m_available.width(), m_state.viewportSpan(), m_state.zoom());
    m_lanes = m_state.lanes(m_laneWidth);
    m_marks = Layout::rulerMarks(m_state.viewportOrigin(), m_state.viewportSpan(), m_state.zoom());
    m_playheadPosition = m_state.controller().position();
    const QFontMetricsF labelMetrics(font());
    m_labels.clear();
    for (const CaptionWordLane& lane : m_lanes)
        m_labels.append(labelMetrics.elidedText(lane.text, Qt::ElideRight, CaptionWordLaneGeometry::labelWidth));
    // Once the interaction is cleared, further moves and the release of that press find no kind to
    // act on and do nothing.
    if (m_interaction.kind == Kind::edit && !laneFor(m_interaction))
        m_interaction = {}; // its word is gone

    QSizeF size = Layout::contentSize(m_available, m_laneWidth, int(m_lanes.size()));
    if (size.width() > m_available.width()) {
        // The horizontal scroll bar takes its height from the space the lanes may fill.
        const QSizeF natural = Layout::contentSize({}, m_laneWidth, int(m_lanes.size()));
        // The height is reduced by the bar so that the horizontal bar alone does not force a
        // vertical one. With 230 available and a bar of 15, lanes that need 180 give a height of
        // 215, while lanes that need 400 keep 400 and scroll.
        const double bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        size.setHeight(std::max(natural.height(), m_available.height() - bar));
    }
    if (!m_marks.isEmpty()) {
        // Room for the last mark's text to its end.
        const double last = Layout::trackLeft + m_marks.last().x + QFontMetricsF(m_rulerFont).horizontalAdvance(m_marks.last().text);
        size.setWidth(std::max(size.width(), last + Layout::padding));
    }
    // The scroll area does not resize its widget, so this fixed size is what defines the scroll
    // range.
    setFixedSize(size.toSize());
    update();
}

// Updates the position inside the copied lanes and repaints two narrow strips, one where the
// playhead was and one where it is now. Leaving out the old strip would leave a stale line behind.
void CaptionWordChart::movePlayhead()
{
    const double before = m_playheadPosition;
    m_playheadPosition = m_state.controller().position();
    for (CaptionWordLane& lane : m_lanes)
        lane.position = m_playheadPosition;
    if (m_lanes.isEmpty())
        return;
    const double top = Layout::laneRow(0, m_laneWidth).top();
    const double bottom = Layout::laneRow(int(m_lanes.size()) - 1, m_laneWidth).bottom();
    for (const double time : {before, m_playheadPosition}) {
        // With the viewport origin at 10 and a zoom of 100, time 12 lies 200 points right of the
        // track's left edge. The strip reaches 2 points to either side of that, which covers the
        // 1-point line after rounding.
        const double x = Layout::trackLeft + (time - m_state.viewportOrigin()) * m_state.zoom();
        update(QRectF(x - 2, top, 4, bottom - top).toAlignedRect());
    }
}

// Compares both the caption and the index, since the pair identifies a word. Row numbers can shift
// with a rebuild, so callers ask again instead of keeping one.
int CaptionWordChart::laneOf(const QUuid& captionID, int index) const
{
    for (int k = 0; k < m_lanes.size(); ++k)
        if (m_lanes[k].captionID == captionID && m_lanes[k].index == index)
            return k;
    return -1;
}

QRectF CaptionWordChart::trackRect(int lane) const
{
    return Layout::track(lane, m_laneWidth);
}

QRectF CaptionWordChart::labelRect(int lane) const
{
    const QRectF row = Layout::laneRow(lane, m_laneWidth);
    return {row.left(), row.top(), CaptionWordLaneGeometry::labelWidth, row.height()};
}

double CaptionWordChart::dragPoints() const
{
    return m_interaction.kind == Kind::edit && m_interaction.dragging ? m_interaction.drag : 0;
}

bool CaptionWordChart::dragging() const
{
    return m_interaction.kind == Kind::edit && m_interaction.dragging;
}

// The pointer refers into m_lanes and holds until the next rebuild. Copy the lane before calling
// anything on the state that may cause one.
const CaptionWordLane* CaptionWordChart::laneFor(const Interaction& interaction) const
{
    const int k = laneOf(interaction.captionID, interaction.index);
    return k < 0 ? nullptr : &m_lanes[k];
}

// Chart coordinates include the label column, while the lane geometry counts from the track's left
// edge, hence the subtraction.
double CaptionWordChart::timeAt(const CaptionWordLane& lane, double chartX) const
{
    return lane.geometry().timeAt(chartX - Layout::trackLeft);
}

// Applies the running drag to the one word being dragged and leaves the others as laid out.
// Painting and hover help both use this, so the handles are found where they are drawn during a
// drag.
CaptionWordLaneGeometry CaptionWordChart::geometry(int lane) const
{
    const CaptionWordLane& word = m_lanes[lane];
    const bool dragged = m_interaction.kind == Kind::edit && m_interaction.dragging
                         && m_interaction.captionID == word.captionID && m_interaction.index == word.index;
    return dragged ? word.geometry(m_interaction.drag, m_interaction.edge) : word.geometry();
}

// Accepts the -1 that laneOf() returns for a missing word, so its result can be passed in
// unchecked.
void CaptionWordChart::updateLane(int lane)
{
    if (lane >= 0)
        update(Layout::laneRow(lane, m_laneWidth).toAlignedRect());
}

// Clears the interaction before calling the state, so a rebuild caused by the scrub sees none
// running. A dropped edit needs its lane repainted, because the box returns to its undragged
// place. With nothing running, the call has no effect.
void CaptionWordChart::cancelInteraction()
{
    const Interaction lost = m_interaction;
    m_interaction = {};
    if (lost.kind == Kind::edit && lost.dragging)
        updateLane(laneOf(lost.captionID, lost.index));
    // A scrub is not an edit; it still ends where it was.
    if (lost.kind == Kind::background)
        m_state.scrub(lost.lastTime, true);
}

QString CaptionWordChart::helpAt(QPointF point) const
{
    const int k = Layout::laneAt(point.y(), int(m_lanes.size()));
    if (k < 0 || !trackRect(k).contains(point))
        return {};
    switch (geometry(k).hit(point - trackRect(k).topLeft())) {
    case CaptionWordLaneGeometry::Part::startHandle: return QStringLiteral("Drag word start");
    case CaptionWordLaneGeometry::Part::endHandle: return QStringLiteral("Drag word end");
    default: return {};
    }
}

bool CaptionWordChart::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = helpAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            // Ignoring the event tells Qt that no help was shown here, so the next pointer move
            // can ask again.
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void CaptionWordChart::mousePressEvent(QMouseEvent* event)
{
    // A press that arrives while another interaction runs is left to the base class, so it cannot
    // replace the word or the start point of that interaction.
    if (event->button() != Qt::LeftButton || m_interaction.kind != Kind::none) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPointF point = event->position();
    const int k = Layout::laneAt(point.y(), int(m_lanes.size()));
    if (k < 0)
        return;
    const CaptionWordLane& lane = m_lanes[k];
    Interaction pressed;
    pressed.captionID = lane.captionID;
    pressed.index = lane.index;
    pressed.pressed = point;
    if (labelRect(k).contains(point)) {
        pressed.kind = Kind::label;
    } else if (trackRect(k).contains(point)) {
        // The hit test works in the track's own coordinates, so the track's origin is taken off
        // first.
        const QPointF local = point - trackRect(k).topLeft();
        switch (lane.geometry().hit(local)) {
        case CaptionWordLaneGeometry::Part::startHandle:
            pressed.kind = Kind::edit;
            pressed.edge = CaptionTimingEdit::start;
            break;
        case CaptionWordLaneGeometry::Part::endHandle:
            pressed.kind = Kind::edit;
            pressed.edge = CaptionTimingEdit::end;
            break;
        case CaptionWordLaneGeometry::Part::box:
            pressed.kind = Kind::edit;
            pressed.edge = CaptionTimingEdit::move;
            break;
        case CaptionWordLaneGeometry::Part::background:
            pressed.kind = Kind::background;
            pressed.lastTime = timeAt(lane, point.x());
            break;
        case CaptionWordLaneGeometry::Part::none: break;
        }
    }
    // Stored before the scrub, whose signals may come back into this widget. The lane reference is
    // not used after this point, because the scrub may also rebuild the list it refers to.
    m_interaction = pressed;
    if (pressed.kind == Kind::background)
        m_state.scrub(pressed.lastTime, false);
}

void CaptionWordChart::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    if (m_interaction.kind == Kind::background) {
        // The lane is looked up on each move, since the scrub of the previous move may have
        // replaced the lanes. If the word is gone, the last time stays as it was.
        if (const CaptionWordLane* lane = laneFor(m_interaction)) {
            m_interaction.lastTime = timeAt(*lane, point.x());
            m_state.scrub(m_interaction.lastTime, false);
        }
        return;
    }
    if (m_interaction.kind != Kind::edit)
        return;
    const QPointF travel = point - m_interaction.pressed;
    if (!m_interaction.dragging) {
        // Travel on either axis starts the drag: (1.5, 1) is still a click, while (2, 0) and (0,
        // 2) are drags. Once started, the threshold no longer applies, so moving back near the
        // start keeps the drag alive.
        if (std::abs(travel.x()) < dragThreshold && std::abs(travel.y()) < dragThreshold)
            return;
        m_interaction.dragging = true;
        const CaptionWordLane* lane = laneFor(m_interaction);
        if (!lane) {
            m_interaction = {};
            return;
        }
        const CaptionWordLane began = *lane;
        m_state.beginWordEdit(began); // may rebuild the lanes
    }
    // Looked up a second time because beginning the edit may have invalidated the earlier pointer
    // or removed the word.
    const CaptionWordLane* lane = laneFor(m_interaction);
    if (!lane) {
        m_interaction = {};
        return;
    }
    // The travel becomes a time difference and is scaled back to points, so the box shows what
    // delta() yields and not the raw pointer distance. At a zoom of 100, a difference of 0.25 is
    // drawn as 25 points. Travel counts from the press, so the threshold distance is not lost.
    m_interaction.drag = lane->delta(m_interaction.edge, travel.x()) * lane->zoom;
    updateLane(laneOf(m_interaction.captionID, m_interaction.index));
}

void CaptionWordChart::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Interaction finished = m_interaction;
    // Cleared before the state is called, so a rebuild during the commit lays the word out without
    // the drag added on top of its new timing.
    m_interaction = {};
    const CaptionWordLane* found = laneFor(finished);
    if (!found)
        return;
    const CaptionWordLane lane = *found; // the lanes may be rebuilt below
    const QPointF point = event->position();
    switch (finished.kind) {
    case Kind::none: break;
    case Kind::label:
        // A label counts as clicked only if the pointer is released on the same word's label;
        // sliding off it cancels the selection.
        if (labelRect(laneOf(lane.captionID, lane.index)).contains(point))
            m_state.selectWord(lane);
        break;
    case Kind::background: m_state.scrub(timeAt(lane, point.x()), true); break;
    case Kind::edit:
        if (finished.dragging) {
            updateLane(laneOf(lane.captionID, lane.index));
            // The difference is computed from the release point and not from the last move, so a
            // release at a new position is not lost.
            m_state.commitWord(lane, finished.edge, lane.delta(finished.edge, point.x() - finished.pressed.x()));
        } else if (finished.edge == CaptionTimingEdit::move) {
            m_state.selectWord(lane); // a tap on the box
        }
        break;
    }
}

// A hidden widget may not receive the release, which would leave the interaction running when the
// chart is shown again.
void CaptionWordChart::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    cancelInteraction();
}

void CaptionWordChart::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event arrives when the window gains activation as well as when it loses it, so the check
    // limits the cancel to the loss.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_interaction.kind != Kind::none)
        cancelInteraction();
}

// Skips the ruler and the lanes outside the dirty area, which is what keeps the narrow playhead
// updates cheap.
void CaptionWordChart::paintEvent(QPaintEvent* event)
{
    const AppStyle::Colors& colors = AppStyle::colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF dirty = event->rect();

    // Ruler.
    const QRectF ruler(Layout::padding, Layout::padding, width() - Layout::padding, Layout::rulerHeight);
    if (dirty.intersects(ruler)) {
        painter.setFont(m_headingFont);
        painter.setPen(colors.secondaryText);
        painter.drawText(QRectF(Layout::padding, Layout::padding, Layout::rulerLabelWidth, Layout::rulerHeight),
                         Qt::AlignLeft | Qt::AlignTop, QStringLiteral("WORD"));
        painter.setFont(m_rulerFont);
        for (const Layout::RulerMark& mark : m_marks)
            painter.drawText(QRectF(Layout::trackLeft + mark.x, Layout::padding, 60, Layout::rulerHeight),
                             Qt::AlignLeft | Qt::AlignTop, mark.text);
    }

    const QColor pink = withAlpha(TimelineBlockPlacement::color(TimelineBlockPlacement::Tint::pink), 0.65);
    const QFont& labelFont = font();
    for (int k = 0; k < m_lanes.size(); ++k) {
        const QRectF row = Layout::laneRow(k, m_laneWidth);
        if (!dirty.intersects(row))
            continue;
        const CaptionWordLane& lane = m_lanes[k];
        if (lane.selected)
            painter.fillRect(row, withAlpha(colors.accent, 0.09));
        painter.setFont(labelFont);
        painter.setPen(colors.text);
        painter.drawText(labelRect(k), Qt::AlignLeft | Qt::AlignVCenter, m_labels[k]);

        const QRectF track = trackRect(k);
        painter.save();
        // A word that begins before the viewport has a box reaching left of the track; the clip
        // keeps it off the label column. The translation lets the lane geometry be used as it is.
        painter.setClipRect(track);
        painter.translate(track.topLeft());
        painter.fillRect(QRectF(0, 0, track.width(), track.height()), withAlpha(colors.text, 0.035));
        const CaptionWordLaneGeometry g = geometry(k);
        const QRectF box = g.box();
        QPainterPath boxShape;
        boxShape.addRoundedRect(box, 3, 3);
        painter.fillPath(boxShape, lane.selected ? colors.accent : pink);
        painter.save();
        // Intersects with the track clip instead of replacing it, or the text of a partly scrolled
        // word would spill out of the track. The restore below lifts this clip again, so the
        // handles are not cut at the box's edge.
        painter.setClipRect(box, Qt::IntersectClip);
        painter.setFont(m_boxFont);
        painter.setPen(colors.accentText);
        painter.drawText(box.adjusted(8, 0, -8, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lane.text);
        painter.restore();
        const QColor handleFill = withAlpha(colors.text, lane.selected ? 0.95 : 0.5);
        for (const CaptionTimingEdit edge : {CaptionTimingEdit::start, CaptionTimingEdit::end}) {
            QPainterPath handle;
            handle.addRoundedRect(g.handle(edge), 2, 2);
            painter.fillPath(handle, handleFill);
        }
        if (g.showsPlayhead())
            painter.fillRect(QRectF(g.playheadX(), 0, 1, CaptionWordLaneGeometry::trackHeight), colors.orange);
        painter.restore();
    }
}

// The chart is created without a parent; setWidget() takes ownership of it. The size passed here
// is provisional until the first resize event.
CaptionWordTimeline::CaptionWordTimeline(CaptionTimingWorkspaceState& state, QWidget* parent)
    : QScrollArea(parent), m_chart(new CaptionWordChart(state))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setMinimumHeight(180);
    setMaximumHeight(300);
    setWidget(m_chart);
    m_chart->setAvailable(size());
}

// The preferred height lies between the minimum of 180 and the maximum of 300, so a layout can
// move it either way.
QSize CaptionWordTimeline::sizeHint() const
{
    return {QScrollArea::sizeHint().width(), 230};
}

void CaptionWordTimeline::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // Passes the area's own size and not the viewport's. The viewport shrinks when a scroll bar
    // appears, which would feed back into the layout; rebuild() allows for the bar itself.
    m_chart->setAvailable(size());
}
