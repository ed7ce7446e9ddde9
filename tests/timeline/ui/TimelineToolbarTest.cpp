/*
 * Exercises the timeline toolbar inside a real, active window, using clicks and keys on its
 * buttons, menus and popovers. The fixture stands in for the host: tool, selection and title track
 * live in its members and reach the view through getter and setter pairs, while edits go through a
 * shared design binding. A test that changes those members directly has to tell the view, with
 * syncToolbar() or selectionChanged(); a write to the design reaches the toolbar by itself. Menu
 * choices are scheduled before the click that opens the menu.
 */
#include "timeline/ui/TimelineToolbar.h"

#include "../TimelineTestProject.h"

#include "timeline/TimelineToolbarState.h"
#include "timeline/TimelineViewSettings.h"
#include "timeline/ui/TimelineAppearanceEditor.h"
#include "timeline/ui/TimelinePopover.h"
#include "timeline/ui/TimelineSnapEditor.h"
#include "timeline/ui/VideoTimelineView.h"

#include "editor/VideoDesignBinding.h"

#include "base/UserDefaults.h"
#include "base/UserDefaultsNotifier.h"

#include "support/EventLoopWait.h"
#include "support/ScreenGrab.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace TimelineTestProject;
using Selection = VideoTimelineSelection;

namespace {

// Chooses the entry at `path` from the menu that is about to pop up, opening submenus on the way.
void chooseLater(QStringList path, int tries = 400)
{
    // Polls every 5 ms until the active popup shows the entry, so 400 tries give up after roughly
    // two seconds. The path is captured by value in a mutable lambda because each step outlives
    // its caller and removes the entry it has clicked.
    QTimer::singleShot(5, [path, tries]() mutable {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* found = nullptr;
        if (menu)
            for (QAction* action : menu->actions())
                if (action->text() == path.first() && action->isVisible())
                    found = action;
        // Also reached while a submenu is still opening: the parent is then the active popup, does
        // not hold the next entry, and the step is tried again.
        if (!found) {
            if (tries > 0)
                chooseLater(path, tries - 1);
            else if (menu)
                menu->close();
            // Closing the menu after the last try ends its event loop, so a missing entry shows up
            // as a failed expectation instead of a hanging test.
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(found).center());
        path.removeFirst();
        // The next entry is looked up in whichever popup is active by then, normally the submenu
        // just opened, and starts with a full count of tries.
        if (!path.isEmpty())
            chooseLater(path);
    });
}

// A click on a menu button, then on the entries of the path.
void choose(QToolButton* button, const QStringList& path)
{
    // Queued ahead of the click because a tool button's popup menu can run its own event loop, and
    // the click then returns only after the menu has closed. The timer fires inside that loop.
    chooseLater(path);
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
}

// The menu's entries as a user sees them.
QStringList entries(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.append(action->text());
    return texts;
}

// Clips on the primary track with a gap, the first two halves of one take; a linked pair at 10 s.
VideoDesign project()
{
    VideoDesign design;
    // The clips cover 0 to 2 s, 2 to 4 s and 10 to 13 s. The first two also meet in their source
    // at 2 s, and the shared path below makes them one take, which is what healing needs. The gap
    // from 4 to 10 s is there for the magnetic test.
    design.clips = {clip(1, 0, 0, 2), clip(2, 2, 2, 4), clip(3, 10, 3)};
    design.clips[0].source.path = design.clips[1].source.path = QStringLiteral("/media/take.mov");
    design.audio = {sound(4, 10, 0, 3)};
    pair(design.clips[2], design.audio[0]);
    design.titles = {title(5, 0, 2)};
    return design;
}

// GoogleTest builds a new fixture for each test, so the project, selection and counters start
// afresh. The view is declared last and therefore destroyed before the members its inputs refer
// to, even without TearDown.
class TimelineToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UserDefaults::setStandard(defaults);
        UserDefaultsNotifier::shared().announce({});
        // Fixes how numbers are written and read, so that texts such as "86,400" do not depend on
        // the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Counts each change the binding reports. Tests set the counter to 0 right before the
        // action they measure, since earlier steps may have written too.
        QObject::connect(&design, &VideoDesignBinding::changed, [this] { ++writes; });
    }
    void TearDown() override
    {
        view.reset();
        UserDefaults::setStandard(nullptr);
        UserDefaultsNotifier::shared().announce({});
        QLocale::setDefault(QLocale::c());
    }

    void open(bool hostPanels = true)
    {
        VideoTimelineView::Inputs inputs;
        inputs.tool = {[this] { return tool; }, [this](const EditorTool& value) { tool = value; }};
        inputs.design = &design;
        inputs.selection = {[this] { return selection; }, [this](const auto& value) { selection = value; }};
        inputs.selectedTitleTrackID = {[this] { return titleTrack; }, [this](const auto& value) { titleTrack = value; }};
        inputs.selectedItems = {[this] { return items; }, [this](const auto& value) { items = value; }};
        // Inside the third clip, and also the time the first-beat button later takes as the grid
        // offset.
        inputs.position = 12.5;
        inputs.onSeek = [](double) {};
        inputs.onSelectTrack = [this](const QUuid& id) { selectedTracks.append(id); };
        // Without these two callbacks the toolbar hides the matching buttons.
        if (hostPanels) {
            inputs.onProjectStyle = [this] { ++styleOpened; };
            inputs.onCaptionTiming = [this] { ++captionTimingOpened; };
        }
        view = std::make_unique<VideoTimelineView>(std::move(inputs), pasteboard);
        // Wide enough for the toolbar to show its texts; at 900 it turns compact.
        view->resize(1320, 420);
        view->show();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }

    // The reference is only good while the current view exists, so tests ask again after
    // reopening.
    TimelineToolbar& bar() const { return *view->toolbarRow(); }

    // Assigning the member alone goes unnoticed, because the view only has a getter for it;
    // selectionChanged() makes it read the new value.
    void select(const std::optional<Selection>& item)
    {
        selection = item;
        view->selectionChanged();
    }

    std::shared_ptr<MemoryUserDefaults> defaults = std::make_shared<MemoryUserDefaults>();
    VideoDesignBinding design{project()};
    MemoryPasteboard pasteboard;
    EditorTool tool = EditorTool::select;
    std::optional<Selection> selection;
    std::optional<QString> titleTrack;
    QSet<Selection> items;
    QList<QUuid> selectedTracks;
    int writes = 0;
    int styleOpened = 0;
    int captionTimingOpened = 0;
    std::unique_ptr<VideoTimelineView> view;
};

