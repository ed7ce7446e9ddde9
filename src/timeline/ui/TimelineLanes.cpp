/*
 * Draws the timeline's ruler, lanes and clip blocks in one widget and turns pointer, keyboard and
 * drop events into calls on the shared view state. sync() resizes the widget to the layout, places
 * the grips, refreshes the blocks and then the layers and tool surfaces above them. A left press
 * picks one gesture (playhead, ruler, block or background), which moves and the release then
 * follow until it is cleared. The row being reordered is painted by a separate layer above the
 * grips, and the playhead has its own widget, so it can move without a new layout.
 */
#include "timeline/ui/TimelineLanes.h"

#include "timeline/TimelineBeatLines.h"
#include "timeline/TimelineBlockActions.h"
#include "timeline/TimelineBlockPlacement.h"
#include "timeline/TimelinePlayhead.h"
#include "timeline/TimelineRuler.h"
#include "timeline/VideoTimelineViewState.h"
#include "timeline/ui/EditorCursor.h"
#include "timeline/ui/TimelineBladeGuideView.h"
#include "timeline/ui/TimelineHandView.h"
#include "timeline/ui/TimelinePlayheadView.h"
#include "timeline/ui/TimelineResizeGrip.h"
#include "timeline/ui/TimelineTrackDragOverlay.h"
#include "timeline/ui/TimelineTrackGrips.h"

#include "ui/AppStyle.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QFontDatabase>
#include <QMimeData>
#include <QFontMetricsF>
#include <QLineF>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr double rulerHeight = VideoTimelineViewLayout::rulerHeight;
// A drag on an empty lane draws the marquee from this distance on.
constexpr double marqueeDistance = 3;

// Above the grips and below the playhead: where the row being reordered is drawn. It takes no clicks.
class MovingRowLayer final : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRect&)>;
    MovingRowLayer(Paint paint, QWidget* parent) : QWidget(parent), m_paint(std::move(paint))
    {
        // Mouse events pass through to the lanes beneath, and the area outside the row stays
        // transparent.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        m_paint(painter, event->rect());
    }

private:
    Paint m_paint;
};

} // namespace

TimelineLanes::TimelineLanes(VideoTimelineViewState& state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setFocusPolicy(Qt::StrongFocus);
    // Promises that paintEvent() covers every exposed pixel, since Qt erases nothing beforehand;
    // paintGround() keeps that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would come only with a button held, and hovering would go unseen.
    setMouseTracking(true);
    setAcceptDrops(true);
    m_labelFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_labelFont.setPixelSize(int(TimelineRuler::labelPointSize));
    m_movingRow = new MovingRowLayer([this](QPainter& painter, const QRect& exposed) { paintMovingRow(painter, exposed); },
                                     this);
    m_playhead = new TimelinePlayheadView(state, this);
    TimelineClipBlockAccessibleHost::install();
    // Named once the blocks' interface is installed: naming asks for the accessible interface.
    setAccessibleName(tr("Timeline lanes"));
    // Picks the update() without arguments: a change to one item's state schedules a repaint of
    // the whole widget.
    connect(&m_states, &TimelineClipBlockStates::changed, this, qOverload<>(&QWidget::update));
}

