/*
 * Drives the calendar page with real mouse and key events and checks both the shared planner state
 * and the widgets that follow it. A click changes the state at once, and settle() runs before
 * updated labels, chips and rows are read. The tests cover moving between days and months, opening
 * and starting posts, narrowing by search, filter and plan, browsing a read-only plan, and
 * deleting a draft from its chip. Today is 14 March 2025 throughout.
 */
#include "planner/ui/CalendarWorkspace.h"
#include "planner/ui/MonthGrid.h"
#include "planner/ui/PlannerPickers.h"
#include "planner/ui/PlannerRowButton.h"
#include "planner/ui/PostDeleteButton.h"
#include "planner/ui/SelectedDaySection.h"

#include "PlannerWorkspaceFixture.h"

#include "ui/AppStyle.h"

#include "support/ScreenGrab.h"
#include "support/WidgetLookup.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

class CalendarWorkspaceView : public PlannerWorkspaceTest {
protected:
    // The workspace is built from whatever state and store point to at this moment, so posts and
    // any replacement state are set up before the call.
    CalendarWorkspace* showWorkspace(QSize size = QSize(1040, 760))
    {
        auto* workspace = new CalendarWorkspace(*state, *store, trash);
        show(workspace, size);
        return workspace;
    }

    // Whether the page has scrolled the selected day's card to its top.
    static bool cardAtTop(CalendarWorkspace* workspace)
    {
        // The card's position is taken within the scrolled content, so it does not change as the
        // page scrolls. A card near the end cannot reach the top, hence the cap: with top at 700
        // and a maximum of 520, 520 counts as arrived. The value must also be above 0, or a page
        // that cannot scroll at all would pass with 0 == 0.
        QScrollBar* bar = workspace->page()->verticalScrollBar();
        const int top = workspace->selectedDayCard()->mapTo(workspace->page()->widget(), QPoint(0, 0)).y();
        return bar->value() > 0 && bar->value() == std::min(top, bar->maximum());
    }
};

} // namespace

TEST_F(CalendarWorkspaceView, MonthButtonsTodayAndCellsMoveTheSelection)
{
    postOn(QStringLiteral("2025-03-20"), QStringLiteral("Teaser"));
    // The window is lower than the default 760, which leaves the page more to scroll; cardAtTop
    // needs it to move.
    CalendarWorkspace* workspace = showWorkspace(QSize(1040, 600));
    EXPECT_EQ(workspace->monthTitle()->text(), QStringLiteral("March 2025"));
    EXPECT_TRUE(workspace->grid()->day(QStringLiteral("2025-03-14"))->cell().isToday);
    EXPECT_TRUE(workspace->grid()->day(QStringLiteral("2025-03-14"))->cell().isSelected);
    saveScreen(*workspace);

    // A click in a cell selects its day and brings the day's card to the top of the page.
    CalendarDay* twentieth = workspace->grid()->day(QStringLiteral("2025-03-20"));
    // The click is sent to the cell itself, 8 pixels in from its bottom right corner, and not to
    // one of its buttons.
    QTest::mouseClick(twentieth, Qt::LeftButton, {}, QPoint(twentieth->width() - 8, twentieth->height() - 8));
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-03-20"));
    // The scroll need not be finished when the click returns, so the test keeps the event loop
    // running until the card arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cardAtTop(workspace); }));
    EXPECT_EQ(workspace->selectedDaySection()->countLabel()->text(), QStringLiteral("1 post in this view"));

    // Changing the month drops the old day of the month: from 20 March the selection goes to 1
    // April, not 20 April.
    QTest::mouseClick(workspace->nextButton(), Qt::LeftButton);
    EXPECT_EQ(state->month(), ContentDates::parse(QStringLiteral("2025-04-01")));
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-04-01"));
    settle();
    EXPECT_EQ(workspace->monthTitle()->text(), QStringLiteral("April 2025"));
    EXPECT_TRUE(workspace->grid()->day(QStringLiteral("2025-04-01"))->cell().isSelected);

    // Two steps back from April pass March and end on 1 February.
    QTest::mouseClick(workspace->previousButton(), Qt::LeftButton);
    QTest::mouseClick(workspace->previousButton(), Qt::LeftButton);
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-02-01"));
    QTest::mouseClick(workspace->todayButton(), Qt::LeftButton);
    // The month is held as its first day, while the selection goes to today itself, the 14th.
    EXPECT_EQ(state->month(), ContentDates::parse(QStringLiteral("2025-03-01")));
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-03-14"));
    EXPECT_EQ(workspace->previousButton()->accessibleName(), QStringLiteral("Previous month"));
    EXPECT_EQ(workspace->nextButton()->accessibleName(), QStringLiteral("Next month"));
}