TEST_F(TimelineToolbarTest, ItemsFollowTheirConditions)
{
    open();
    EXPECT_EQ(bar().focusBadge()->accessibleName(), QStringLiteral("Timeline keyboard controls"));
    EXPECT_EQ(bar().playheadLabel()->text(), QStringLiteral("00:12.50"));
    EXPECT_TRUE(bar().projectStyleButton()->isVisible());
    EXPECT_EQ(bar().projectStyleButton()->text(), QStringLiteral("Timeline Style"));
    QTest::mouseClick(bar().projectStyleButton(), Qt::LeftButton);
    EXPECT_EQ(styleOpened, 1);
    EXPECT_FALSE(bar().captionTimingButton()->isEnabled()) << "no caption yet";

    VideoDesign captioned = design.value();
    captioned.titles[0].isCaption = true;
    // No sync follows: the write itself has to enable the caption button before the next line.
    design.write(captioned);
    ASSERT_TRUE(bar().captionTimingButton()->isEnabled());
    QTest::mouseClick(bar().captionTimingButton(), Qt::LeftButton);
    EXPECT_EQ(captionTimingOpened, 1);

    EXPECT_FALSE(bar().selectionCountLabel()->isVisible());
    // The count label follows this set, whereas Delete and Link follow the single selection, which
    // is still empty here.
    items = {Selection::video(uid(1)), Selection::video(uid(2))};
    view->syncToolbar();
    EXPECT_TRUE(bar().selectionCountLabel()->isVisible());
    EXPECT_EQ(bar().selectionCountLabel()->text(), QStringLiteral("2 selected"));
    EXPECT_FALSE(bar().deleteButton()->isEnabled()) << "only the single selection enables Delete";
    EXPECT_FALSE(bar().linkButton()->isVisible());

    // The third clip is half of the linked pair, so selecting it brings up the link button as well
    // as enabling Delete.
    select(Selection::video(uid(3)));
    items = {Selection::video(uid(1)), Selection::video(uid(3))};
    view->syncToolbar();
    EXPECT_TRUE(bar().deleteButton()->isEnabled());
    EXPECT_TRUE(bar().linkButton()->isVisible());
    QApplication::processEvents();
    saveScreen(bar());

    // Assigning a new view in open() would build it before the old one is destroyed, so the old
    // one is dropped first.
    view.reset();
    open(false);
    EXPECT_FALSE(bar().projectStyleButton()->isVisible());
    EXPECT_FALSE(bar().captionTimingButton()->isVisible());
}