void TimelineLanes::sync()
{
    const VideoTimelineViewLayout& layout = m_state.layout();
    // Rounded up so that no fraction is cut off: a width of 1200.3 gives 1201. This precedes the
    // grips and beat times, which take width() from the new size.
    setFixedSize(int(std::ceil(layout.lanesWidth)), int(std::ceil(layout.contentHeight)));
    TimelineTrackGrips::place(m_state, this, m_grips, width());
    TimelineTrackGrips::placeRows(m_state, this, m_rowGrips, width());
    const VideoDesign design = m_state.design();
    // Beat times exist only in beat snapping; in other modes the list is empty and
    // paintBeatLines() returns at once.
    m_beatTimes = design.snap.mode == TimelineSnapMode::beat
                      ? TimelineBeatLines::times(design.snap, m_state.pixelsPerSecond(), design.timelineFPS, width())
                      : QList<double>();
    // What the lanes draw behind the blocks: when none of it changed, only changed blocks repaint.
    QList<double> background{double(width()), double(height()), m_state.pixelsPerSecond()};
    // The list holds plain numbers to compare with the last one. The third number of each row
    // tells its kind apart: 1 for graphic(0), 0 for other overlays, 2 for video and 3 for audio,
    // so a lane that changes its tint but not its place still counts as changed.
    for (const TimelineOverlayLayout::Row& row : layout.overlayLayout.rows)
        background += {row.y, row.height, row.kind == TimelineOverlayLayout::Kind::graphic(0) ? 1.0 : 0.0};
    for (const VideoTimelineTrack& track : layout.videoTracks)
        background += {layout.mediaY(track.id), layout.mediaHeight(track.id), 2};
    for (const VideoTimelineTrack& track : layout.audioTracks)
        background += {layout.mediaY(track.id), layout.mediaHeight(track.id), 3};
    background += m_beatTimes;
    const bool backgroundChanged = background != m_background;
    m_background = std::move(background);
    refreshBlocks(backgroundChanged);
    m_movingRow->setGeometry(rect());
    // Runs after the grips are placed, because stackLayers() checks them against the layers.
    syncToolSurfaces();
    // The playhead repaints where it stands only when its column moved.
    if (const QRectF column = playheadColumn(); column != m_syncedColumn) {
        m_syncedColumn = column;
        updatePlayhead();
    }
}

// The moving row, the playhead and the tool surfaces go above the grips in that order. A raise
// repaints the raised widget's whole area, so they are raised only when out of order.
void TimelineLanes::stackLayers()
{
    // Listed from bottom to top. Qt keeps child widgets in stacking order, so a layer's index
    // among the children is its height.
    QList<QWidget*> layers{m_movingRow, m_playhead};
    if (m_hand)
        layers.append(m_hand);
    if (m_bladeGuide)
        layers.append(m_bladeGuide);
    const QObjectList& order = children();
    qsizetype previous = -1;
    bool stacked = true;
    // Each index must exceed the one before: a moving row at 6 and a playhead at 4 asks for 4 > 6,
    // which is false, and the layers are raised.
    for (QWidget* layer : std::as_const(layers)) {
        const qsizetype index = order.indexOf(layer);
        stacked = stacked && index > previous;
        previous = index;
    }
    const qsizetype lowest = order.indexOf(layers.first());
    for (const QHash<QString, TimelineResizeGrip*>* grips : {&m_grips, &m_rowGrips})
        for (TimelineResizeGrip* grip : *grips)
            stacked = stacked && order.indexOf(grip) < lowest;
    if (stacked)
        return;
    // Each raise() puts its widget on top, so going through the list from the bottom ends with the
    // wanted order.
    for (QWidget* layer : std::as_const(layers))
        layer->raise();
}

void TimelineLanes::syncToolSurfaces()
{
    // Without a tool getter the value is empty and equals neither tool, so both surfaces are
    // removed.
    const std::optional<EditorTool> tool =
        m_state.inputs().tool.get ? std::optional(m_state.inputs().tool.get()) : std::nullopt;
    if (tool == EditorTool::hand) {
        if (!m_hand) {
            m_hand = new TimelineHandView(this);
            m_hand->setFocusPolicy(Qt::ClickFocus);
            m_hand->show();
        }
        m_hand->setGeometry(rect());
    } else if (m_hand) {
        delete m_hand;
    }
    if (tool == EditorTool::blade) {
        if (!m_bladeGuide) {
            m_bladeGuide = new TimelineBladeGuideView(this);
            m_bladeGuide->show();
        }
        const VideoDesign design = m_state.design();
        m_bladeGuide->pixelsPerSecond = m_state.pixelsPerSecond();
        m_bladeGuide->fps = design.timelineFPS;
        m_bladeGuide->snap = design.snap;
        m_bladeGuide->setGeometry(rect());
    } else if (m_bladeGuide) {
        delete m_bladeGuide;
    }
    stackLayers();
}

