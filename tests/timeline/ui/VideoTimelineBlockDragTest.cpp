/*
 * Drives the timeline's blocks with synthetic mouse, context-menu and drop events and checks what
 * lands in the design, the selection and the callbacks. The fixture opens one project at 42 points
 * per second, the scale behind the horizontal offsets used here. A test looks up a block's
 * rectangle among the lanes' placed blocks, sends events at a point inside it and reads the times
 * back from the design, not from the view. Trimming and cancelling run as parameterized tests on
 * fixtures derived from the same one. Counting editing starts and ends shows whether a gesture was
 * reported as a single edit.
 */
#include "TimelineViewWindow.h"

#include "../TimelineTestProject.h"

#include "timeline/VideoTimelineEditing.h"
#include "timeline/ui/TimelineLanes.h"

#include "support/EventLoopWait.h"
#include "support/ScreenGrab.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;

namespace {

const QUuid upperTrack = uid(40);
const Selection c1 = Selection::video(uid(1));
const Selection c2 = Selection::video(uid(2));
const Selection c3 = Selection::video(uid(3));
const Selection t6 = Selection::title(uid(6));

// Clips 1 [0, 4], 2 [5, 9] and 3 [10, 13] on the primary video track, an upper video track, and a
// title on the first of two title lanes.
VideoDesign project()
{
    // The clip helper takes a number, a start and a length, and the number gives the id that c1 to
    // c3 refer to: clip(2, 5, 4) is uid(2). The title runs from 1 to 5 s in the same way.
    VideoDesign design;
    design.tracks.append(VideoTimelineTrack(upperTrack, QStringLiteral("Video 2"), VideoTrackKind::video));
    design.clips = {clip(1, 0, 4), clip(2, 5, 4), clip(3, 10, 3)};
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("A"), QStringLiteral("Titles")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("B"), QStringLiteral("Lower thirds"))};
    design.titles = {onLane(title(6, 1, 4), "A")};
    design.titles[0].text = QStringLiteral("Opening line");
    return design;
}

class VideoTimelineBlockDragTest : public TimelineViewWindow {
protected:
    void SetUp() override
    {
        TimelineViewWindow::SetUp();
        // Has to come before open, which installs onHook only when this flag is set. The playhead
        // goes to 20 s, past the last clip's end at 13 s.
        hookAction = true;
        open(project(), {1000, 560}, 20);
    }

    // Searches the blocks as they are placed at the time of the call, so a rectangle taken before
    // an edit can be out of date after it. A missing block fails the test without stopping it, and
    // the caller goes on with an empty rectangle.
    QRectF frameOf(const Selection& item) const
    {
        for (const TimelineLanes::Placed& placed : lanes()->blocks())
            if (placed.block.item == item)
                return placed.block.frame(placed.origin);
        ADD_FAILURE() << "no block";
        return {};
    }
    // The range is dereferenced without a check, so the item must be in the design when this is
    // called.
    double start(const Selection& item) const { return VideoTimelineEditing::range(item, design.value())->position; }
    double length(const Selection& item) const
    {
        return VideoTimelineEditing::range(item, design.value())->duration();
    }

    // The host hears of a selection the panel did not make itself.
    void select(const QSet<Selection>& group, const Selection& primary)
    {
        items = group;
        selection = primary;
        view->selectionChanged();
    }