TEST_F(TimelineToolbarTest, NarrowPanelKeepsTheSymbols)
{
    open();
    EXPECT_FALSE(bar().compact());
    EXPECT_LT(view->minimumSizeHint().width(), 700) << "the strip does not widen the panel";
    view->resize(900, 420);
    // The change of layout may arrive through the event loop after the resize, hence the wait here
    // and on the way back.
    ASSERT_TRUE(waitUntil([&] { return bar().compact(); }));
    EXPECT_EQ(bar().addButton()->toolButtonStyle(), Qt::ToolButtonIconOnly);
    // With the text gone, the accessible name still says what the button does.
    EXPECT_EQ(bar().addButton()->accessibleName(), QStringLiteral("Add track"));
    EXPECT_LE(bar().zoomInButton()->geometry().right(), bar().width());
    QApplication::processEvents();
    saveScreen(bar());
    view->resize(1320, 420);
    EXPECT_TRUE(waitUntil([&] { return !bar().compact(); }));
}

TEST_F(TimelineToolbarTest, AddMenuAddsTracks)
{
    open();
    QMenu* add = bar().addButton()->menu();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(entries(add),
              (QStringList{QStringLiteral("Add title track"), QStringLiteral("Add video track"),
                           QStringLiteral("Add audio track")}));

    choose(bar().addButton(), {QStringLiteral("Add video track")});
    // The project starts with two tracks. Numbering runs per kind, so the new video track is
    // "Video 2" and the audio track added next is "Audio 2".
    ASSERT_EQ(design.value().tracks.size(), 3);
    EXPECT_EQ(design.value().tracks.last().name, QStringLiteral("Video 2"));
    EXPECT_EQ(selectedTracks, QList<QUuid>{design.value().tracks.last().id});
    choose(bar().addButton(), {QStringLiteral("Add audio track")});
    EXPECT_EQ(design.value().tracks.last().name, QStringLiteral("Audio 2"));

    // The shared entry comes first, followed by one entry per destination in the design's order,
    // so index 1 is the first destination.
    QStringList titleEntries{QStringLiteral("Shared · all videos")};
    for (VideoDestination destination : design.value().destinations)
        titleEntries.append(displayName(destination));
    // Something has to be selected beforehand, or the check that adding a title track clears the
    // selection would prove nothing.
    select(Selection::video(uid(1)));
    choose(bar().addButton(), {QStringLiteral("Add title track"), titleEntries.at(1)});
    EXPECT_EQ(entries(add->actions().first()->menu()), titleEntries);
    ASSERT_TRUE(titleTrack);
    EXPECT_EQ(selection, std::nullopt);
    EXPECT_TRUE(items.isEmpty());
    const auto track = std::find_if(design.value().titleTracks.cbegin(), design.value().titleTracks.cend(),
                                    [&](const auto& candidate) { return candidate.id == *titleTrack; });
    ASSERT_NE(track, design.value().titleTracks.cend());
    EXPECT_EQ(track->scope, (QSet<VideoDestination>{design.value().destinations.first()}));

    // With no destinations left, the submenu shrinks to the shared entry.
    VideoDesign bare = design.value();
    bare.destinations.clear();
    design.write(bare);
    choose(bar().addButton(), {QStringLiteral("Add title track"), QStringLiteral("Shared · all videos")});
    EXPECT_EQ(entries(add->actions().first()->menu()), QStringList{QStringLiteral("Shared · all videos")});
}