// A new position moves only the playhead widget; layout, grips and blocks are left as they are.
void TimelineLanes::positionChanged()
{
    updatePlayhead();
}

QRectF TimelineLanes::playheadColumn() const
{
    return TimelinePlayhead::column(m_state.inputs().position, m_state.pixelsPerSecond(), height());
}

bool TimelineLanes::playheadTakesPointer() const
{
    // Under the blade tool a press on the playhead goes to the ruler or block beneath it. With no
    // tool getter the playhead takes the pointer.
    return !m_state.inputs().tool.get || m_state.inputs().tool.get() != EditorTool::blade;
}

void TimelineLanes::updatePlayhead()
{
    m_playhead->setColumn(playheadColumn());
}

void TimelineLanes::setHovered(bool hovered, double y)
{
    // A drag sets the grip height itself, and a pointer that has left keeps the last height.
    const bool moved = hovered && !m_state.playheadDragging && y != m_state.playheadGripY;
    const bool changed = hovered != m_state.playheadHovered;
    m_state.playheadHovered = hovered;
    if (moved)
        m_state.playheadGripY = y;
    showPlayheadCursor();
    if (changed || moved)
        updatePlayhead();
}

// An open hand over the playhead, closed while dragging it; elsewhere the shape it had before.
void TimelineLanes::showPlayheadCursor()
{
    if (m_state.playheadHovered || m_state.playheadDragging) {
        // Saved only on the first call, or a later call while hovering would store the hand as the
        // cursor to go back to.
        if (!m_cursorSet) {
            m_cursorBefore = cursor();
            m_cursorSet = true;
        }
        editorCursor(this, m_state.playheadDragging ? EditorToolCursor::closedHand : EditorToolCursor::openHand);
    } else if (m_cursorSet) {
        setCursor(m_cursorBefore);
        m_cursorSet = false;
    }
}

void TimelineLanes::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (event->button() != Qt::LeftButton || m_gesture != Gesture::none) {
        QWidget::mousePressEvent(event);
        return;
    }
    // The playhead is tried first, so where it crosses the ruler or a block it takes the press.
    if (playheadTakesPointer() && playheadColumn().contains(at)) {
        m_gesture = Gesture::playhead;
        m_state.playheadDragging = true;
        m_state.playheadGripY = at.y();
        showPlayheadCursor();
        updatePlayhead();
    } else if (at.y() < rulerHeight) {
        m_gesture = Gesture::ruler;
    } else {
        const Placed* hit = blockAt(at);
        // The block under the pointer takes the keyboard focus where it is.
        if (hit)
            setFocusedBlock(hit->block.item, true, false);
        // A block may decline the press; the gesture then counts as one on the background, even
        // though the pointer is over a block.
        if (hit && m_blockGesture.press(hit->block, hit->origin, at, event->modifiers())) {
            m_gesture = Gesture::block;
        } else {
            m_gesture = Gesture::background;
            m_pressAt = at;
            m_backgroundDragged = false;
        }
        return;
    }
    // Reached only by the playhead and ruler gestures. The flag is false here and while moving,
    // and true on release.
    m_state.scrubPlayhead(at.x(), false);
}