TEST_F(CalendarWorkspaceView, ChipsOpenPostsAndDaysStartThem)
{
    // The checks below expect chips and rows in the order A, B, C, so an index stands for a known
    // post.
    const ContentPost first = postOn(QStringLiteral("2025-03-20"), QStringLiteral("A first"));
    const ContentPost second = postOn(QStringLiteral("2025-03-20"), QStringLiteral("B second"));
    postOn(QStringLiteral("2025-03-20"), QStringLiteral("C third"));
    CalendarWorkspace* workspace = showWorkspace();

    CalendarDay* twentieth = workspace->grid()->day(QStringLiteral("2025-03-20"));
    // The cell shows two chips, so a third post is what brings up this button.
    ASSERT_TRUE(twentieth->moreButton());
    QTest::mouseClick(twentieth->moreButton(), Qt::LeftButton);
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-03-20"));
    settle();
    // The card lists all three posts, including the one the cell had no chip for.
    EXPECT_EQ(workspace->selectedDaySection()->rows().size(), 3);
    saveScreen(*workspace);

    // Each chip carries the post's trash button.
    twentieth = workspace->grid()->day(QStringLiteral("2025-03-20"));
    // The cell was looked up again after settle(), so the test does not rely on the grid keeping
    // the same widgets. The size check guards the indexing of chips below.
    ASSERT_EQ(twentieth->chips().size(), 2);
    ASSERT_TRUE(twentieth->chips()[0]->deleteButton());
    EXPECT_EQ(twentieth->chips()[0]->deleteButton()->accessibleName(), QStringLiteral("Delete A first"));

    // A chip opens its post in the agenda, its day selected.
    QTest::mouseClick(twentieth->chips()[1]->openButton(), Qt::LeftButton);
    EXPECT_EQ(state->selectedPostID(), second.id);
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-03-20"));
    EXPECT_EQ(state->layout(), ContentPlannerLayout::agenda);

    // A row of the day's card does the same.
    state->setLayout(ContentPlannerLayout::calendar);
    // Opening the chip had switched the layout to the agenda, so it was set back first; otherwise
    // the agenda check below would pass without the row doing anything.
    settle();
    QTest::mouseClick(workspace->selectedDaySection()->rows()[0], Qt::LeftButton);
    EXPECT_EQ(state->selectedPostID(), first.id);
    EXPECT_EQ(state->layout(), ContentPlannerLayout::agenda);

    // The day number starts a post on its day; so does the card's button.
    settle();
    QTest::mouseClick(workspace->grid()->day(QStringLiteral("2025-03-05"))->numberButton(), Qt::LeftButton);
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-03-05"));
    ASSERT_TRUE(state->startingPost());
    EXPECT_EQ(state->startingPost()->plannedDay, QStringLiteral("2025-03-05"));
    // Cleared so that the next check cannot pass on the post started by the day number.
    state->setStartingPost(std::nullopt);
    settle();
    QTest::mouseClick(workspace->selectedDaySection()->addButton(), Qt::LeftButton);
    ASSERT_TRUE(state->startingPost());
    // The card's button takes the selected day, which the click on the day number moved to 5
    // March.
    EXPECT_EQ(state->startingPost()->plannedDay, QStringLiteral("2025-03-05"));
}