TEST_F(TimelineToolbarTest, ToolMenuListsThreeToolsAndShowsTheCurrentOne)
{
    open();
    // The Hand tool has no entry in the menu, yet the button still has to show it as the current
    // tool. Set from outside, it needs the sync; the choice of Blade further down updates the
    // button by itself.
    tool = EditorTool::hand;
    view->syncToolbar();
    EXPECT_EQ(TimelineToolbar::symbolOf(bar().toolButton()), QStringLiteral("hand.draw"));
    EXPECT_EQ(bar().toolButton()->accessibleName(), QStringLiteral("Timeline tool: Hand"));
    EXPECT_EQ(entries(bar().toolButton()->menu()),
              (QStringList{QStringLiteral("Select · A"), QStringLiteral("Blade · B"), QStringLiteral("Speed · R")}));

    choose(bar().toolButton(), {QStringLiteral("Blade · B")});
    EXPECT_EQ(tool, EditorTool::blade);
    EXPECT_EQ(TimelineToolbar::symbolOf(bar().toolButton()), QStringLiteral("scissors"));
}

TEST_F(TimelineToolbarTest, HealDeleteAndLinkButtons)
{
    open();
    EXPECT_FALSE(bar().healButton()->isEnabled());
    EXPECT_FALSE(bar().deleteButton()->isEnabled());

    // Healing works on the selected clip and the one before it. The earlier clip survives with its
    // id, so the selection moves from clip 2 to clip 1.
    select(Selection::video(uid(2)));
    ASSERT_TRUE(bar().healButton()->isEnabled());
    QTest::mouseClick(bar().healButton(), Qt::LeftButton);
    EXPECT_EQ(design.value().clips.size(), 2);
    EXPECT_EQ(selection, Selection::video(uid(1)));
    EXPECT_FALSE(bar().healButton()->isEnabled()) << "nothing left to heal";

    select(Selection::video(uid(3)));
    ASSERT_TRUE(bar().linkButton()->isVisible());
    EXPECT_EQ(TimelineToolbar::symbolOf(bar().linkButton()), QStringLiteral("link"));
    EXPECT_EQ(bar().linkButton()->accessibleName(), QStringLiteral("Unlink audio and video"));
    // The same button toggles the link: the first click parts the pair and the second joins it
    // again without moving the sound. The second click also matters for the delete below, which
    // takes the sound along only because it is linked.
    QTest::mouseClick(bar().linkButton(), Qt::LeftButton);
    EXPECT_FALSE(design.value().audio[0].linkedAV);
    EXPECT_EQ(TimelineToolbar::symbolOf(bar().linkButton()), QStringLiteral("link.badge.plus"));
    QTest::mouseClick(bar().linkButton(), Qt::LeftButton);
    EXPECT_TRUE(design.value().audio[0].linkedAV);
    EXPECT_EQ(design.value().audio[0].position, 10);

    QTest::mouseClick(bar().deleteButton(), Qt::LeftButton);
    EXPECT_EQ(design.value().clips.size(), 1);
    EXPECT_TRUE(design.value().audio.isEmpty()) << "the linked sound goes too";
    EXPECT_EQ(selection, std::nullopt);
    EXPECT_FALSE(bar().deleteButton()->isEnabled());

    // Delete while the focus badge holds the keyboard focus.
    view->state().takeFocus();
    // Focus can change hands through the event loop, so the key press has to wait until the badge
    // really holds it.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == bar().focusBadge(); }));
    EXPECT_TRUE(view->state().focused());
    select(Selection::video(uid(1)));
    QTest::keyClick(bar().focusBadge(), Qt::Key_Delete);
    EXPECT_TRUE(design.value().clips.isEmpty());
}