void TimelineLanes::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if (m_bladeGuide)
        m_bladeGuide->showAt(at);
    switch (m_gesture) {
    case Gesture::none: {
        const bool overPlayhead = playheadTakesPointer() && playheadColumn().contains(at);
        setHovered(overPlayhead, at.y());
        const Placed* hit = overPlayhead ? nullptr : blockAt(at);
        setHoveredBlock(hit ? std::optional(hit->block.item) : std::nullopt);
        QWidget::mouseMoveEvent(event);
        return;
    }
    case Gesture::block:
        // A move without the button means the release went elsewhere: the grab was lost.
        if (!event->buttons().testFlag(Qt::LeftButton)) {
            cancelBlockGesture();
            return;
        }
        // Alt is read from the event that moves the block, so a drag started with it copies.
        m_state.optionHeld = event->modifiers().testFlag(Qt::AltModifier);
        m_blockGesture.move(at);
        m_state.optionHeld = false;
        return;
    case Gesture::background:
        // From a press at (100, 50), (102, 52) is about 2.8 away and does nothing; (103, 50) is
        // exactly 3 and starts the marquee. Once started, coming back within 3 does not stop it.
        if (!m_backgroundDragged && QLineF(m_pressAt, at).length() < marqueeDistance)
            return;
        m_backgroundDragged = true;
        if (m_state.moveMarquee(m_pressAt, at, event->modifiers().testFlag(Qt::ShiftModifier)))
            rebuildBlocks();
        return;
    case Gesture::playhead:
        m_state.playheadGripY = at.y();
        updatePlayhead();
        break;
    case Gesture::ruler: break;
    }
    m_state.scrubPlayhead(at.x(), false);
}

void TimelineLanes::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_gesture == Gesture::none) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    const QPointF at = event->position();
    const Gesture ended = m_gesture;
    // Cleared before the calls below, so that a cancelBlockGesture() reached from them finds no
    // block gesture and returns.
    m_gesture = Gesture::none;
    if (ended == Gesture::block) {
        m_state.optionHeld = event->modifiers().testFlag(Qt::AltModifier);
        m_blockGesture.release(at);
        m_state.optionHeld = false;
        rebuildBlocks();
        return;
    }
    if (ended == Gesture::background) {
        // Three endings: a marquee is finished, a press that stayed within 3 pixels is a click,
        // and a drag that left no marquee does nothing more.
        if (m_state.marquee())
            m_state.endMarquee();
        else if (!m_backgroundDragged)
            m_state.backgroundClick(at.x(), event->modifiers().testFlag(Qt::ShiftModifier));
        rebuildBlocks();
        return;
    }
    if (ended == Gesture::playhead) {
        m_state.playheadDragging = false;
        updatePlayhead();
    }
    m_state.scrubPlayhead(at.x(), true);
    // The scrub may leave the playhead away from the pointer, so hovering is tested against its
    // new column. playheadDragging is already false, which lets setHovered() take the new height.
    if (ended == Gesture::playhead)
        setHovered(playheadTakesPointer() && playheadColumn().contains(at), at.y());
}

void TimelineLanes::enterEvent(QEnterEvent* event)
{
    if (m_bladeGuide)
        m_bladeGuide->showAt(event->position());
    QWidget::enterEvent(event);
}

void TimelineLanes::keyPressEvent(QKeyEvent* event)
{
    // Keypad Enter carries the keypad modifier, which would otherwise fail the comparisons with
    // none and Shift.
    const Qt::KeyboardModifiers held = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (held == Qt::NoModifier || held == Qt::ShiftModifier) && m_focusedBlock && placedOf(*m_focusedBlock)) {
        m_state.selectItem(*m_focusedBlock, held == Qt::ShiftModifier);
        rebuildBlocks();
        event->accept();
        return;
    }
    const auto& tool = m_state.inputs().tool;
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && tool.get && tool.set
        && tool.get() == EditorTool::hand) {
        tool.set(EditorTool::select);
        // The sync deletes the hand view, which may hold the focus after a click on it; the lanes
        // then take the focus so that keys still arrive.
        syncToolSurfaces();
        setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Tab from outside rests on the selected block, or on the first (Shift+Tab: the last) one.
void TimelineLanes::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    const bool tab = event->reason() == Qt::TabFocusReason;
    // A remembered block counts only while it is still placed; with other focus reasons, such as a
    // click, it is the one that is restored.
    std::optional<VideoTimelineSelection> target =
        m_focusedBlock && placedOf(*m_focusedBlock) ? m_focusedBlock : std::nullopt;
    if (tab || event->reason() == Qt::BacktabFocusReason) {
        const std::optional<VideoTimelineSelection> selected =
            m_state.inputs().selection.get ? m_state.inputs().selection.get() : std::nullopt;
        if (selected && placedOf(*selected))
            target = selected;
        else if (const QList<VideoTimelineSelection> order = keyboardOrder(); !order.isEmpty())
            target = tab ? order.first() : order.last();
    }
    setFocusedBlock(target, false);
    // After the lanes' own focus news: the block is what the keyboard is on.
    QTimer::singleShot(0, this, [this] {
        // Read again because the focus may have moved or gone before the timer fired.
        if (const std::optional<VideoTimelineSelection> block = focusedBlock())
            TimelineClipBlockAccessibleHost::announceFocus(this, *block);
    });
}

