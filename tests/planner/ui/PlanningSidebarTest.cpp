/*
 * Drives the planner workspace with mouse and key events and checks that the sidebar, the
 * planner's state and the plan store agree. Posts are saved first where a test needs them, then
 * the widgets are built, and then input and checks alternate. Input reaches the state at once,
 * while the widgets follow in deferred refreshes, so settle() has to run before labels, rows or
 * the shown page are read again. The fixture owns the shown widget and destroys it before the
 * state that the widget was built on.
 */
#include "planner/ui/CalendarWorkspace.h"
#include "planner/ui/ContentPlannerView.h"
#include "planner/ui/EmptyState.h"
#include "planner/ui/MonthGrid.h"
#include "planner/ui/PlannerLabels.h"
#include "planner/ui/PlannerPickers.h"
#include "planner/ui/PlannerRowButton.h"
#include "planner/ui/PlannerWorkspace.h"
#include "planner/ui/PlanningSidebar.h"
#include "planner/ui/PostDeleteButton.h"

#include "PlannerWorkspaceFixture.h"

#include "base/FileDialogs.h"

#include "support/ScreenGrab.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>

namespace {

class PlanningSidebarView : public PlannerWorkspaceTest {
protected:
    // Opens the workspace on the fixture's current state, so makeState() has to come before this
    // call when a test uses another store. The fixture's view owns the result; the pointer is good
    // until the next show(), makeState() or TearDown().
    PlannerWorkspace* showAgenda(QSize size = QSize(1000, 700))
    {
        state->setLayout(ContentPlannerLayout::agenda);
        auto* workspace = new PlannerWorkspace(*state, *store, trash);
        show(workspace, size);
        return workspace;
    }

    // The row's point for a click: on its title, away from the trash button.
    static QPoint rowPoint(QListWidget* list, int row)
    {
        // visualItemRect() answers in viewport coordinates, so the clicks go to list->viewport()
        // and not to the list itself. A row whose rectangle starts at (0, 60) is clicked at (20,
        // 72).
        return list->visualItemRect(list->item(row)).topLeft() + QPoint(20, 12);
    }
};

} // namespace

TEST_F(PlanningSidebarView, RowsDescribeTheirPostsAndTheirSelectionIsThePlannersSelection)
{
    // Three destinations with one of them marked posted below give the 1/3 in the posted label.
    // The tags in the title are there to show that it is not read as rich text.
    const ContentPost teaser = postOn(QStringLiteral("2025-03-20"), QStringLiteral("Teaser <i>cut</i>"), ContentKind::video,
                                      {ContentDestination::tikTok, ContentDestination::instagram,
                                       ContentDestination::youtube});
    content->markPosted(teaser.id, ContentDestination::instagram, true);
    const ContentPost idea = postOn(QStringLiteral("2025-03-22"), QStringLiteral("Lyric idea"), ContentKind::idea);
    postOn(QStringLiteral("2025-03-25"), QStringLiteral("Behind the scenes of the night drive video shoot, part two"),
           ContentKind::images, {ContentDestination::instagram});
    PlannerWorkspace* workspace = showAgenda();
    PlanningSidebar* sidebar = workspace->sidebar();
    EXPECT_EQ(workspace->currentWidget(), workspace->agenda());
    EXPECT_EQ(sidebar->countLabel()->text(), QStringLiteral("3 posts · planned dates"));
    // The rows stand in the order of their days: 0 is the teaser of the 20th, 1 the idea of the
    // 22nd and 2 the long title of the 25th.
    const QList<PlannerPostRow*> rows = sidebar->rows();
    ASSERT_EQ(rows.size(), 3);
    // A long title takes two lines and the row grows to hold them.
    EXPECT_GE(sidebar->list()->visualItemRect(sidebar->list()->item(2)).height(), rows[2]->sizeHint().height());
    EXPECT_GT(rows[2]->titleLabel()->height(), rows[1]->titleLabel()->height());
    EXPECT_TRUE(rows[2]->titleLabel()->text().endsWith(QChar(0x2026))) << "a third line ends the second in an ellipsis";
    EXPECT_EQ(rows[2]->titleLabel()->fullText(),
              QStringLiteral("Behind the scenes of the night drive video shoot, part two"));
    EXPECT_EQ(rows[0]->titleLabel()->text(), QStringLiteral("Teaser <i>cut</i>"));
    EXPECT_EQ(rows[0]->titleLabel()->textFormat(), Qt::PlainText);
    // One of three destinations is not enough to strike the title out; the next test covers a post
    // whose only destination is posted.
    EXPECT_FALSE(rows[0]->titleLabel()->font().strikeOut());
    EXPECT_EQ(rows[0]->dayLabel()->text(), QStringLiteral("Mar 20, 2025"));
    EXPECT_EQ(rows[0]->kindLabel()->text(), QStringLiteral("Video"));
    ASSERT_TRUE(rows[0]->postedLabel());
    EXPECT_EQ(rows[0]->postedLabel()->text(), QStringLiteral("1/3 marked posted"));
    EXPECT_EQ(rows[1]->kindLabel()->text(), QStringLiteral("Idea / script"));
    EXPECT_FALSE(rows[1]->postedLabel());
    EXPECT_FALSE(rows[0]->deleteButton()->isEnabled()) << "a post with a record is never deleted here";
    EXPECT_TRUE(rows[1]->deleteButton()->isEnabled());
    // All plans: no plan notes.
    EXPECT_FALSE(sidebar->notesHeading()->isVisible());
    saveScreen(*workspace);

    QListWidget* list = sidebar->list();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowPoint(list, 1));
    EXPECT_EQ(state->selectedPostID(), idea.id);
    // The selection changed within the click, but the day follows it through a queued rule of the
    // state, which needs the event loop.
    settle();
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-03-22")) << "the selected post brings its day";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, rowPoint(list, 1));
    EXPECT_EQ(state->selectedPostID(), std::nullopt);

    // A chosen post is shown selected when the sidebar is built again.
    state->setSelectedPostID(teaser.id);
    settle();
    ASSERT_EQ(list->selectedItems().size(), 1);
    EXPECT_EQ(list->row(list->selectedItems().first()), 0);
}