TEST_F(CalendarWorkspaceView, SearchFilterAndPlanNarrowTheGridAndCounts)
{
    // TikTok is this post's only destination, so a single mark makes it fully posted. The other
    // two posts stay drafts, one on the same day and one in April.
    content->markPosted(postOn(QStringLiteral("2025-03-20"), QStringLiteral("Release teaser"), ContentKind::video,
                               {ContentDestination::tikTok})
                            .id,
                        ContentDestination::tikTok, true);
    postOn(QStringLiteral("2025-03-20"), QStringLiteral("Studio diary"));
    postOn(QStringLiteral("2025-04-02"), QStringLiteral("April teaser"));
    CalendarWorkspace* workspace = showWorkspace();
    // Recording the only platform moved the post to the day it was posted.
    EXPECT_EQ(workspace->grid()->day(QStringLiteral("2025-03-14"))->countLabel()->text(), QStringLiteral("1"));
    CalendarPostChip* posted = workspace->grid()->day(QStringLiteral("2025-03-14"))->chips().first();
    // A posted chip differs in three ways: the success colour, a struck-out title and a trash
    // button that cannot be used.
    EXPECT_EQ(posted->dotColor(), AppStyle::colors().success);
    EXPECT_TRUE(posted->titleLabel()->font().strikeOut());
    EXPECT_FALSE(posted->deleteButton()->isEnabled());

    // Typed in capitals while the title has "teaser" in small letters, so the match must ignore
    // case.
    QTest::keyClicks(workspace->searchField(), QStringLiteral("TEASER"));
    EXPECT_EQ(state->search(), QStringLiteral("TEASER"));
    settle();
    EXPECT_EQ(workspace->searchField()->placeholderText(), QStringLiteral("Search posts"));
    // A day without matching posts has no count label at all, rather than one showing 0. The 14th
    // keeps "Release teaser"; the 20th holds only "Studio diary", which does not match.
    EXPECT_TRUE(workspace->grid()->day(QStringLiteral("2025-03-14"))->countLabel());
    EXPECT_FALSE(workspace->grid()->day(QStringLiteral("2025-03-20"))->countLabel());

    workspace->filterPicker()->setFocus();
    // One press of Down moves the picker to its next entry, which applies at once without a popup
    // to confirm.
    QTest::keyClick(workspace->filterPicker(), Qt::Key_Down);
    EXPECT_EQ(state->filter(), QStringLiteral("Not posted"));
    settle();
    // Search and filter work together: the only match on this day is already posted, so nothing is
    // left to count.
    EXPECT_FALSE(workspace->grid()->day(QStringLiteral("2025-03-14"))->countLabel());

    // Choosing the plan shows its notes button; a plan song shows its label and link button.
    EXPECT_FALSE(workspace->planNotesButton()->isVisible());
    // This is a copy, so the song reaches the workspace only through saveCampaign.
    ContentCampaign plan = content->campaigns().first();
    plan.song = ContentSongReference{.title = QStringLiteral("Night Drive")};
    content->saveCampaign(plan);
    // The action below holds a reference to this list, so it must live as long as the button can
    // be clicked.
    QList<ContentCampaign> linked;
    state->setSongPlanActions({}, [&](const ContentCampaign& chosen) { linked.append(chosen); });
    workspace->planPicker()->setFocus();
    QTest::keyClick(workspace->planPicker(), Qt::Key_Down);
    EXPECT_EQ(state->campaignID(), plan.id);
    settle();
    EXPECT_TRUE(workspace->planNotesButton()->isVisible());
    EXPECT_EQ(workspace->songLabel()->text(), QStringLiteral("Night Drive"));
    // The song has a title but no songID yet, which is what makes the button offer a link; once
    // songID is set below, the same button reads "Change song".
    EXPECT_EQ(workspace->linkSongButton()->text(), QStringLiteral("Link uploaded song"));
    saveScreen(*workspace);
    QTest::mouseClick(workspace->linkSongButton(), Qt::LeftButton);
    ASSERT_EQ(linked.size(), 1);
    EXPECT_EQ(linked.first().id, plan.id);
    QTest::mouseClick(workspace->planNotesButton(), Qt::LeftButton);
    ASSERT_TRUE(state->editingCampaign());
    EXPECT_EQ(state->editingCampaign()->id, plan.id);

    // Read back from the store so that the second edit starts from the plan as saved.
    plan = content->campaigns().first();
    plan.song->songID = QUuid::createUuid();
    content->saveCampaign(plan);
    settle();
    EXPECT_EQ(workspace->linkSongButton()->text(), QStringLiteral("Change song"));
}