void TimelineLanes::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The ring goes; the block is remembered for a return by the pointer.
    if (const Placed* placed = m_focusedBlock ? placedOf(*m_focusedBlock) : nullptr)
        update(placed->block.frame(placed->origin).toAlignedRect().adjusted(-4, -4, 4, 4));
}

bool TimelineLanes::focusNextPrevChild(bool next)
{
    const QList<VideoTimelineSelection> order = hasFocus() ? keyboardOrder() : QList<VideoTimelineSelection>();
    if (!order.isEmpty()) {
        const qsizetype index = m_focusedBlock ? order.indexOf(*m_focusedBlock) : -1;
        // With five blocks, Tab from index 1 gives 2, and from index 4 gives 5, which is out of
        // range: Qt then moves the focus out of the lanes. No focused block, or one gone from the
        // order, gives -1 and starts at the near end, 0 for Tab and 4 for Shift+Tab.
        const qsizetype target = index < 0 ? (next ? 0 : order.size() - 1) : index + (next ? 1 : -1);
        if (target >= 0 && target < order.size()) {
            setFocusedBlock(order.at(target));
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void TimelineLanes::leaveEvent(QEvent* event)
{
    if (m_bladeGuide)
        m_bladeGuide->hideGuide();
    // During a gesture the pressed button still holds the mouse, so the hover state is left as it
    // is.
    if (m_gesture == Gesture::none) {
        setHovered(false, m_state.playheadGripY);
        setHoveredBlock(std::nullopt);
    }
    QWidget::leaveEvent(event);
}

void TimelineLanes::setHoveredBlock(const std::optional<VideoTimelineSelection>& item)
{
    if (item == m_hovered)
        return;
    // The old block is cleared before the new one is set, so the two are never marked at once.
    if (m_hovered)
        m_states.setHovering(*m_hovered, false);
    m_hovered = item;
    if (m_hovered)
        m_states.setHovering(*m_hovered, true);
}

void TimelineLanes::hideEvent(QHideEvent* event)
{
    m_blockGesture.cancel();
    forgetBlocks({});
    m_specs.clear();
    QWidget::hideEvent(event);
}

void TimelineLanes::cancelBlockGesture()
{
    if (m_gesture != Gesture::block)
        return;
    // Set before the rebuild, so the blocks are made with no gesture running, and later moves fall
    // through to hovering.
    m_gesture = Gesture::none;
    m_blockGesture.cancel();
    rebuildBlocks();
}

void TimelineLanes::changeEvent(QEvent* event)
{
    // The window losing activation takes the pointer grab with it.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        cancelBlockGesture();
    QWidget::changeEvent(event);
}

// Blocks forgotten while hidden come back with their thumbnails.
void TimelineLanes::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    rebuildBlocks();
}

void TimelineLanes::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->pos().y() < rulerHeight)
        return;
    const Placed* hit = blockAt(event->pos());
    QMenu* menu = hit ? blockMenu(hit->block.item) : backgroundMenu();
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// Plain text may be dropped on a title row; hovering shows nothing.
void TimelineLanes::dragEnterEvent(QDragEnterEvent* event)
{
    // Any text is let in here; whether it can be used is decided only in dropEvent().
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void TimelineLanes::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasText())
        event->acceptProposedAction();
}

