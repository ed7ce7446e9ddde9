/*
 * Drives the timeline's lanes with synthetic pointer input and checks how ruler and playhead
 * presses become times. The fixture plays the host: it supplies the design, tool and position, and
 * records what comes back through the scrub and seek callbacks. Pixel positions become seconds at
 * the opening zoom of 42 pixels per second, so x = 105 stands for 2.5 s. Moves report whole frames
 * at 30 per second, and the release reports a time snapped to the half-second beat grid.
 */
#include "timeline/ui/VideoTimelineView.h"

#include "../TimelineTestProject.h"

#include "timeline/ui/TimelineLanes.h"
#include "timeline/ui/TimelinePlayheadView.h"
#include "timeline/ui/TimelineToolbar.h"

#include "editor/VideoDesignBinding.h"

#include "ui/AppStyle.h"

#include "base/UserDefaults.h"
#include "base/UserDefaultsNotifier.h"

#include "support/EventLoopWait.h"
#include "support/ScreenGrab.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace TimelineTestProject;

namespace {

// The defaulted comparison is exact on the double, so an expected time has to be written as the
// same division the timeline does, such as 71.0 / 30.
struct Call {
    double time;
    bool finished;
    bool operator==(const Call&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the same namespace as Call.
void PrintTo(const Call& call, std::ostream* out)
{
    *out << "(" << call.time << ", " << (call.finished ? "finished" : "moving") << ")";
}

// Clips to 9 s on a beat grid of 120 BPM; the host records every scrub and seek.
VideoDesign project()
{
    VideoDesign design;
    design.clips = {clip(1, 0, 4), clip(2, 4, 5)};
    design.snap = {TimelineSnapMode::beat, 120, 1, 0};
    return design;
}

class TimelineRulerPlayheadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The in-memory defaults go in before any view exists, and the announcement lets listeners
        // drop values read from the previous store.
        UserDefaults::setStandard(defaults);
        UserDefaultsNotifier::shared().announce({});
    }
    void TearDown() override
    {
        // The view goes first, because its inputs point at the fixture's design and their
        // callbacks capture the fixture.
        view.reset();
        UserDefaults::setStandard(nullptr);
        UserDefaultsNotifier::shared().announce({});
    }

    // Neither recording callback feeds the time back, so the playhead stays at `position` until a
    // test calls setPosition().
    void open(bool withScrub = true, double position = 0)
    {
        VideoTimelineView::Inputs inputs;
        inputs.tool = {[this] { return tool; }, [this](const EditorTool& value) { tool = value; }};
        inputs.design = &design;
        inputs.selection = {[] { return std::optional<VideoTimelineSelection>(); }, [](const auto&) {}};
        inputs.selectedTitleTrackID = {[] { return std::optional<QString>(); }, [](const auto&) {}};
        inputs.selectedItems = {[] { return QSet<VideoTimelineSelection>(); }, [](const auto&) {}};
        inputs.position = position;
        inputs.onSeek = [this](double time) { seeks.append(time); };
        // Left unset, onScrub is empty, which is the case where the timeline has to report through
        // onSeek instead.
        if (withScrub)
            inputs.onScrub = [this](double time, bool finished) { scrubs.append({time, finished}); };
        view = std::make_unique<VideoTimelineView>(std::move(inputs), pasteboard);
        view->resize(900, 420);
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }

    TimelineLanes* lanes() const { return view->lanes(); }

    // A pointer move without a button, as the window system sends it while hovering.
    void hover(const QPoint& at) const
    {
        QMouseEvent move(QEvent::MouseMove, at, lanes()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(lanes(), &move);
    }

    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    VideoDesignBinding design{project()};
    MemoryPasteboard pasteboard;
    EditorTool tool = EditorTool::select;
    QList<Call> scrubs;
    QList<double> seeks;
    std::unique_ptr<VideoTimelineView> view;
};

TEST_F(TimelineRulerPlayheadTest, RulerScrubsFrameTimesThenSnapsOnRelease)
{
    open();
    QTest::mousePress(lanes(), Qt::LeftButton, {}, QPoint(105, 10));
    QTest::mouseMove(lanes(), QPoint(100, 12));
    QTest::mouseMove(lanes(), QPoint(-30, 12));
    QTest::mouseRelease(lanes(), Qt::LeftButton, {}, QPoint(110, 40));
    // At 42 pixels per second x = 100 is 2.381 s, or frame 71.4, reported as 71 / 30. x = -30 is
    // held at 0. The release at x = 110 is 2.619 s, and the nearest beat is 2.5 s.
    EXPECT_EQ(scrubs, (QList<Call>{{2.5, false}, {71.0 / 30, false}, {0, false}, {2.5, true}}));
    EXPECT_TRUE(seeks.isEmpty());
    EXPECT_TRUE(view->state().focused());
    // The timeline takes keyboard focus: the lanes the press went to keep it.
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == lanes(); }));

    scrubs.clear();
    QTest::mouseClick(lanes(), Qt::LeftButton, {}, QPoint(105, 60));
    EXPECT_TRUE(scrubs.isEmpty()) << "below the ruler a press does not scrub";
}