TEST_F(PlanningSidebarView, PlanNotesSearchFilterAndTheEmptyState)
{
    // The only destination is marked posted, 1 of 1, so this post counts as posted: its title is
    // struck out and the filter further down drops it.
    content->markPosted(postOn(QStringLiteral("2025-03-20"), QStringLiteral("Release"), ContentKind::video,
                               {ContentDestination::youtube})
                            .id,
                        ContentDestination::youtube, true);
    postOn(QStringLiteral("2025-03-21"), QStringLiteral("Diary"));
    ContentCampaign other{.title = QStringLiteral("Tour"), .notes = {}};
    // A second plan makes the picker a real choice: one step down from all plans has to land on
    // the fixture's plan and not on this one.
    content->saveCampaign(other);
    PlannerWorkspace* workspace = showAgenda();
    PlanningSidebar* sidebar = workspace->sidebar();
    EXPECT_TRUE(sidebar->rows()[0]->titleLabel()->font().strikeOut());

    // The plan without notes invites some; with long notes they scroll in their box.
    sidebar->planPicker()->setFocus();
    QTest::keyClick(sidebar->planPicker(), Qt::Key_Down);
    EXPECT_EQ(state->campaignID(), campaign.id);
    settle();
    EXPECT_TRUE(sidebar->notesHeading()->isVisible());
    EXPECT_EQ(sidebar->notesHeading()->text(), QStringLiteral("PLAN NOTES"));
    EXPECT_TRUE(sidebar->noNotesLabel()->isVisible());
    EXPECT_EQ(sidebar->noNotesLabel()->text(), QStringLiteral("Add your goals, ideas and release plan."));
    ContentCampaign plan = content->campaigns().first();
    // Twenty lines cannot fit in the 120 pixels allowed to the box, as that would leave 6 pixels a
    // line, so the scroll bar must get a range.
    plan.notes = QStringLiteral("Week one: teasers.\n").repeated(20);
    content->saveCampaign(plan);
    settle();
    EXPECT_FALSE(sidebar->noNotesLabel()->isVisible());
    EXPECT_LE(sidebar->notesBox()->height(), 120);
    EXPECT_GT(sidebar->notesBox()->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(sidebar->notesLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    saveScreen(*workspace, QStringLiteral("notes"));
    QTest::mouseClick(sidebar->editPlanButton(), Qt::LeftButton);
    ASSERT_TRUE(state->editingCampaign());
    EXPECT_EQ(state->editingCampaign()->id, plan.id);

    // The filter, then a search that matches nothing: the empty state shows.
    sidebar->filterPicker()->setFocus();
    // One step down from "All posts" is "Not posted", which leaves Diary alone of the two posts.
    QTest::keyClick(sidebar->filterPicker(), Qt::Key_Down);
    EXPECT_EQ(state->filter(), QStringLiteral("Not posted"));
    settle();
    EXPECT_EQ(sidebar->countLabel()->text(), QStringLiteral("1 posts · planned dates"));
    state->setSelectedPostID(sidebar->rows()[0]->post().id);
    settle();
    // Kept to show that neither the search that hides the selected post nor the reset below clears
    // the selection.
    const std::optional<QUuid> selected = state->selectedPostID();
    QTest::keyClicks(sidebar->searchField(), QStringLiteral("zzz"));
    EXPECT_EQ(state->search(), QStringLiteral("zzz"));
    settle();
    EXPECT_EQ(sidebar->countLabel()->text(), QStringLiteral("0 posts · planned dates"));
    EXPECT_EQ(sidebar->list()->count(), 0);
    EmptyState* empty = workspace->emptyState();
    ASSERT_TRUE(empty->isVisible());
    EXPECT_EQ(empty->titleLabel()->text(), QStringLiteral("Your next post starts here"));
    EXPECT_EQ(empty->textLabel()->text(), QStringLiteral("Create or attach your media, add a caption and choose a day."));
    saveScreen(*workspace, QStringLiteral("empty"));

    // The button resets plan, search and filter together, so both posts return, and the typed text
    // is gone from the field after the refresh.
    QTest::mouseClick(empty->showAllButton(), Qt::LeftButton);
    EXPECT_EQ(state->campaignID(), std::nullopt);
    EXPECT_EQ(state->search(), QString());
    EXPECT_EQ(state->filter(), QStringLiteral("All posts"));
    EXPECT_EQ(state->selectedPostID(), selected);
    settle();
    EXPECT_EQ(sidebar->list()->count(), 2);
    EXPECT_EQ(sidebar->searchField()->text(), QString());
    EXPECT_FALSE(empty->isVisible());
    EXPECT_FALSE(sidebar->notesHeading()->isVisible());

    // With nothing shown, "New post" starts a post without a date.
    state->setSearch(QStringLiteral("zzz"));
    settle();
    QTest::mouseClick(empty->newPostButton(), Qt::LeftButton);
    EXPECT_TRUE(state->startingPost());
}

TEST_F(PlanningSidebarView, AReadOnlyPlanTurnsOffOnlyTheWritingButtons)
{
    breakPlanFile();
    ContentStore readOnly(QUrl::fromLocalFile(planPath()), clock);
    ASSERT_TRUE(readOnly.readOnly());
    // The state is made again on the read-only store before the workspace is built on it.
    makeState(readOnly);
    PlannerWorkspace* workspace = showAgenda();
    EXPECT_FALSE(workspace->emptyState()->newPostButton()->isEnabled());
    EXPECT_TRUE(workspace->emptyState()->showAllButton()->isEnabled());
    EXPECT_TRUE(workspace->sidebar()->searchField()->isEnabled());
    EXPECT_TRUE(workspace->sidebar()->list()->isEnabled());
    // Qt gives a disabled button no click, so the request for a new post must not reach the state.
    QTest::mouseClick(workspace->emptyState()->newPostButton(), Qt::LeftButton);
    EXPECT_FALSE(state->startingPost());
}

TEST_F(PlanningSidebarView, ThePostsScreenHostsBothLayoutsUnderItsToolbar)
{
    const ContentPost teaser = postOn(QStringLiteral("2025-03-20"), QStringLiteral("Teaser"));
    // The screen is built from the stores and not from the fixture's state, so the selection is
    // read from screen->state() below.
    auto* screen = new ContentPlannerView(*content, *store, CreationActions{}, std::make_shared<FakeFileDialogs>(),
                                          clock, uuids);
    show(screen, QSize(1180, 820));
    PlannerWorkspace* workspace = screen->findChild<PlannerWorkspace*>();
    ASSERT_TRUE(workspace);
    EXPECT_EQ(workspace->currentWidget(), workspace->calendar());
    saveScreen(*screen, QStringLiteral("calendar"));

    // A chip leaves the calendar for the agenda with its post selected.
    CalendarDay* day = workspace->calendar()->grid()->day(QStringLiteral("2025-03-20"));
    ASSERT_TRUE(day);
    QTest::mouseClick(day->chips().first()->openButton(), Qt::LeftButton);
    // The click selects the post and leaves the calendar; the page and the list's selection are
    // read only after the refresh.
    settle();
    EXPECT_EQ(workspace->currentWidget(), workspace->agenda());
    EXPECT_EQ(screen->state().selectedPostID(), teaser.id);
    ASSERT_EQ(workspace->sidebar()->list()->selectedItems().size(), 1);
    saveScreen(*screen, QStringLiteral("agenda"));
}