    void press(QPointF at) { QTest::mousePress(lanes(), Qt::LeftButton, {}, at.toPoint()); }
    // A move with the left button held, carrying the modifiers (QTest's own moves carry none).
    void moveTo(QPointF at, Qt::KeyboardModifiers modifiers = {})
    {
        QMouseEvent move(QEvent::MouseMove, at, lanes()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(lanes(), &move);
    }
    void release(QPointF at) { QTest::mouseRelease(lanes(), Qt::LeftButton, {}, at.toPoint()); }
    // Moves in two steps: the first goes halfway and carries the modifiers, the second goes the
    // whole way without them. A modifier passed here is therefore held only while the drag starts.
    void drag(QPointF from, QPointF by, Qt::KeyboardModifiers modifiers = {})
    {
        press(from);
        moveTo(from + by / 2, modifiers);
        moveTo(from + by);
        release(from + by);
    }
    // The block's body a little inside its leading edge, clear of the trim handle.
    QPointF bodyOf(const Selection& item) const
    {
        // Clip 2 is 4 s or 168 points wide, so 40% lies about 67 points from its left edge.
        const QRectF frame = frameOf(item);
        return {frame.left() + frame.width() * 0.4, frame.center().y()};
    }
};

TEST_F(VideoTimelineBlockDragTest, DraggingOneBlockMovesItAloneAndSelectsIt)
{
    // Clip 3 is outside the selected pair, so dragging it has to replace that selection. The 84
    // points are 2 s and take the clip from 10 to 12.
    select({c1, c2}, c1);
    drag(bodyOf(c3), {84, 0});
    EXPECT_EQ(start(c3), 12);
    EXPECT_EQ(start(c1), 0);
    EXPECT_EQ(items, QSet<Selection>{c3});
    EXPECT_EQ(selection, c3);
    EXPECT_EQ(std::pair(editingStarts, editingEnds), std::pair(1, 1));
}

TEST_F(VideoTimelineBlockDragTest, DraggingOneOfASelectedGroupMovesTheGroup)
{
    select({c1, c2, c3}, c1);
    // The 42 points across shift all three clips by 1 s, while the 30 points down leave them on
    // the primary track. Clip 2, the one grabbed, takes over from clip 1 as the primary selection.
    drag(bodyOf(c2), {42, 30});
    EXPECT_EQ(start(c1), 1);
    EXPECT_EQ(start(c2), 6);
    EXPECT_EQ(start(c3), 11);
    for (const VideoClip& clip : design.value().clips)
        EXPECT_EQ(clip.trackID, VideoTimelineTrack::primaryVideoID);
    EXPECT_EQ(selection, c2);
    EXPECT_EQ(std::pair(editingStarts, editingEnds), std::pair(1, 1));
}

TEST_F(VideoTimelineBlockDragTest, AClipGoesToTheNextLaneAndATitleToAnotherTitleLane)
{
    const VideoTimelineViewLayout& layout = view->state().layout();
    // The distance between the two lanes' positions, so the pointer ends as far into the upper
    // lane as it started in the primary one. With no horizontal part, the clip keeps its start at
    // 5 s.
    const double up = layout.mediaY(upperTrack) - layout.mediaY(VideoTimelineTrack::primaryVideoID);
    drag(bodyOf(c2), {0, up});
    EXPECT_EQ(design.value().clips.at(1).trackID, upperTrack);
    EXPECT_EQ(start(c2), 5);

    // Fetched from the state again, since the first drag has changed the design.
    const QList<TimelineOverlayLayout::Row>& rows = view->state().layout().overlayLayout.rows;
    drag(bodyOf(t6), {0, rows.at(1).y - rows.at(0).y});
    EXPECT_EQ(design.value().titles.at(0).titleTrackID, QStringLiteral("B"));
    EXPECT_EQ(titleTrack, QStringLiteral("B"));
}

TEST_F(VideoTimelineBlockDragTest, AltAtTheStartOfADragCopies)
{
    const QPointF from = bodyOf(c3);
    press(from);
    // Alt is held for this first move only; the next one carries no modifier, and the drag must
    // still be copying.
    moveTo(from + QPointF(60, 0), Qt::AltModifier);
    moveTo(from + QPointF(126, 0));
    EXPECT_TRUE(view->state().dragPreview().copying());
    saveScreen(*view, QStringLiteral("copying"));
    release(from + QPointF(126, 0));

    ASSERT_EQ(design.value().clips.size(), 4);
    // The 126 points are 3 s: the original stays at 10 and the copy starts at 13, just where the
    // original ends. The copy is appended to the clips, hence index 3 below.
    EXPECT_EQ(start(c3), 10);
    const Selection copy = Selection::video(design.value().clips.at(3).id);
    EXPECT_EQ(start(copy), 13);
    EXPECT_EQ(selection, copy);
    EXPECT_EQ(items, QSet<Selection>{copy});

    // Alt pressed once the drag is under way moves instead.
    press(bodyOf(c1));
    // Four points without Alt already start the drag, so Alt in the next move comes too late. The
    // count must stay at the 4 clips left by the copy above.
    moveTo(bodyOf(c1) + QPointF(0, 4));
    moveTo(bodyOf(c1) + QPointF(0, 8), Qt::AltModifier);
    release(bodyOf(c1) + QPointF(0, 8));
    EXPECT_EQ(design.value().clips.size(), 4);
}

// One trim of clip 2, which covers 5 to 9 s. Trimming the start changes both start and length, so
// 42 points give 6 and 3; trimming the end changes the length alone, so -42 points give 5 and 3.
struct TrimCase {
    const char* name;
    bool startEdge;
    double by; // points
    double start;
    double length;
};

class VideoTimelineTrimTest : public VideoTimelineBlockDragTest, public ::testing::WithParamInterface<TrimCase> {};

TEST_P(VideoTimelineTrimTest, EitherEdgeTrims)
{
    const QRectF frame = frameOf(c2);
    // Two points inside the edge lies on the trim handle; a press further in would grab the body
    // and move the clip.
    const QPointF handle(GetParam().startEdge ? frame.left() + 2 : frame.right() - 2, frame.center().y());
    drag(handle, {GetParam().by, 0});
    EXPECT_EQ(start(c2), GetParam().start);
    EXPECT_EQ(length(c2), GetParam().length);
    EXPECT_EQ(std::pair(editingStarts, editingEnds), std::pair(1, 1));
}

// In EndSnaps, 38 points are about 0.905 s and put the end at 9.905 s, 4 points short of clip 3 at
// 10 s. The snap closes that gap, which makes the length 5.
INSTANTIATE_TEST_SUITE_P(Cases, VideoTimelineTrimTest,
                         ::testing::Values(TrimCase{"Start", true, 42, 6, 3}, TrimCase{"End", false, -42, 5, 3},
                                           // Within 8 points of clip 3's start the end snaps onto it.
                                           TrimCase{"EndSnaps", false, 38, 5, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoTimelineBlockDragTest, TheSpeedToolStretches)
{
    tool = EditorTool::speed;
    // Assigning the member bypasses the tool binding's setter, so the view is told of the change
    // here.
    view->syncToolbar();
    // The 168 points add 4 s at the end. The same material spread over 8 s instead of 4 plays at
    // half speed, and the start stays put.
    drag(bodyOf(c2), {168, 0});
    EXPECT_EQ(start(c2), 5);
    EXPECT_DOUBLE_EQ(length(c2), 8);
    EXPECT_DOUBLE_EQ(design.value().clips.at(1).speed, 0.5);
}

TEST_F(VideoTimelineBlockDragTest, TheBladeCutsOnAFrameAndSelectsTheRightPiece)
{
    tool = EditorTool::blade;
    view->syncToolbar();
    const QRectF frame = frameOf(c2);
    // A point 63.3 points in is about 1.507 s after the clip's start, and the cut lands at 1.5 s.
    // The left piece keeps clip 2's id; the right one has a new id, starts at 6.5 s, becomes the
    // selection and is sought to.
    QTest::mouseClick(lanes(), Qt::LeftButton, {}, QPointF(frame.left() + 63.3, frame.center().y()).toPoint());
    ASSERT_EQ(design.value().clips.size(), 4);
    EXPECT_DOUBLE_EQ(length(c2), 1.5);
    ASSERT_TRUE(selection);
    EXPECT_NE(selection, c2);
    EXPECT_DOUBLE_EQ(start(*selection), 6.5);
    EXPECT_EQ(seeks, QList<double>{6.5});
}

// The function takes the base fixture because VideoTimelineCancelTest is declared later and needs
// this struct as its parameter type. The lambdas cast back down, which is valid since the test
// passes itself, an object of that derived class.
struct CancelCase {
    const char* name;
    std::function<void(VideoTimelineBlockDragTest&)> cancel;
    qsizetype clipsAfter;
};

// The ways to break off a drag are public because the case lambdas call them from outside the
// class, where the protected members of the base are out of reach.
class VideoTimelineCancelTest : public VideoTimelineBlockDragTest, public ::testing::WithParamInterface<CancelCase> {
public:
    void hide() { view->hide(); }
    // A move in mid-drag that reports no button held tells the lanes that the release never
    // reached them.
    void loseGrab()
    {
        const QPointF at = bodyOf(c3) + QPointF(50, 0);
        QMouseEvent move(QEvent::MouseMove, at, lanes()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(lanes(), &move);
    }
    // Clip 3 is last in the list, so removeLast takes the very clip that is being dragged.
    void removeTheItem()
    {
        VideoDesign next = design.value();
        next.clips.removeLast();
        design.write(next);
    }
};

TEST_P(VideoTimelineCancelTest, ACancelledDragChangesNothingAndEndsOnce)
{
    const QPointF from = bodyOf(c3);
    press(from);
    moveTo(from + QPointF(40, 0));
    ASSERT_EQ(editingStarts, 1);
    GetParam().cancel(*this);
    // Arrives after the cancel, so it must neither move the clip nor report a second end of
    // editing.
    release(from + QPointF(80, 0));
    EXPECT_EQ(design.value().clips.size(), GetParam().clipsAfter);
    // With clip 3 gone its range would be empty, and start would dereference it.
    if (GetParam().clipsAfter == 3) {
        EXPECT_EQ(start(c3), 10);
    }
    EXPECT_FALSE(view->state().dragPreview().owner());
    EXPECT_EQ(std::pair(editingStarts, editingEnds), std::pair(1, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoTimelineCancelTest,
    ::testing::Values(CancelCase{"ViewHides", [](auto& test) { static_cast<VideoTimelineCancelTest&>(test).hide(); }, 3},
                      CancelCase{"GrabLost", [](auto& test) { static_cast<VideoTimelineCancelTest&>(test).loseGrab(); }, 3},
                      CancelCase{"ItemVanishes",
                                 [](auto& test) { static_cast<VideoTimelineCancelTest&>(test).removeTheItem(); }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// The host may be half gone while its panel is destroyed, so nothing is reported then.
TEST_F(VideoTimelineBlockDragTest, DestroyingThePanelMidDragWritesNothing)
{
    const QPointF from = bodyOf(c3);
    press(from);
    moveTo(from + QPointF(40, 0));
    view.reset();
    // The start was reported while the panel lived, and no end follows. The design belongs to the
    // fixture, so it can still be read with the view gone.
    EXPECT_EQ(std::pair(editingStarts, editingEnds), std::pair(1, 0));
    EXPECT_EQ(start(c3), 10);
}

TEST_F(VideoTimelineBlockDragTest, TheContextMenuActsOnTheBlockUnderThePointer)
{
    // The pointer will be on clip 1, outside this selection, so the result shows which of the two
    // the menu acts on.
    select({c2, c3}, c2);
    const QPointF at = bodyOf(c1);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at.toPoint(), lanes()->mapToGlobal(at.toPoint()));
    QApplication::sendEvent(lanes(), &event);
    QMenu* menu = nullptr;
    // The event hands back no menu, so the test polls for the active popup and keeps the pointer
    // it finds.
    ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    QStringList labels;
    for (const QAction* action : menu->actions())
        labels.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    EXPECT_EQ(labels, (QStringList{"Select", "Copy · Ctrl+C", "Paste at playhead · Ctrl+V", "Duplicate · Ctrl+D", "—",
                                   "Hooks", "Speed · ripple following clips", "Copy Attributes",
                                   "Paste Attributes… · Ctrl+Shift+V", "Link settings to clips from this source",
                                   "Move playhead to start", "Heal cut", "Split at playhead", "—",
                                   "Delete from timeline"}));
    // Index 2 is the paste entry, disabled here because nothing has been copied to the fixture's
    // pasteboard.
    EXPECT_FALSE(menu->actions().at(2)->isEnabled());
    saveScreen(*menu, QStringLiteral("menu"));

    const auto remove = std::find_if(menu->actions().cbegin(), menu->actions().cend(),
                                     [](const QAction* action) { return action->text() == "Delete from timeline"; });
    (*remove)->trigger();
    // Triggering an action from code does not close the popup as a click on it would.
    menu->close();
    EXPECT_EQ(design.value().clips.size(), 2);
    EXPECT_EQ(start(c2), 5) << "only the block under the pointer goes";
    EXPECT_TRUE(items.isEmpty());
}

TEST_F(VideoTimelineBlockDragTest, AHookDroppedOnAVideoBlockReachesTheEditor)
{
    // Sends an enter and then a drop straight to the lanes and returns whether the drop was
    // accepted. The mime data can live on the stack because sendEvent delivers each event before
    // it returns.
    const auto dropText = [&](const QPointF& at, const QString& text) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::NoButton, {});
        QApplication::sendEvent(lanes(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, {});
        QApplication::sendEvent(lanes(), &drop);
        return drop.isAccepted();
    };
    const QString freeze = QStringLiteral("vellumtide-hook:Freeze-frame Hook");
    // A drop needs both a video block under it and the prefix in its text: the title refuses the
    // full text, and clip 1 refuses the bare name. The single entry in hooks shows that the
    // refused drops reported nothing.
    EXPECT_FALSE(dropText(bodyOf(t6), freeze));
    EXPECT_FALSE(dropText(bodyOf(c1), QStringLiteral("Freeze-frame Hook")));
    EXPECT_TRUE(dropText(bodyOf(c1), freeze));
    EXPECT_EQ(hooks, (QList<std::pair<CreatorHook, Selection>>{{CreatorHook::freeze, c1}}));
}

} // namespace
