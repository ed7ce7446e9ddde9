/*
 * Plays mouse, drop and menu input into the lanes of an open timeline window and checks what comes
 * back: the selection, the seeks, the edited design and the painted region. The fixture opens the
 * same seven-lane project for each test, and rectOf() finds a block from the present design,
 * layout and scale, so expected places follow the view. Input arrives through QTest, or through
 * send(), which builds the events of a drag one by one. Tests that change the design or the zoom
 * ask for the rectangles again afterwards, since earlier ones describe the old layout.
 */
#include "TimelineViewWindow.h"

#include "../TimelineTestProject.h"

#include "timeline/TimelineBlockPlacement.h"
#include "timeline/VideoTimelineEditing.h"
#include "timeline/ui/TimelineLanes.h"
#include "timeline/ui/TimelineResizeGrip.h"

#include "support/ScreenGrab.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;

namespace {

VideoTitle onTrack(VideoTitle title, const QString& track)
{
    title.titleTrackID = track;
    // The caption carries the first field of the id, so the title made with 3 reads “Caption 3”;
    // the drop test knows an untouched title by that text.
    title.text = QStringLiteral("Caption %1").arg(title.id.data1);
    return title;
}

const VideoTimelineTrack secondVideo(uid(40), QStringLiteral("Video 2"), VideoTrackKind::video);
const VideoTimelineTrack secondAudio(uid(41), QStringLiteral("Music"), VideoTrackKind::audio);

// Two title lanes, graphics, two video tracks and two audio tracks.
VideoDesign project()
{
    VideoDesign design;
    design.tracks = {VideoTimelineTrack::primaryVideo(), VideoTimelineTrack::primaryAudio(), secondVideo, secondAudio};
    design.titleTracks = {VideoTitleTrack(std::nullopt, QStringLiteral("A"), QStringLiteral("Captions")),
                          VideoTitleTrack(std::nullopt, QStringLiteral("B"), QStringLiteral("Lower thirds"))};
    // Titles 1 and 2 share lane A and title 3 is alone on B, which lets the drop test tell a whole
    // lane from a single title and from all titles.
    design.titles = {onTrack(title(1, 0.5, 3), "A"), onTrack(title(2, 4, 6), "A"), onTrack(title(3, 1, 5), "B")};
    design.graphics = {graphic(11, 2, 6)};
    design.graphics[0].kind = VideoGraphicKind::ellipse;
    design.clips = {clip(1, 0, 0, 4), clip(2, 4, 0, 4), clip(3, 1, 0, 6)};
    // Half speed at the start, so choosing the 200% preset later shows as a change from 0.5 to 2.
    design.clips[1].speed = 0.5;
    design.clips[2].trackID = secondVideo.id;
    design.audio = {sound(4, 0, 0, 9), sound(5, 2, 0, 6)};
    design.audio[0].role = VideoAudioRole::voiceover;
    design.audio[1].trackID = secondAudio.id;
    return design;
}

class TimelineLanesTest : public TimelineViewWindow {
protected:
    void SetUp() override
    {
        TimelineViewWindow::SetUp();
        open(project(), {1000, 660});
    }

    // Reads the layout at each call, so the result follows a write or a zoom. The optional is
    // dereferenced, so the item must be in the design.
    QRectF rectOf(const Selection& item) const
    {
        const VideoTimelineViewState& state = view->state();
        return *TimelineBlockPlacement::rect(item, design.value(), state.layout(), state.pixelsPerSecond());
    }