void TimelineLanes::dropEvent(QDropEvent* event)
{
    // A drop on a block goes to the block first: only a hook card on a video clip is taken there;
    // over a title the row's rule follows. Any other drop is refused.
    const Placed* hit = blockAt(event->position());
    if (hit) {
        const QString text = event->mimeData()->text();
        if (TimelineBlockActions(m_state).dropText(hit->block.item, text.isEmpty() ? QStringList() : QStringList{text})) {
            event->acceptProposedAction();
            return;
        }
        if (!hit->block.item.isOverlay()) {
            event->ignore();
            return;
        }
    }
    const double y = event->position().y();
    for (const TimelineOverlayLayout::Row& row : m_state.layout().overlayLayout.rows) {
        // The lower edge belongs to the next row: a row at 24 with height 30 takes 24 up to but
        // not including 54.
        if (y < row.y || y >= row.y + row.height)
            continue;
        const QString text = event->mimeData()->text();
        if (m_state.dropCaptionStyle(row, text.isEmpty() ? QStringList() : QStringList{text})) {
            event->acceptProposedAction();
            rebuildBlocks();
        } else {
            event->ignore();
        }
        return;
    }
    event->ignore();
}

void TimelineLanes::paintEvent(QPaintEvent* event)
{
    const QRect exposed = event->rect();
    const AppStyle::Colors& colors = AppStyle::colors();
    const std::optional<TimelineTrackDragOverlay::Row> moving = TimelineTrackDragOverlay::movingRow(m_state, width());
    QPainter painter(this);
    paintGround(painter, exposed);
    painter.fillRect(QRectF(0, 0, width(), rulerHeight), colors.controlBackground);
    paintLanes(painter, exposed);
    paintRuler(painter, exposed);
    // The moving row's rectangle goes with false here and with true in paintMovingRow(), where
    // that row's blocks are drawn on the layer above.
    paintBlocks(painter, exposed, moving ? moving->rect : QRectF(), false);
    if (const std::optional<QRectF>& marquee = m_state.marquee()) {
        QColor fill = colors.accent;
        fill.setAlphaF(0.12f);
        painter.fillRect(*marquee, fill);
        painter.setPen(QPen(colors.accent, 1));
        painter.drawRect(*marquee);
    }
}

void TimelineLanes::paintGround(QPainter& painter, const QRectF& area) const
{
    // The separator colour is translucent: it goes over an opaque ground.
    painter.fillRect(area, AppStyle::colors().window);
    painter.fillRect(area, AppStyle::colors().separator);
}

// Every row's and lane's background with its tint and beat lines.
void TimelineLanes::paintLanes(QPainter& painter, const QRect& exposed) const
{
    const VideoTimelineViewLayout& layout = m_state.layout();
    const AppStyle::Colors& colors = AppStyle::colors();
    for (const TimelineOverlayLayout::Row& row : layout.overlayLayout.rows)
        painter.fillRect(QRectF(0, row.y, width(), row.height), colors.alternateBackground);
    for (const VideoTimelineTrack& track : layout.mediaTracks())
        painter.fillRect(QRectF(0, layout.mediaY(track.id), width(), layout.mediaHeight(track.id)),
                         colors.controlBackground);
    // The tint is nearly transparent, and the beat lines go over it, so both follow the
    // backgrounds.
    paintLaneTints(painter, exposed);
    paintBeatLines(painter, exposed);
}

