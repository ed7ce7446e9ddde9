/*
 * Exercises the timeline panel as a whole: keyboard commands, the sheet for pasting attributes,
 * the confirmation before a track is deleted, the grips that resize lanes, and the widths. The
 * fixture owns the design, the selection and the pasteboard that the view works on, so a test can
 * change a member directly and read results there. Keys go to the widget that has the focus, which
 * is why open waits for an active window; make builds a view without showing it. Sheets and boxes
 * are polled for until the view no longer returns one.
 */
#include "timeline/ui/VideoTimelineView.h"

#include "../TimelineTestProject.h"

#include "timeline/TimelineClipboard.h"
#include "timeline/TimelineViewSettings.h"
#include "timeline/ui/EditorAttributeKeys.h"
#include "timeline/ui/TimelineLanes.h"
#include "timeline/ui/TimelinePasteAttributesSheet.h"
#include "timeline/ui/TimelineResizeGrip.h"
#include "timeline/ui/TimelineToolbar.h"

#include "editor/VideoDesignBinding.h"

#include "base/UserDefaults.h"
#include "base/UserDefaultsNotifier.h"

#include "support/EventLoopWait.h"
#include "support/ScreenGrab.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;

namespace {

// Clips ending at 4, 9 and 7 s on the primary video track, a second video track and a title.
VideoDesign project()
{
    // A new design already holds two tracks, so the one appended here has index 2. Its name
    // contains an ampersand and tags, which the delete confirmation must show literally. Clip 2
    // ends last, at 9 s, without being last in the list, and clip 1's opacity of 0.5 is the value
    // that pasting attributes carries over.
    VideoDesign design;
    design.tracks.append(VideoTimelineTrack(uid(40), QStringLiteral("B-roll & <b>inserts</b>"), VideoTrackKind::video));
    design.clips = {clip(1, 0, 4), clip(2, 5, 4), clip(3, 4, 3)};
    design.clips[0].opacity = 0.5;
    design.titles = {title(5, 0, 2)};
    return design;
}

class VideoTimelineViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::setStandard(defaults);
        UserDefaultsNotifier::shared().announce({});
    }
    void TearDown() override
    {
        // Destroyed while the fixture's defaults are still the standard ones, and before the
        // members its callbacks refer to.
        view.reset();
        UserDefaults::setStandard(nullptr);
        UserDefaultsNotifier::shared().announce({});
    }

    // Builds a view over the fixture's state and leaves ownership to the caller, so a second one
    // can exist beside the view on screen. The tool stays on select whatever the view writes, and
    // seeks are dropped.
    std::unique_ptr<VideoTimelineView> make()
    {
        VideoTimelineView::Inputs inputs;
        inputs.tool = {[] { return EditorTool::select; }, [](const EditorTool&) {}};
        inputs.design = &design;
        inputs.selection = {[this] { return selection; }, [this](const auto& value) { selection = value; }};
        inputs.selectedTitleTrackID = {[this] { return titleTrack; }, [this](const auto& value) { titleTrack = value; }};
        inputs.selectedItems = {[this] { return items; }, [this](const auto& value) { items = value; }};
        inputs.onSeek = [](double) {};
        return std::make_unique<VideoTimelineView>(std::move(inputs), pasteboard);
    }

    void open()
    {
        view = make();
        view->resize(900, 520);
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }

    // Changes the primary selection alone; items keeps what it held. The member is written
    // directly, so the view has to be notified.
    void select(const Selection& item)
    {
        selection = item;
        view->selectionChanged();
    }

    // A key press as the window system delivers it: to the focus widget, else to the window.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : view.get(), Qt::Key(key), modifiers);
    }

    // Takes the view as a parameter so that a second view, never shown, can be measured as well.
    double laneHeight(const VideoTimelineView& timeline) const
    {
        return timeline.state().layout().mediaHeight(VideoTimelineTrack::primaryVideoID);
    }

    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    VideoDesignBinding design{project()};
    MemoryPasteboard pasteboard;
    std::optional<Selection> selection;
    std::optional<QString> titleTrack;
    QSet<Selection> items;
    std::unique_ptr<VideoTimelineView> view;
};

