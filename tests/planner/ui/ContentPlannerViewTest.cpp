/*
 * Checks the planner screen as a whole: its layout at two window sizes, the route from "New post"
 * to the editor, failure messages, and access by screen reader and keyboard. view() builds the
 * screen on whatever store the fixture holds at that moment, so a test can replace the store first
 * and then ask for a fresh screen. Clicks go to the widgets, while results are read from the
 * screen's state as well as from the sheets and alerts it opens. File choices are queued in the
 * fake dialogs before the step that asks for them.
 */
#include "planner/ui/ContentPlannerView.h"

#include "planner/ContentStore.h"
#include "planner/ui/PlannerPickers.h"
#include "ui/AccessibleLabel.h"

#include "library/CreationLibraryFixture.h"

#include "planner/ui/MonthGrid.h"
#include "support/AccessibilityAudit.h"
#include "support/EventLoopWait.h"
#include "support/LayoutFaults.h"
#include "support/ScreenGrab.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QButtonGroup>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class ContentPlannerViewTest : public CreationLibraryTest {
protected:
    // Hands the screen to the test, which can destroy it early with reset(). The exposure check is
    // an EXPECT because the function returns a value.
    std::unique_ptr<ContentPlannerView> view()
    {
        auto made = std::make_unique<ContentPlannerView>(*content, *store, CreationActions{}, dialogs, clock, uuids);
        made->resize(900, 600);
        made->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(made.get()));
        return made;
    }

    std::shared_ptr<FakeFileDialogs> dialogs = std::make_shared<FakeFileDialogs>();
    SequentialUuidSource uuids;
};

TEST_F(ContentPlannerViewTest, NothingOverlapsOrIsCutOffAtTheWindowsSizes)
{
    auto planner = view();
    // The screen's share of the application window at its default and minimum sizes.
    for (const QSize size : {QSize(1145, 900), QSize(885, 640)}) {
        const QStringList faults = layoutFaultsAt(*planner, size);
        // Comparing with an empty list fails on any fault; the width tells which of the two sizes
        // was at fault.
        EXPECT_EQ(faults, QStringList()) << size.width() << "\n" << faults.join(QLatin1Char('\n')).toStdString();
        saveScreen(*planner, QString::number(size.width()));
    }
}

TEST_F(ContentPlannerViewTest, NewPostOpensTheChooserWhoseFileOpensTheEditorOnTheDraft)
{
    auto planner = view();
    QTest::mouseClick(planner->newPostButton(), Qt::LeftButton);
    ASSERT_TRUE(planner->startSheet());
    EXPECT_TRUE(planner->startSheet()->isVisible());
    // A brand-new post has no details to keep, so the chooser starts with this off.
    EXPECT_FALSE(planner->startSheet()->state().preservePostDetails());
    saveScreen(*planner->window(), QStringLiteral("chooser"));

    // Cancel closes the chooser and clears its draft.
    QTest::mouseClick(planner->startSheet()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(planner->state().startingPost(), std::nullopt);
    EXPECT_FALSE(planner->startSheet());

    // The cancelled sheet is gone, so the pointer is fetched again after the second click.
    QTest::mouseClick(planner->newPostButton(), Qt::LeftButton);
    ContentPostStart* sheet = planner->startSheet();
    ASSERT_TRUE(sheet);
    sheet->state().choose(CreationKind::graphic);
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(path(QStringLiteral("Cover.png"))));
    // The image must exist and the answer must be queued before attach(), which asks the dialogs
    // for a file.
    dialogs->enqueue({QUrl::fromLocalFile(path(QStringLiteral("Cover.png")))});
    sheet->state().attach(CreationKind::graphic);
    // The chooser goes away at once, but the editor opens later, once the file has been taken in.
    // That is why the next check waits instead of reading the state directly.
    EXPECT_EQ(planner->state().startingPost(), std::nullopt);
    EXPECT_FALSE(planner->startSheet());
    ASSERT_TRUE(waitUntil([&] { return planner->state().editingPost().has_value(); }));
    // The draft takes its title from the file name without the extension: "Cover.png" gives
    // "Cover".
    EXPECT_EQ(planner->state().editingPost()->title, QStringLiteral("Cover"));
}

