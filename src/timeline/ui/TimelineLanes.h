#pragma once

#include "timeline/TimelineBlockSpecs.h"
#include "timeline/TimelineMenuEntry.h"
#include "timeline/ui/TimelineClipBlock.h"
#include "timeline/ui/TimelineClipBlockAccessible.h"
#include "timeline/ui/TimelineClipBlockGesture.h"
#include "timeline/ui/TimelineClipBlockStates.h"
#include "timeline/ui/TimelineBladeGuideView.h"
#include "timeline/ui/TimelineHandView.h"

#include <QCursor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

class QMenu;
class TimelinePlayheadView;
class TimelineResizeGrip;
class VideoTimelineViewState;

// The lanes column: one custom-painted widget holding the ruler strip, the overlay rows and the
// media lanes, in its own coordinates ("editorTimeline": x = seconds × pixelsPerSecond), with the
// beat grid in the lane backgrounds, one clip block per item and the playhead view above its other
// children. Pressing or dragging on the ruler strip or the playhead column scrubs; a press on a
// block goes to the block; a click on an empty lane deselects and seeks, a drag there draws the
// marquee. Each row and media lane carries a resize grip along its lower edge. While the tool is Hand
// a surface over the whole column takes the pointer and scrolls sideways; while it is Blade a guide
// line follows the pointer. Escape with the Hand tool goes back to Select.
// From the keyboard the lanes are one stop of the Tab chain whose focus rests on one block at a
// time: Tab and Shift+Tab move it through the blocks lane by lane (and on out of the lanes
// past the last one), Return selects the focused block and Shift+Return adds it to the selection.
class TimelineLanes final : public QWidget, public TimelineClipBlockElements {
    Q_OBJECT
public:
    explicit TimelineLanes(VideoTimelineViewState& state, QWidget* parent = nullptr);

    // Sizes the widget and places the grips from the state's layout.
    void sync();
    // Repaints the playhead where it was and where it is now.
    void positionChanged();
    TimelineResizeGrip* grip(const QString& trackKey) const { return m_grips.value(trackKey); }
    // The playhead column in lanes coordinates, and the view painting it.
    QRectF playheadColumn() const;
    TimelinePlayheadView* playhead() const { return m_playhead; }
    TimelineResizeGrip* rowGrip(const QString& rowID) const { return m_rowGrips.value(rowID); }
    // Places or removes the Hand surface and the blade guide for the current tool.
    void syncToolSurfaces();
    TimelineHandView* handSurface() const { return m_hand; }
    TimelineBladeGuideView* bladeGuide() const { return m_bladeGuide; }

    // One drawn block and the lanes point of its committed start, with its stacking order.
    struct Placed {
        TimelineClipBlock block;
        QPointF origin;
        int laneOrder = 0;
        int order = 1;
    };
    // Builds the blocks again from the project, the selection and the tool.
    void rebuildBlocks();
    // The blocks back to front.
    const QList<Placed>& blocks() const { return m_blocks; }
    const Placed* blockAt(const QPointF& point) const;
    QList<Element> accessibleBlocks() const override;
    void pressBlock(const VideoTimelineSelection& item) override;
    void focusBlock(const VideoTimelineSelection& item) override;
    // The block holding the keyboard focus while the lanes hold it.
    std::optional<VideoTimelineSelection> focusedBlock() const;

    // The menus, owned by the caller.
    QMenu* backgroundMenu();
    QMenu* blockMenu(const VideoTimelineSelection& item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class Gesture { none, ruler, playhead, block, background };

    void paintRuler(QPainter& painter, const QRect& exposed) const;
    void paintBeatLines(QPainter& painter, const QRect& exposed) const;
    void paintLaneTints(QPainter& painter, const QRect& exposed) const;
    void paintGround(QPainter& painter, const QRectF& area) const;
    void paintLanes(QPainter& painter, const QRect& exposed) const;
    // The blocks whose origin lies inside `row`, or those outside it.
    void paintBlocks(QPainter& painter, const QRect& exposed, const QRectF& row, bool inside) const;
    void paintMovingRow(QPainter& painter, const QRect& exposed) const;
    void setHoveredBlock(const std::optional<VideoTimelineSelection>& item);
    void forgetBlocks(const QSet<VideoTimelineSelection>& items, bool listed = false);
    // Brings the blocks up to date; repaints all of the lanes, or only the blocks that changed.
    void refreshBlocks(bool wholeArea);
    void stackLayers();
    // A block drag that lost the pointer ends without its commit.
    void cancelBlockGesture();
    void fillMenu(QMenu* menu, const QList<TimelineMenuEntry>& entries);
    bool playheadTakesPointer() const;
    void setHovered(bool hovered, double y);
    void showPlayheadCursor();
    void updatePlayhead();
    // Moves the keyboard focus to the block (none: no block) and repaints both; with `reveal`
    // scrolls the new one into view, with `announce` tells assistive technology at once.
    void setFocusedBlock(const std::optional<VideoTimelineSelection>& item, bool announce = true, bool reveal = true);
    const Placed* placedOf(const VideoTimelineSelection& item) const;
    // The blocks as the keyboard goes through them: lane by lane from the top, each from the start.
    QList<VideoTimelineSelection> keyboardOrder() const;

    VideoTimelineViewState& m_state;
    QHash<QString, TimelineResizeGrip*> m_grips;
    QHash<QString, TimelineResizeGrip*> m_rowGrips;
    TimelineClipBlockStates m_states;
    TimelineClipBlockGesture m_blockGesture{m_states};
    TimelineBlockSpecs m_specs;
    QList<Placed> m_blocks;
    std::optional<VideoTimelineSelection> m_hovered;
    std::optional<VideoTimelineSelection> m_focusedBlock;
    QPointF m_pressAt;
    bool m_backgroundDragged = false;
    QWidget* m_movingRow = nullptr; // draws the row being reordered above the grips
    TimelinePlayheadView* m_playhead = nullptr;
    QPointer<TimelineHandView> m_hand;
    QPointer<TimelineBladeGuideView> m_bladeGuide;
    QList<double> m_beatTimes; // drawn beat-grid times, empty unless the grid shows
    QList<double> m_background; // the geometry last drawn behind the blocks
    QRectF m_syncedColumn;      // the playhead column at the last sync
    QFont m_labelFont;
    Gesture m_gesture = Gesture::none;
    bool m_cursorSet = false;
    QCursor m_cursorBefore;
};