TEST_F(VideoTimelineViewTest, CopyPasteAndDuplicateKeys)
{
    open();
    // Set in the member without calling selectionChanged; the copy below still has to pick up all
    // three.
    items = {Selection::video(uid(1)), Selection::video(uid(2)), Selection::video(uid(3))};
    press(Qt::Key_C, Qt::ControlModifier);
    const auto copied = TimelineClipboard::read(pasteboard);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->items(), items);

    view->setPosition(20);
    press(Qt::Key_V, Qt::ControlModifier);
    // Pasted clips follow the three originals, so index 3 is the first of them. Clip 1 starts the
    // group at 0 s and its copy lands on the playhead at 20 s.
    ASSERT_EQ(design.value().clips.size(), 6);
    EXPECT_EQ(design.value().clips.at(3).position, 20);
    EXPECT_EQ(items.size(), 3);
    EXPECT_EQ(selection, Selection::video(design.value().clips.at(3).id));

    // Back to the originals, because pasting selected the new clips. The duplicates begin at 9 s,
    // the latest end among the three, and not at the playhead, which is still at 20 s.
    items = {Selection::video(uid(1)), Selection::video(uid(2)), Selection::video(uid(3))};
    const QByteArray held = *pasteboard.data(TimelineClipboard::pasteType());
    press(Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(design.value().clips.size(), 9);
    EXPECT_EQ(design.value().clips.at(6).position, 9);
    EXPECT_EQ(selection, Selection::video(design.value().clips.at(6).id));
    // Duplicating must leave the pasteboard as the copy command filled it, byte for byte.
    EXPECT_EQ(*pasteboard.data(TimelineClipboard::pasteType()), held);
    EXPECT_TRUE(view->keys()->timelineFocused());
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == view->toolbarRow()->focusBadge(); }));
}

TEST_F(VideoTimelineViewTest, PasteAttributesSheetWritesTheTickedGroups)
{
    open();
    press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->pasteAttributesSheet(), nullptr) << "nothing copied yet";

    select(Selection::video(uid(1)));
    // Clip 1 becomes the source here. The title selected next has nothing to receive, so the sheet
    // stays closed until a clip is selected again.
    press(Qt::Key_C, Qt::ControlModifier);
    select(Selection::title(uid(5)));
    press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(view->pasteAttributesSheet(), nullptr) << "titles take no clip attributes";

    select(Selection::video(uid(2)));
    press(Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    TimelinePasteAttributesSheet* sheet = view->pasteAttributesSheet();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    EXPECT_EQ(sheet->width(), TimelinePasteAttributesSheet::sheetWidth);
    QStringList texts;
    for (const QLabel* label : sheet->findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Paste Attributes"),
                                  QStringLiteral("Apply to 1 selected clip(s). Cuts and positions stay the same."),
                                  QStringLiteral("Source channels copy only between clips from the same media file.")}));
    QStringList groups;
    // A check box reads a single ampersand as a mnemonic mark, so its text holds a doubled one,
    // which is undone before comparing.
    for (const QCheckBox* toggle : sheet->findChildren<QCheckBox*>())
        groups.append(toggle->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
    EXPECT_EQ(groups, (QStringList{QStringLiteral("Color & video effects"), QStringLiteral("Framing & opacity")}));
    saveScreen(*sheet);

    // Both groups start ticked. Unticking both disables the button, and ticking transform again
    // leaves that group alone to be written: clip 2 takes the opacity of 0.5 and keeps its start
    // at 5 s.
    sheet->toggle(ClipAttribute::visualEffects)->click();
    sheet->toggle(ClipAttribute::transform)->click();
    EXPECT_FALSE(sheet->pasteButton()->isEnabled());
    sheet->toggle(ClipAttribute::transform)->click();
    QTest::mouseClick(sheet->pasteButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return view->pasteAttributesSheet() == nullptr; }));
    EXPECT_EQ(design.value().clips.at(1).opacity, 0.5);
    EXPECT_EQ(design.value().clips.at(1).position, 5);
    EXPECT_FALSE(view->state().pasteAttributesVisible());
}