TEST_F(ContentPlannerViewTest, AFailedNewPostShowsTheAlertAndAReadOnlyStoreDisablesNewPost)
{
    auto planner = view();
    // One extra newline leaves the JSON equal but makes the file differ from what the store left
    // there, which is enough for the new post to fail.
    writeBytes(planPath(), readBytes(planPath()) + "\n");
    QTest::mouseClick(planner->newPostButton(), Qt::LeftButton);
    ASSERT_TRUE(planner->feedbackAlert());
    EXPECT_EQ(planner->feedbackAlert()->text(), QStringLiteral("Could not finish"));
    // The alert's heading is fixed; the reason comes from the state's feedback, which must be set
    // for this line to dereference it.
    EXPECT_EQ(planner->feedbackAlert()->informativeText(), *planner->state().feedback());
    EXPECT_FALSE(planner->startSheet());
    saveScreen(*planner->feedbackAlert(), QStringLiteral("alert"));
    // Pressing OK also clears the feedback in the state, not just the alert.
    QTest::mouseClick(planner->feedbackAlert()->button(QMessageBox::Ok), Qt::LeftButton);
    EXPECT_EQ(planner->state().feedback(), std::nullopt);

    // The screen was built on the current store, so it is destroyed before that store is replaced
    // below. The file is damaged before the new store reads it.
    planner.reset();
    breakPlanFile();
    content = std::make_unique<ContentStore>(QUrl::fromLocalFile(planPath()), clock);
    auto readOnly = view();
    EXPECT_FALSE(readOnly->newPostButton()->isEnabled());
}

} // namespace

// A screen reader meets the planner's controls by name: the view picker as a choice of one, the
// plan and filter pickers by their labels with their values, the days by their dates; the keyboard
// reaches every control.
TEST_F(ContentPlannerViewTest, AScreenReaderHearsEveryControlAndTheKeyboardReachesThem)
{
    auto planner = view();
    // The calendar's layout, at the window's minimum size.
    EXPECT_EQ(layoutFaultsAt(*planner, QSize(885, 640)), QStringList());
    // Keyboard focus needs an active window, and the walk further down depends on it.
    planner->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(planner.get()));
    saveScreen(*planner);
    for (QAbstractButton* segment : planner->layoutPicker()->buttons()) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(segment);
        ASSERT_TRUE(face);
        // Radio buttons tell a screen reader that picking one view drops the other.
        EXPECT_EQ(face->role(), QAccessible::RadioButton) << segment->text().toStdString();
    }
    for (PlanPicker* picker : planner->findChildren<PlanPicker*>())
        EXPECT_EQ(accessibleLabel(picker), QStringLiteral("Choose a plan"));
    for (FilterPicker* picker : planner->findChildren<FilterPicker*>()) {
        EXPECT_EQ(accessibleLabel(picker), QStringLiteral("Filter posts"));
        // The label stays the same whatever is chosen, so the current choice has to be exposed as
        // the value.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(picker)->text(QAccessible::Value), picker->currentText());
    }
    // The month grid is one stop: the current day, its number and "Add post", not 62 day buttons.
    const AccessibilityAudit::Walk walk = AccessibilityAudit::walk(*planner, QStringLiteral("planner"));
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
    auto* grid = planner->findChild<MonthGrid*>();
    ASSERT_TRUE(grid && grid->isVisible());
    ASSERT_TRUE(grid->currentDay());
    QList<QWidget*> gridStops;
    for (QWidget* stop : walk.stops)
        if (grid->isAncestorOf(stop))
            gridStops.append(stop);
    // The order counts as well: the day's number comes before its "Add post" button.
    EXPECT_EQ(gridStops, (QList<QWidget*>{grid->currentDay()->numberButton(), grid->currentDay()->addButton()}));
    EXPECT_EQ(AccessibilityAudit::unreached(*planner, walk, QStringLiteral("planner")), QStringList())
        << "the arrows reach every day, and Tab from a day its other buttons";
    // The names listed here are the ones the audit is to find on the screen, so renaming a control
    // means changing this list.
    const QStringList faults = AccessibilityAudit::audit(
        *planner, QStringLiteral("planner"),
        {QStringLiteral("Planning view"), QStringLiteral("Calendar"), QStringLiteral("Agenda"),
         QStringLiteral("Choose a plan"), QStringLiteral("Filter posts"), QStringLiteral("Previous month"),
         QStringLiteral("Next month"), QStringLiteral("Today")});
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