// The dragged row leaves the ground behind and is drawn with its blocks and grip as one layer,
// shifted with the drag, at the decoration's opacity, above its neighbours. Hit testing keeps the
// row in place.
void TimelineLanes::paintMovingRow(QPainter& painter, const QRect& exposed) const
{
    const std::optional<TimelineTrackDragOverlay::Row> row = TimelineTrackDragOverlay::movingRow(m_state, width());
    if (!row)
        return;
    // Covers the row drawn beneath by paintEvent(), so its old place looks empty while the layer
    // shows it elsewhere.
    paintGround(painter, row->rect.intersected(exposed));
    const TimelineTrackDragDecoration decoration = m_state.trackDragDecoration(row->key);
    // Only the exposed columns are rendered, but over the full height: the row is drawn shifted,
    // so the exposed height does not tell which of its parts are needed.
    const QRectF columns(exposed.left(), 0, exposed.width(), height());
    QRectF area = QRectF(0, row->rect.top(), width(), row->rect.height()) & columns;
    // Blocks may paint past the row's edges, so each one that starts in the row enlarges the layer
    // by its painted area.
    for (const Placed& placed : m_blocks)
        if (row->rect.contains(placed.origin))
            area |= placed.block.paintedRect(placed.origin) & columns;
    const QRect layerRect = area.toAlignedRect();
    if (layerRect.isEmpty())
        return;
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels: at a ratio of 2, a 300 by 60 layer gets a 600 by 120 pixmap and
    // stays sharp.
    QPixmap layer(layerRect.size() * ratio);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        // Confined to this block so that the painter ends before the pixmap is drawn.
        QPainter content(&layer);
        content.translate(-layerRect.topLeft());
        content.save();
        // paintLanes() draws every row, so the clip keeps out the others. It is lifted again
        // before the blocks, which may reach beyond the row.
        content.setClipRect(row->rect);
        paintLanes(content, layerRect);
        // Grips are child widgets and not part of the lanes' own painting, so visible ones are
        // grabbed as images. Their centre decides which row they belong to.
        for (const QHash<QString, TimelineResizeGrip*>* grips : {&m_grips, &m_rowGrips})
            for (TimelineResizeGrip* grip : *grips)
                if (grip->isVisible() && row->rect.contains(grip->geometry().center()))
                    content.drawPixmap(grip->pos(), grip->grab());
        content.restore();
        paintBlocks(content, layerRect, row->rect, true);
    }
    painter.save();
    // Applied to the finished layer, so overlapping blocks, lanes and grips fade as one picture
    // without showing through each other.
    painter.setOpacity(decoration.opacity());
    painter.drawPixmap(QPointF(layerRect.left(), layerRect.top() + decoration.drawOffset()), layer);
    painter.restore();
}

// Each row and lane tinted in its colour, with a faint line along its lower edge.
void TimelineLanes::paintLaneTints(QPainter& painter, const QRect& exposed) const
{
    using TimelineBlockPlacement::Tint;
    const VideoTimelineViewLayout& layout = m_state.layout();
    QColor line = AppStyle::colors().text;
    line.setAlphaF(0.08f);
    const auto tint = [&](double y, double height, Tint colour) {
        const QRectF lane(0, y, width(), height);
        if (!lane.intersects(exposed))
            return;
        QColor fill = TimelineBlockPlacement::color(colour);
        fill.setAlphaF(0.035f);
        painter.fillRect(lane, fill);
        // The last pixel of the lane: at y 100 with height 40, from 139 to 140.
        painter.fillRect(QRectF(0, lane.bottom() - 1, width(), 1), line);
    };
    for (const TimelineOverlayLayout::Row& row : layout.overlayLayout.rows)
        tint(row.y, row.height, row.kind == TimelineOverlayLayout::Kind::graphic(0) ? Tint::orange : Tint::pink);
    for (const VideoTimelineTrack& track : layout.videoTracks)
        tint(layout.mediaY(track.id), layout.mediaHeight(track.id), Tint::purple);
    for (const VideoTimelineTrack& track : layout.audioTracks)
        tint(layout.mediaY(track.id), layout.mediaHeight(track.id), Tint::green);
}