TEST_F(TimelineRulerPlayheadTest, WithoutOnScrubEveryChangeSeeks)
{
    open(false);
    QTest::mousePress(lanes(), Qt::LeftButton, {}, QPoint(105, 10));
    QTest::mouseMove(lanes(), QPoint(100, 10));
    QTest::mouseRelease(lanes(), Qt::LeftButton, {}, QPoint(100, 10));
    // The last two entries come from the same x = 100: the move gives the frame time, the release
    // snaps to the beat.
    EXPECT_EQ(seeks, (QList<double>{2.5, 71.0 / 30, 2.5}));
    EXPECT_TRUE(view->state().focused());
}

TEST_F(TimelineRulerPlayheadTest, PlayheadHoverGripAndDrag)
{
    open(true, 2.5);
    VideoTimelineViewState& state = view->state();
    QWidget* element = lanes()->playhead();
    EXPECT_EQ(element->accessibleName(), QStringLiteral("Playhead; drag the line to scrub"));
    // The line stands at 2.5 * 42 = 105, and the 12-pixel column is centred on it, so it starts at
    // 99.
    EXPECT_EQ(element->geometry(), QRect(99, 0, 12, lanes()->height()));
    EXPECT_EQ(state.playheadGripY, 24);

    hover(QPoint(60, 120));
    EXPECT_FALSE(state.playheadHovered);
    EXPECT_EQ(state.playheadGripY, 24) << "the grip stays until the first hover";
    hover(QPoint(103, 120));
    EXPECT_TRUE(state.playheadHovered);
    EXPECT_EQ(state.playheadGripY, 120);
    EXPECT_EQ(lanes()->cursor().shape(), Qt::OpenHandCursor);
    saveScreen(*view, QStringLiteral("hovered"));

    QTest::mousePress(lanes(), Qt::LeftButton, {}, QPoint(105, 120));
    EXPECT_TRUE(state.playheadDragging);
    EXPECT_EQ(lanes()->cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseMove(lanes(), QPoint(210, 150));
    EXPECT_EQ(state.playheadGripY, 150);
    // The host's part of a scrub: the column moves once the new position is handed in, to 5 * 42 -
    // 6 = 204.
    view->setPosition(5);
    EXPECT_EQ(element->geometry().x(), 204);
    saveScreen(*view, QStringLiteral("dragging"));
    // This release is left of the lanes, so the time is held at 0 and the hover ends together with
    // the drag.
    QTest::mouseRelease(lanes(), Qt::LeftButton, {}, QPoint(-20, 160));
    EXPECT_FALSE(state.playheadDragging);
    EXPECT_FALSE(state.playheadHovered);
    EXPECT_EQ(lanes()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(scrubs, (QList<Call>{{2.5, false}, {5, false}, {0, true}}));
    EXPECT_TRUE(state.focused());
}

TEST_F(TimelineRulerPlayheadTest, BladeClicksPassThroughThePlayhead)
{
    // The tool is set before the view opens, so no toolbar sync is needed.
    tool = EditorTool::blade;
    open(true, 2.5);
    hover(QPoint(105, 120));
    EXPECT_FALSE(view->state().playheadHovered);
    QTest::mouseClick(lanes(), Qt::LeftButton, {}, QPoint(105, 120));
    EXPECT_TRUE(scrubs.isEmpty());
    EXPECT_FALSE(view->state().playheadDragging);
}

TEST_F(TimelineRulerPlayheadTest, SnapRulesReadTheProjectZoomAndPlayhead)
{
    open(true, 6.5);
    VideoTimelineViewState& state = view->state();
    const VideoTimelineSelection first = VideoTimelineSelection::video(uid(1));
    // Half of the 0.5 s beat spacing plus one frame, so every time is within reach of some beat.
    EXPECT_DOUBLE_EQ(state.snapTolerance(), 0.25 + 1.0 / 30);
    const QList<double> beats = state.snapTargets(first);
    // Half-second beats from 0 through 20 are 41 values, and the separate leading 0 makes 42.
    ASSERT_EQ(beats.size(), 42) << "0, then the beats through the 20-second end";
    EXPECT_EQ(beats.last(), 20);

    VideoDesign edges = design.value();
    edges.snap.mode = TimelineSnapMode::edges;
    design.write(edges);
    state.zoom(1);
    // In edges mode the reach is 8 pixels turned into seconds, so it shrinks as the zoom grows: 8
    // / 58.8 is about 0.136 s.
    EXPECT_DOUBLE_EQ(state.snapTolerance(), 8 / (42 * 1.4));
    // The list comparison depends on order: 0, the playhead, then the second clip's start and end.
    // The first clip, being the one asked about, adds no edges of its own.
    EXPECT_EQ(state.snapTargets(first), (QList<double>{0, 6.5, 4, 9}));
}

TEST_F(TimelineRulerPlayheadTest, GrabShowsTheRulerBeatGridAndPlayhead)
{
    open(true, 0);
    const QRect column = lanes()->playhead()->geometry();
    EXPECT_EQ(column, QRect(-6, 0, 12, lanes()->height())) << "at time 0 the line is on the edge";

    view->setPosition(3);
    // 3 s is x = 126, so this hover lands on the line and gives it the colour checked below.
    hover(QPoint(126, 40));
    const QImage image = lanes()->grab().toImage();
    EXPECT_EQ(image.pixelColor(126, lanes()->height() - 2), AppStyle::colors().orange)
        << "the hovered playhead line at 3 s";
    EXPECT_EQ(image.pixelColor(300, 3), AppStyle::colors().controlBackground) << "the ruler strip";
    saveScreen(*view);
}

} // namespace