    void send(QEvent::Type type, const QPoint& at, Qt::KeyboardModifiers modifiers) const
    {
        // A move is caused by no button but still reports the left one as held, which makes it a
        // drag; a release names the left button and reports none held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, lanes()->mapToGlobal(at), button, buttons, modifiers);
        QApplication::sendEvent(lanes(), &event);
    }
};

TEST_F(TimelineLanesTest, EveryItemHasABlockOnItsLane)
{
    QSet<Selection> drawn;
    for (const TimelineLanes::Placed& placed : lanes()->blocks()) {
        drawn.insert(placed.block.item);
        EXPECT_EQ(placed.block.frame(placed.origin), rectOf(placed.block.item));
    }
    const QList<Selection> all = VideoTimelineViewLayout::orderedItems(design.value());
    EXPECT_EQ(drawn, QSet<Selection>(all.cbegin(), all.cend()));
    EXPECT_EQ(lanes()->accessibleBlocks().size(), all.size());

    selection = Selection::video(uid(3));
    view->selectionChanged();
    // The selected clip's lane and the selected block draw last.
    EXPECT_EQ(lanes()->blocks().last().block.item, Selection::video(uid(3)));
    EXPECT_TRUE(lanes()->blocks().last().block.selected);
    saveScreen(*view);
}

TEST_F(TimelineLanesTest, ClicksSelectToggleAndSeek)
{
    const QPoint onClip1 = rectOf(Selection::video(uid(1))).center().toPoint();
    QTest::mouseClick(lanes(), Qt::LeftButton, {}, onClip1);
    EXPECT_EQ(selection, Selection::video(uid(1)));
    EXPECT_EQ(items, QSet<Selection>{Selection::video(uid(1))});
    ASSERT_EQ(seeks.size(), 1);
    // The x position over the scale is the time: at 100 pixels per second a click at x = 200 seeks
    // to 2 s. The tolerance is a thirtieth of a second.
    EXPECT_NEAR(seeks.last(), onClip1.x() / view->state().pixelsPerSecond(), 1.0 / 30);

    const QPoint onTitle = rectOf(Selection::title(uid(3))).center().toPoint();
    QTest::mouseClick(lanes(), Qt::LeftButton, Qt::ShiftModifier, onTitle);
    // The extra parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(items, (QSet<Selection>{Selection::video(uid(1)), Selection::title(uid(3))}));
    EXPECT_EQ(selection, Selection::title(uid(3)));
    EXPECT_EQ(seeks.size(), 1) << "a Shift click does not seek";
    // The second Shift click takes the title out again, and the primary selection falls back to
    // the clip that is left.
    QTest::mouseClick(lanes(), Qt::LeftButton, Qt::ShiftModifier, onTitle);
    EXPECT_EQ(items, QSet<Selection>{Selection::video(uid(1))});
    EXPECT_EQ(selection, Selection::video(uid(1)));

    // An empty spot of a lane deselects and seeks.
    const QRectF lastAudio = rectOf(Selection::audio(uid(5)));
    const QPoint empty(int(lastAudio.right()) + 60, int(lastAudio.center().y()));
    QTest::mouseClick(lanes(), Qt::LeftButton, {}, empty);
    EXPECT_TRUE(items.isEmpty());
    EXPECT_EQ(selection, std::nullopt);
    // One seek from the first click and one from this; the two Shift clicks added none.
    ASSERT_EQ(seeks.size(), 2);
    EXPECT_NEAR(seeks.last(), empty.x() / view->state().pixelsPerSecond(), 1.0 / 30);
    EXPECT_TRUE(view->state().focused());
}

TEST_F(TimelineLanesTest, BackgroundDragDrawsTheMarquee)
{
    const QRectF clip3 = rectOf(Selection::video(uid(3)));
    // Starts just outside the upper left corner of clip 3 and ends in the middle of clip 1, so the
    // band touches both.
    const QPoint start(int(clip3.left()) - 4, int(clip3.top()) - 2);
    const QPoint end = rectOf(Selection::video(uid(1))).center().toPoint();
    send(QEvent::MouseButtonPress, start, {});
    // One point each way is about 1.4 points from the press, short of the 3 that start a marquee.
    send(QEvent::MouseMove, start + QPoint(1, 1), {});
    EXPECT_FALSE(view->state().marquee()) << "a marquee starts 3 points away";
    send(QEvent::MouseMove, end, {});
    ASSERT_TRUE(view->state().marquee());
    EXPECT_EQ(items, (QSet<Selection>{Selection::video(uid(3)), Selection::video(uid(1))}));
    saveScreen(*view, QStringLiteral("marquee"));
    send(QEvent::MouseButtonRelease, end, {});
    EXPECT_FALSE(view->state().marquee());
    EXPECT_EQ(selection, Selection::video(uid(1)));
    // The whole drag is a single editing session, however many moves it has.
    EXPECT_EQ(std::pair(editingStarts, editingEnds), std::pair(1, 1));
    EXPECT_TRUE(seeks.isEmpty());
}

TEST_F(TimelineLanesTest, CaptionStyleDropRestylesTheTitleLane)
{
    view->state().captionStyleDrop.parse = [](const QString& text) -> std::optional<CaptionStyle> {
        return text == QStringLiteral("style:Word Rise") ? std::optional(CaptionStyle::wordRise) : std::nullopt;
    };
    // Marks the titles whose ids the lanes pass in, so the texts show afterwards which ones the
    // drop reached.
    view->state().captionStyleDrop.apply = [](VideoDesign& changed, CaptionStyle, const QSet<QUuid>& ids,
                                              const std::optional<QString>&) {
        for (VideoTitle& title : changed.titles)
            if (ids.contains(title.id))
                title.text = QStringLiteral("risen");
    };
    const auto drop = [&](const Selection& on, const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPointF at = rectOf(on).center();
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // The enter event has to come first: QApplication delivers a drop to the widget that
        // accepted the drag before it. Both events keep a pointer to `data`, which lives until the
        // lambda returns.
        QApplication::sendEvent(lanes(), &enter);
        QDropEvent event(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lanes(), &event);
        return event.isAccepted();
    };
    EXPECT_FALSE(drop(Selection::graphic(uid(11)), QStringLiteral("style:Word Rise")));
    EXPECT_FALSE(drop(Selection::title(uid(1)), QStringLiteral("hello")));
    EXPECT_TRUE(drop(Selection::title(uid(1)), QStringLiteral("style:Word Rise")));
    const QList<VideoTitle> titles = design.value().titles;
    // The drop was on title 1 alone, yet title 2 on the same lane changes too; title 3 on lane B
    // keeps its text.
    EXPECT_EQ(titles[0].text, QStringLiteral("risen"));
    EXPECT_EQ(titles[1].text, QStringLiteral("risen"));
    EXPECT_EQ(titles[2].text, QStringLiteral("Caption 3"));
}

TEST_F(TimelineLanesTest, SpeedPresetRetimesWithRipple)
{
    std::unique_ptr<QMenu> menu(lanes()->blockMenu(Selection::video(uid(2))));
    const QList<QAction*> entries = menu->actions();
    const auto speed = std::find_if(entries.cbegin(), entries.cend(), [](const QAction* action) {
        return action->text() == QStringLiteral("Speed · ripple following clips");
    });
    ASSERT_NE(speed, entries.cend());
    QMenu* speeds = (*speed)->menu();
    ASSERT_TRUE(speeds);
    QStringList texts;
    for (QAction* action : speeds->actions())
        texts.append(action->text());
    EXPECT_EQ(texts, (QStringList{"10%", "25%", "50%", "Normal · 100%", "200%", "400%", "800%"}));
    // Index 4 in the list just checked is “200%”, so the speed becomes 2. Clip 2 was not selected
    // before; the menu action selects it.
    speeds->actions().at(4)->trigger();
    EXPECT_EQ(design.value().clips[1].speed, 2);
    EXPECT_EQ(selection, Selection::video(uid(2)));

    std::unique_ptr<QMenu> background(lanes()->backgroundMenu());
    ASSERT_EQ(background->actions().size(), 1);
    EXPECT_EQ(background->actions().first()->text(), QStringLiteral("Paste at playhead · Ctrl+V"));
    EXPECT_FALSE(background->actions().first()->isEnabled());
}

TEST_F(TimelineLanesTest, TitleRowGripResizesTheRow)
{
    // A copy, not a reference: it keeps the height from before the drag for the comparison at the
    // end.
    const TimelineOverlayLayout::Row row = view->state().layout().overlayLayout.rows.first();
    TimelineResizeGrip* grip = lanes()->rowGrip(row.id);
    ASSERT_TRUE(grip);
    const QPoint at = grip->rect().center();
    QTest::mousePress(grip, Qt::LeftButton, {}, at);
    QTest::mouseMove(grip, at + QPoint(0, 30));
    QTest::mouseRelease(grip, Qt::LeftButton, {}, at + QPoint(0, 30));
    EXPECT_TRUE(view->state().trackHeightRatios().contains(row.id));
    EXPECT_GT(view->state().layout().overlayLayout.rows.first().height, row.height);
}

} // namespace