TEST_F(VideoTimelineViewTest, VisibilityAndZoomKeysAfterAClickInThePanel)
{
    open();
    items = {Selection::video(uid(1)), Selection::video(uid(2))};
    press(Qt::Key_V);
    EXPECT_FALSE(design.value().tracks.at(0).hidden) << "the timeline is not focused yet";

    // The click gives the timeline the focus it lacked when the same key did nothing above.
    QTest::mouseClick(view->lanes(), Qt::LeftButton, {}, QPoint(40, 20));
    press(Qt::Key_V);
    EXPECT_TRUE(design.value().tracks.at(0).hidden);
    // One zoom step is a factor of 1.4: 42 / 1.4 is 30, and two steps up lead back to 42 and on to
    // 58.8.
    press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->state().pixelsPerSecond(), 30);
    press(Qt::Key_Equal, Qt::ControlModifier);
    press(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(view->state().pixelsPerSecond(), 42 * 1.4);
    // The lanes span the time up to timelineEnd at the current scale, rounded up to a whole pixel.
    EXPECT_EQ(view->lanes()->width(), int(std::ceil(view->state().layout().timelineEnd * 42 * 1.4)));
}

// One answer to the confirmation. The project has three tracks, so deleting leaves 2 and
// cancelling 3; button is the exact caption to look for.
struct ConfirmationCase {
    const char* name;
    const char* button;
    qsizetype tracksAfter;
};

// GoogleTest finds this through argument-dependent lookup and prints the case by name instead of
// as raw bytes.
void PrintTo(const ConfirmationCase& confirmation, std::ostream* out)
{
    *out << confirmation.name;
}

class VideoTimelineDeleteTest : public VideoTimelineViewTest,
                                public ::testing::WithParamInterface<ConfirmationCase> {};

TEST_P(VideoTimelineDeleteTest, ConfirmationDeletesOrCancels)
{
    open();
    const VideoTimelineTrack track = design.value().tracks.at(2);
    // Starts from the state, with no click on a header. The box is expected as soon as the call
    // returns; only its appearance on screen is waited for.
    view->state().requestDeleteTrack(track);
    QMessageBox* box = view->deleteConfirmation();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    EXPECT_EQ(box->text(), QStringLiteral("Delete track and its clips?"));
    EXPECT_EQ(box->informativeText(),
              QStringLiteral("This removes B-roll & <b>inserts</b> and its timeline clips. Other tracks, captions, and "
                             "original files are kept."));
    // A label left to detect its format could turn the tags in the track name into bold type, so
    // those with text must be set to plain text. Labels without text are skipped, as they have
    // nothing to misread.
    for (const QLabel* label : box->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    }
    saveScreen(*box, QString::fromLatin1(GetParam().name));
    QPushButton* button = nullptr;
    // Buttons are matched by caption, because their order in a message box depends on the
    // platform's style.
    for (QAbstractButton* candidate : box->buttons())
        if (candidate->text() == QLatin1String(GetParam().button))
            button = qobject_cast<QPushButton*>(candidate);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return view->deleteConfirmation() == nullptr; }));
    EXPECT_EQ(design.value().tracks.size(), GetParam().tracksAfter);
    // Either answer has to clear the pending track from the state, not just close the box.
    EXPECT_FALSE(view->state().deletingMediaTrack());
}