TEST_F(CalendarWorkspaceView, AReadOnlyPlanKeepsBrowsingButNotWriting)
{
    // The file has to be broken before the next store is built, since that store reports itself
    // read-only straight after construction.
    breakPlanFile();
    ContentStore readOnly(QUrl::fromLocalFile(planPath()), clock);
    ASSERT_TRUE(readOnly.readOnly());
    // Done before showWorkspace, which takes the state as it finds it.
    makeState(readOnly);
    CalendarWorkspace* workspace = showWorkspace();
    CalendarDay* fifth = workspace->grid()->day(QStringLiteral("2025-03-05"));
    // Controls that would start a post are disabled, while those that only change what is shown
    // stay enabled.
    EXPECT_FALSE(fifth->numberButton()->isEnabled());
    EXPECT_FALSE(fifth->addButton()->isEnabled());
    EXPECT_FALSE(workspace->selectedDaySection()->addButton()->isEnabled());
    EXPECT_TRUE(workspace->todayButton()->isEnabled());
    EXPECT_TRUE(workspace->nextButton()->isEnabled());
    EXPECT_TRUE(workspace->searchField()->isEnabled());
    EXPECT_TRUE(workspace->filterPicker()->isEnabled());
    QTest::mouseClick(fifth, Qt::LeftButton, {}, QPoint(fifth->width() - 8, fifth->height() - 8));
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-03-05"));
    QTest::mouseClick(workspace->nextButton(), Qt::LeftButton);
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-04-01"));
    // Selecting a day and changing the month must not start a post as a side effect.
    EXPECT_FALSE(state->startingPost());
}

TEST_F(CalendarWorkspaceView, AChipsTrashButtonDeletesTheDraftAndTheGridFollows)
{
    postOn(QStringLiteral("2025-03-20"), QStringLiteral("Keep me"));
    const ContentPost doomed = postOn(QStringLiteral("2025-03-20"), QStringLiteral("Delete me"));
    CalendarWorkspace* workspace = showWorkspace();
    // "Delete me" is expected as the first chip although it was created second. The id check below
    // stops the test before the wrong post could be deleted.
    PostDeleteButton* trashButton = workspace->grid()->day(QStringLiteral("2025-03-20"))->chips()[0]->deleteButton();
    ASSERT_EQ(trashButton->post().id, doomed.id);
    QTest::mouseClick(trashButton, Qt::LeftButton);
    // The first click only opens the confirmation; the draft goes when its button is pressed.
    ASSERT_TRUE(trashButton->confirmation());
    QTest::mouseClick(buttonNamed(*trashButton->confirmation(), QStringLiteral("Delete draft · keep media")),
                      Qt::LeftButton);
    EXPECT_FALSE(content->post(doomed.id));
    // The chosen button keeps the media, so nothing may have been sent to the trash.
    EXPECT_TRUE(trash.trashed().isEmpty());
    settle();
    // The chips are fetched anew after settle(); the earlier trash button belonged to the deleted
    // post's chip and is not used again.
    const QList<CalendarPostChip*> chips = workspace->grid()->day(QStringLiteral("2025-03-20"))->chips();
    ASSERT_EQ(chips.size(), 1);
    EXPECT_EQ(chips[0]->post().title, QStringLiteral("Keep me"));
}