void TimelineLanes::paintRuler(QPainter& painter, const QRect& exposed) const
{
    if (exposed.top() >= rulerHeight)
        return;
    const double pps = m_state.pixelsPerSecond();
    const double h = rulerHeight;
    QColor major = AppStyle::colors().secondaryText;
    QColor minor = major;
    major.setAlphaF(float(major.alphaF() * TimelineRuler::majorOpacity));
    minor.setAlphaF(float(minor.alphaF() * TimelineRuler::minorOpacity));
    painter.save();
    painter.setFont(m_labelFont);
    const double lineHeight = QFontMetricsF(m_labelFont).height();
    // Only the exposed stretch is asked for. QRect::right() is the last column inside, one less
    // than the edge, hence the + 1.
    for (const double t : TimelineRuler::majorTimes(width(), pps, exposed.left(), exposed.right() + 1)) {
        const double x = t * pps;
        painter.setPen(QPen(major, 1));
        painter.drawLine(QPointF(x, h - TimelineRuler::majorTickHeight), QPointF(x, h));
        painter.setPen(QPen(minor, 1));
        for (const double minorX : TimelineRuler::minorPositions(x, pps))
            painter.drawLine(QPointF(minorX, h - TimelineRuler::minorTickHeight), QPointF(minorX, h));
        painter.setPen(AppStyle::colors().secondaryText);
        painter.drawText(QRectF(x + TimelineRuler::labelInset, TimelineRuler::labelCentreY - lineHeight / 2,
                                TimelineRuler::majorStep(pps) * pps, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, TimelineRuler::label(t));
    }
    painter.restore();
}

void TimelineLanes::paintBeatLines(QPainter& painter, const QRect& exposed) const
{
    if (m_beatTimes.isEmpty())
        return;
    const VideoTimelineViewLayout& layout = m_state.layout();
    QList<QRectF> lanes;
    for (const TimelineOverlayLayout::Row& row : layout.overlayLayout.rows)
        lanes.append(QRectF(0, row.y, width(), row.height));
    for (const VideoTimelineTrack& track : layout.mediaTracks())
        lanes.append(QRectF(0, layout.mediaY(track.id), width(), layout.mediaHeight(track.id)));

    const double pps = m_state.pixelsPerSecond();
    // One pixel of margin on both sides, for antialiased lines that straddle the edge: columns 100
    // to 199 search from 99 to 201.
    const double left = exposed.left() - 1;
    const double right = exposed.right() + 2;
    // The binary search relies on ascending beat times. At 50 pixels per second, a left edge of 99
    // starts at the first beat from 1.98 seconds on.
    const auto first = std::lower_bound(m_beatTimes.cbegin(), m_beatTimes.cend(), left / pps);
    QPainterPath path;
    for (const QRectF& lane : lanes) {
        if (lane.bottom() < exposed.top() || lane.top() > exposed.bottom() + 1)
            continue;
        // Every lane starts again from the same first beat; the loop stops at the right edge, so
        // the cost follows what is exposed, not the project's length.
        for (auto it = first; it != m_beatTimes.cend() && *it * pps <= right; ++it) {
            path.moveTo(*it * pps, lane.top());
            path.lineTo(*it * pps, lane.bottom());
        }
    }
    QColor cyan = AppStyle::colors().cyan;
    cyan.setAlphaF(float(TimelineBeatLines::opacity));
    QPen pen(cyan, TimelineBeatLines::lineWidth, Qt::CustomDashLine, Qt::FlatCap);
    // Dash lengths are in pen widths.
    pen.setDashPattern({TimelineBeatLines::dashOn / TimelineBeatLines::lineWidth,
                        TimelineBeatLines::dashOff / TimelineBeatLines::lineWidth});
    pen.setMiterLimit(10);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // All the lines go in one stroke; the separate moveTo() for each lane leaves the gaps between
    // lanes empty.
    painter.strokePath(path, pen);
    painter.restore();
}