TEST_F(TimelineToolbarTest, MagneticSwitchAndSnapMode)
{
    open();
    EXPECT_EQ(bar().magneticButton()->text(), QStringLiteral("Magnetic"));
    writes = 0;
    QTest::mouseClick(bar().magneticButton(), Qt::LeftButton);
    // Switching on and closing the gap arrive as a single write. The third clip moves from 10 s to
    // 4 s, where the second one ends.
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(design.value().magneticEnabled);
    EXPECT_TRUE(bar().magneticButton()->isChecked());
    EXPECT_EQ(design.value().clips[2].position, 4) << "the gap before the third clip closed";
    QTest::mouseClick(bar().magneticButton(), Qt::LeftButton);
    EXPECT_FALSE(design.value().magneticEnabled);
    // Switching off does not bring the old gap back.
    EXPECT_EQ(design.value().clips[2].position, 4);

    EXPECT_EQ(bar().snapButton()->text(), QStringLiteral("Clip edges"));
    QMenu* snap = bar().snapButton()->menu();
    EXPECT_EQ(entries(snap), (QStringList{QStringLiteral("Snap mode"), QStringLiteral("Tempo & grid…")}));
    EXPECT_EQ(entries(snap->actions().first()->menu()),
              (QStringList{QStringLiteral("Free"), QStringLiteral("Clip edges"), QStringLiteral("Beat grid")}));
    choose(bar().snapButton(), {QStringLiteral("Snap mode"), QStringLiteral("Beat grid")});
    EXPECT_EQ(design.value().snap.mode, TimelineSnapMode::beat);
    // In beat mode the button shows the tempo instead of the mode's name.
    EXPECT_EQ(bar().snapButton()->text(), QStringLiteral("120 BPM"));
    EXPECT_EQ(TimelineToolbar::symbolOf(bar().snapButton()), QStringLiteral("metronome"));
    choose(bar().snapButton(), {QStringLiteral("Snap mode"), QStringLiteral("Free")});
    EXPECT_EQ(bar().snapButton()->text(), QStringLiteral("Free"));
}

TEST_F(TimelineToolbarTest, TempoAndSnappingPopover)
{
    open();
    choose(bar().snapButton(), {QStringLiteral("Tempo & grid…")});
    // The popover may not exist until it is first opened, so the pointer is tested before its
    // visibility.
    ASSERT_TRUE(waitUntil([&] { return bar().snapPopover() && bar().snapPopover()->isVisible(); }));
    TimelinePopover* popover = bar().snapPopover();
    EXPECT_EQ(popover->width(), 310);
    auto* editor = qobject_cast<TimelineSnapEditor*>(popover->content());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->tempoField()->text(), QStringLiteral("120"));

    // Selecting all makes the typed text replace the old value, and Return commits it.
    const auto enter = [](QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };
    enter(editor->tempoField(), QStringLiteral("500"));
    // The tempo is limited before it is stored: 500 becomes 300 in the design as well as in the
    // field.
    EXPECT_EQ(design.value().snap.bpm, 300);
    EXPECT_EQ(editor->tempoField()->text(), QStringLiteral("300"));
    enter(editor->tempoField(), QStringLiteral("quick"));
    EXPECT_EQ(design.value().snap.bpm, 300) << "text that does not parse changes nothing";
    enter(editor->offsetField(), QStringLiteral("100000"));
    // Unlike the tempo, the offset is stored as typed, and only the field shows the limited value,
    // 86,400 seconds or 24 hours.
    EXPECT_EQ(design.value().snap.offset, 100000);
    EXPECT_EQ(editor->offsetField()->text(), QStringLiteral("86,400"));

    QComboBox* grid = editor->gridPicker();
    EXPECT_EQ(grid->itemText(2), QStringLiteral("Quarter beats · 1/16"));
    grid->setFocus();
    // One step down from whole beats, subdivision 1, to the second entry, half beats.
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(design.value().snap.subdivision, 2);
    EXPECT_EQ(grid->currentText(), QStringLiteral("Half beats · 1/8"));
    saveScreen(*popover);

    writes = 0;
    QTest::mouseClick(editor->firstBeatButton(), Qt::LeftButton);
    // One click reports two changes. Afterwards the offset is the playhead's 12.5 s and the mode
    // is the beat grid, with the tempo of 300 entered above kept.
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(design.value().snap.offset, 12.5);
    EXPECT_EQ(design.value().snap.mode, TimelineSnapMode::beat);
    EXPECT_EQ(editor->modePicker()->currentText(), QStringLiteral("Beat grid"));
    EXPECT_EQ(bar().snapButton()->text(), QStringLiteral("300 BPM"));

    popover->close();
    EXPECT_FALSE(popover->isVisible());
    // Closing the popover itself has to clear the view's flag too, or the state would still count
    // it as open.
    EXPECT_FALSE(view->state().gridSettingsVisible);
}