namespace {

// The area of each paint of a widget.
class PaintRecorder final : public QObject {
public:
    // The filter is installed for the recorder's own lifetime, so the widget must outlive it. A
    // recorder made in an inner block starts empty and stops counting at the closing brace.
    explicit PaintRecorder(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintRecorder() override { m_widget->removeEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }

private:
    QWidget* m_widget;
};

} // namespace

TEST_F(TimelineLanesTest, AWriteRepaintsWhereTheChangedBlockWasAndIs)
{
    // Repaints still pending from opening the window are carried out now, so that they don't count
    // as part of the write.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    const QRect before = rectOf(Selection::video(uid(2))).toAlignedRect();
    const QRect untouched = rectOf(Selection::audio(uid(5))).toAlignedRect();
    {
        PaintRecorder recorder(lanes());
        VideoDesign next = design.value();
        next.clips[1].position = 6;
        design.write(next);
        // Repaints are posted as requests; sending them here makes the paint happen while the
        // recorder is listening.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        const QRect after = rectOf(Selection::video(uid(2))).toAlignedRect();
        EXPECT_TRUE(recorder.painted.contains(before.center()));
        EXPECT_TRUE(recorder.painted.contains(after.center()));
        // Sound 5 lies on another lane and the write leaves it alone. Repainting all of the lanes
        // would cover it and fail here.
        EXPECT_FALSE(recorder.painted.intersects(untouched));
    }
    for (const TimelineLanes::Placed& placed : lanes()->blocks())
        EXPECT_EQ(placed.block.frame(placed.origin), rectOf(placed.block.item));

    // A zoom moves every block and the ruler: all of the lanes repaint.
    {
        PaintRecorder recorder(lanes());
        view->state().zoom(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        EXPECT_TRUE(recorder.painted.contains(untouched.center()));
    }
    // The blocks must have been placed anew, not merely repainted: rectOf() works from the scale
    // after the zoom.
    for (const TimelineLanes::Placed& placed : lanes()->blocks())
        EXPECT_EQ(placed.block.frame(placed.origin), rectOf(placed.block.item));
    saveScreen(*view);
}
