#include "TimelineViewWindow.h"

#include "../TimelineTestProject.h"

#include "timeline/TimelineBlockPlacement.h"
#include "timeline/ui/TimelineBladeGuideView.h"
#include "timeline/ui/TimelineHandView.h"
#include "timeline/ui/TimelineLanes.h"

#include "support/ScreenGrab.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;

namespace {

// A 60 s project: at 42 points per second its lanes are far wider than the 900-point window.
VideoDesign longProject()
{
    VideoDesign design;
    design.clips = {clip(1, 0, 0, 20), clip(2, 20, 0, 40)};
    return design;
}

class TimelineToolSurfacesTest : public TimelineViewWindow {
protected:
    void SetUp() override
    {
        TimelineViewWindow::SetUp();
        open(longProject(), {900, 420});
    }

    // The host switching the tool, as the editor session does.
    void choose(EditorTool value)
    {
        tool = value;
        view->syncToolbar();
    }

    // Pointer input where a user's would land: on the widget under the point, the press's widget
    // keeping the pointer until the release.
    QWidget* under(const QPoint& at) const
    {
        QWidget* widget = view->childAt(at);
        return widget ? widget : view.get();
    }
    void press(const QPoint& at)
    {
        grabber = under(at);
        QTest::mousePress(grabber, Qt::LeftButton, {}, grabber->mapFrom(view.get(), at));
    }
    void drag(const QPoint& at) { QTest::mouseMove(grabber, grabber->mapFrom(view.get(), at)); }
    void release(const QPoint& at)
    {
        QTest::mouseRelease(grabber, Qt::LeftButton, {}, grabber->mapFrom(view.get(), at));
        grabber = nullptr;
    }
    void click(const QPoint& at)
    {
        press(at);
        release(at);
    }

    QWidget* grabber = nullptr;

    QScrollBar* sideways() const { return view->lanesScroll()->horizontalScrollBar(); }

    // A point of the lanes, in the window, on the first clip's lane.
    QPoint inWindow(int lanesX) const
    {
        const QRectF clip = *TimelineBlockPlacement::rect(Selection::video(uid(1)), design.value(),
                                                          view->state().layout(), view->state().pixelsPerSecond());
        return lanes()->mapTo(view.get(), QPoint(lanesX, int(clip.center().y())));
    }
};

TEST_F(TimelineToolSurfacesTest, SurfacesFollowTheTool)
{
    EXPECT_EQ(lanes()->handSurface(), nullptr);
    EXPECT_EQ(lanes()->bladeGuide(), nullptr);

    choose(EditorTool::hand);
    ASSERT_NE(lanes()->handSurface(), nullptr);
    EXPECT_EQ(lanes()->handSurface()->geometry(), lanes()->rect()) << "the surface covers the whole lanes column";
    EXPECT_EQ(lanes()->bladeGuide(), nullptr);

    choose(EditorTool::blade);
    EXPECT_EQ(lanes()->handSurface(), nullptr);
    ASSERT_NE(lanes()->bladeGuide(), nullptr);
    EXPECT_EQ(lanes()->bladeGuide()->geometry(), lanes()->rect());

    for (EditorTool other : {EditorTool::select, EditorTool::speed, EditorTool::transform}) {
        choose(EditorTool::blade);
        choose(other);
        EXPECT_EQ(lanes()->handSurface(), nullptr) << rawValue(other).toStdString();
        EXPECT_EQ(lanes()->bladeGuide(), nullptr) << rawValue(other).toStdString();
    }
}

TEST_F(TimelineToolSurfacesTest, HandDragMovesTheVisibleRangeByTheDragDistance)
{
    choose(EditorTool::hand);
    sideways()->setValue(400);
    const double ppsBefore = view->state().pixelsPerSecond();
    const VideoDesign before = design.value();

    const QPoint from = inWindow(700);
    press(from);
    EXPECT_TRUE(lanes()->handSurface()->dragging());
    // The pointer goes 150 points left and 40 down: the content follows it sideways only.
    drag(from + QPoint(-150, 40));
    EXPECT_EQ(sideways()->value(), 550);
    saveScreen(*view, QStringLiteral("dragging"));
    drag(from + QPoint(60, 0));
    EXPECT_EQ(sideways()->value(), 340);
    release(from + QPoint(60, 0));

    EXPECT_EQ(tool, EditorTool::hand) << "releasing keeps the Hand tool";
    ASSERT_NE(lanes()->handSurface(), nullptr);
    EXPECT_FALSE(lanes()->handSurface()->dragging());
    EXPECT_EQ(design.value(), before) << "the Hand edits nothing";
    EXPECT_TRUE(seeks.isEmpty()) << "the Hand does not scrub";
    EXPECT_TRUE(items.isEmpty());
    EXPECT_DOUBLE_EQ(view->state().pixelsPerSecond(), ppsBefore);

    // Dragging far to the right stops at the start of the timeline.
    const QPoint again = inWindow(sideways()->value() + 100);
    press(again);
    drag(again + QPoint(700, 0));
    EXPECT_EQ(sideways()->value(), 0);
    release(again + QPoint(700, 0));
}

TEST_F(TimelineToolSurfacesTest, EscapeLeavesTheHandTool)
{
    choose(EditorTool::hand);
    const QPoint at = inWindow(300);
    click(at);
    ASSERT_NE(lanes()->handSurface(), nullptr);
    ASSERT_EQ(QApplication::focusWidget(), lanes()->handSurface()) << "a click on the surface focuses the timeline";
    EXPECT_TRUE(view->state().focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(tool, EditorTool::select);
    EXPECT_EQ(lanes()->handSurface(), nullptr);

    // With the Select tool a press on the lanes reaches them again.
    click(inWindow(int(10 * view->state().pixelsPerSecond())));
    EXPECT_EQ(selection, Selection::video(uid(1)));
}

TEST_F(TimelineToolSurfacesTest, BladeGuideFollowsThePointerAndClicksStillCut)
{
    VideoDesign project = design.value();
    project.snap.mode = TimelineSnapMode::beat;
    project.snap.bpm = 120;
    project.snap.subdivision = 1;
    design.write(project);
    choose(EditorTool::blade);
    TimelineBladeGuideView* guide = lanes()->bladeGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_FALSE(guide->guideShown());

    const double pps = view->state().pixelsPerSecond();
    // 5.2 s is off the half-second beat grid: the guide stands at 5.0 s.
    QTest::mouseMove(view.get(), inWindow(int(5.2 * pps)));
    ASSERT_TRUE(guide->guideShown());
    EXPECT_DOUBLE_EQ(guide->lineRect().x(), 5.0 * pps);
    EXPECT_EQ(guide->labelText(), QStringLiteral("00:05:00"));
    QTest::mouseMove(view.get(), inWindow(int(12.6 * pps)));
    EXPECT_DOUBLE_EQ(guide->lineRect().x(), 12.5 * pps);
    EXPECT_EQ(guide->labelText(), QStringLiteral("00:12:15"));
    saveScreen(*view, QStringLiteral("blade"));

    // The guide takes no clicks: the blade still cuts the clip under it.
    click(inWindow(int(12.6 * pps)));
    EXPECT_EQ(design.value().clips.size(), 3);

    // Leaving the lanes hides the guide.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(lanes(), &leave);
    EXPECT_FALSE(guide->guideShown());
}

} // namespace