INSTANTIATE_TEST_SUITE_P(Buttons, VideoTimelineDeleteTest,
                         ::testing::Values(ConfirmationCase{"Delete", "Delete track", 2},
                                           ConfirmationCase{"Cancel", "Cancel", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sends a left-button event to the grip at a global vertical offset from where the drag started.
void sendToGrip(QWidget* grip, QEvent::Type type, const QPoint& start, int dy)
{
    // The grip moves with the lane edge it resizes, so the local position is worked out afresh for
    // each event from a fixed global start. The offset dy counts from that start, not from the
    // previous move.
    const QPointF global(start.x(), start.y() + dy);
    // The buttons argument tells what is still held after the event, hence none for a release.
    QMouseEvent event(type, grip->mapFromGlobal(global), global, Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grip, &event);
}

TEST_F(VideoTimelineViewTest, ResizeGripDragStoresTheRatioForNewViews)
{
    open();
    const QString key = VideoTimelineViewLayout::trackKey(VideoTimelineTrack::primaryVideoID);
    TimelineResizeGrip* grip = view->lanes()->grip(key);
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->accessibleName(), QStringLiteral("Resize track height"));
    const QPoint start = grip->mapToGlobal(grip->rect().center());

    sendToGrip(grip, QEvent::MouseButtonPress, start, 0);
    // The lane starts at 76. A move of -1 is ignored, -500 stops at the lower limit of 61, 500 at
    // the upper limit of 360, and 24 gives 76 + 24 = 100. The extremes leave no trace because the
    // height is worked out from the press each time.
    sendToGrip(grip, QEvent::MouseMove, start, -1);
    EXPECT_DOUBLE_EQ(laneHeight(*view), 76) << "under the minimum drag";
    sendToGrip(grip, QEvent::MouseMove, start, -500);
    EXPECT_DOUBLE_EQ(laneHeight(*view), 61);
    sendToGrip(grip, QEvent::MouseMove, start, 500);
    EXPECT_DOUBLE_EQ(laneHeight(*view), 360);
    sendToGrip(grip, QEvent::MouseMove, start, 24);
    EXPECT_DOUBLE_EQ(laneHeight(*view), 100);
    // The header column has its own grip for the same lane, and both must stay level as the height
    // changes.
    EXPECT_EQ(view->headerGrip(key)->geometry().bottom(), grip->geometry().bottom());
    // Moves change the view alone; the ratio 100 / 76, about 1.316, is stored on release.
    EXPECT_FALSE(defaults->contains(TimelineViewSettings::trackHeightRatiosKey));
    sendToGrip(grip, QEvent::MouseButtonRelease, start, 24);
    EXPECT_EQ(TimelineViewSettings::readHeightRatios().value(key), 100.0 / 76);

    EXPECT_DOUBLE_EQ(laneHeight(*make()), 100) << "a new view reads the stored ratios";

    // A double click on the header's grip resets the lane by removing its stored ratio, not by
    // storing a ratio of 1.
    QTest::mouseDClick(view->headerGrip(key), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(laneHeight(*view), 76);
    EXPECT_FALSE(TimelineViewSettings::readHeightRatios().contains(key));
}

TEST_F(VideoTimelineViewTest, WidthsFollowTheSettingsAndThePanel)
{
    open();
    EXPECT_EQ(view->accessibleName(), QStringLiteral("Multitrack video timeline"));
    EXPECT_EQ(view->headerColumn()->width(), 230);
    const int panel = view->verticalScroll()->viewport()->width();
    // The lanes take the larger of two widths. The 20 s shown at 42 points per second need 840
    // points, more than a 900-point window has left after 233, the header's 230 and 3 more, so the
    // time span decides here.
    EXPECT_EQ(view->lanes()->width(), std::max(panel - 233, int(std::ceil(20 * 42.0))));

    // Written while the view is open: the header follows the setting at once and is held between
    // 190 and 360.
    defaults->setValue(TimelineViewSettings::trackHeaderWidthKey, 100);
    EXPECT_EQ(view->headerColumn()->width(), 190);
    defaults->setValue(TimelineViewSettings::trackHeaderWidthKey, 1000);
    EXPECT_EQ(view->headerColumn()->width(), 360);
    // The check below subtracts 233 again, which fits only a header of 230.
    defaults->setValue(TimelineViewSettings::trackHeaderWidthKey, 230);

    // Zooming out shrinks the time span below the free width, and from then on the panel decides
    // how wide the lanes are.
    view->state().zoom(-1);
    view->state().zoom(-1);
    view->state().zoom(-1);
    EXPECT_EQ(view->lanes()->width(), panel - 233) << "the lanes fill the panel";

    // Track names come from the user, so the header's labels must not interpret markup either.
    const QList<QLabel*> names = view->headerColumn()->findChildren<QLabel*>();
    ASSERT_FALSE(names.isEmpty());
    for (const QLabel* name : names)
        EXPECT_EQ(name->textFormat(), Qt::PlainText);
    saveScreen(*view);
}

} // namespace