TEST_F(TimelineToolbarTest, AppearancePopoverSizesTracks)
{
    const QString key = VideoTimelineViewLayout::trackKey(VideoTimelineTrack::primaryVideoID);
    // Stored before the view opens, so that the view starts with the primary video track at twice
    // the overall height.
    TimelineViewSettings::writeHeightRatios({{key, 2.0}});
    open();
    QTest::mouseClick(bar().appearanceButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return bar().appearancePopover() && bar().appearancePopover()->isVisible(); }));
    EXPECT_TRUE(view->state().trackSizeVisible);
    TimelinePopover* popover = bar().appearancePopover();
    EXPECT_EQ(popover->width(), 300);
    auto* editor = qobject_cast<TimelineAppearanceEditor*>(popover->content());
    ASSERT_NE(editor, nullptr);
    saveScreen(*popover);

    // Compact comes last on purpose for the checks below, which rely on an overall height of 61.
    // Only the first pair spells out its type; the braced ones after it take the same type.
    for (const auto& [title, height] : {std::pair{"Large", 140}, {"Comfortable", 90}, {"Compact", 61}}) {
        QTest::mouseClick(editor->preset(QString::fromLatin1(title)), Qt::LeftButton);
        EXPECT_EQ(TimelineViewSettings::shared().trackHeight(), height) << title;
        EXPECT_EQ(editor->trackHeightSlider()->value(), height) << title;
    }
    // A click without a position goes to the middle of the widget; this one aims at its left end,
    // at half height.
    QTest::mouseClick(editor->thumbnailsToggle(), Qt::LeftButton, {}, QPoint(8, editor->thumbnailsToggle()->height() / 2));
    EXPECT_FALSE(TimelineViewSettings::shared().showThumbnails());

    ASSERT_TRUE(editor->resetButton()->isEnabled());
    // The overall height of 61 times the stored ratio of 2.0.
    EXPECT_EQ(view->state().layout().mediaHeight(VideoTimelineTrack::primaryVideoID), 122);
    QTest::mouseClick(editor->resetButton(), Qt::LeftButton);
    // Reset has to clear the ratios both in the open view and in the stored settings; otherwise
    // the next view would bring them back.
    EXPECT_TRUE(view->state().trackHeightRatios().isEmpty());
    EXPECT_TRUE(TimelineViewSettings::readHeightRatios().isEmpty());
    EXPECT_FALSE(editor->resetButton()->isEnabled());

    popover->close();
    EXPECT_FALSE(popover->isVisible());
    EXPECT_FALSE(view->state().trackSizeVisible);
    view.reset();
    open();
    // 61 rather than 122 shows that the Compact preset lasted and the track's ratio did not.
    EXPECT_EQ(view->state().layout().mediaHeight(VideoTimelineTrack::primaryVideoID), 61)
        << "a new view keeps the overall height";
}

TEST_F(TimelineToolbarTest, ZoomButtonsAndSlider)
{
    open();
    QSlider* slider = bar().zoomSlider();
    EXPECT_EQ(slider->minimum(), 4);
    EXPECT_EQ(slider->maximum(), 180);
    EXPECT_EQ(slider->width(), 105);
    EXPECT_EQ(slider->value(), 42);

    QTest::mouseClick(bar().zoomInButton(), Qt::LeftButton);
    // One step multiplies the zoom by 1.4, giving 58.8. The slider holds whole numbers, so the
    // exact value is read from the view's state.
    EXPECT_DOUBLE_EQ(view->state().pixelsPerSecond(), 42 * 1.4);
    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_End);
    EXPECT_EQ(view->state().pixelsPerSecond(), 180);
    // Another step from 180 would give 252, so the zoom is held at the slider's maximum. The lower
    // end is checked the same way at 4.
    QTest::mouseClick(bar().zoomInButton(), Qt::LeftButton);
    EXPECT_EQ(view->state().pixelsPerSecond(), 180);
    QTest::keyClick(slider, Qt::Key_Home);
    QTest::mouseClick(bar().zoomOutButton(), Qt::LeftButton);
    EXPECT_EQ(view->state().pixelsPerSecond(), 4);
    EXPECT_EQ(slider->value(), 4);
}

} // namespace
