#include "planner/ContentCalendarActions.h"
#include "planner/ContentDates.h"
#include "planner/ContentPlannerState.h"

#include "library/CreationLibraryFixture.h"

#include "base/UuidSource.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// The planner's state at 2025-03-14 in Chicago, on the fixture's stores.
class ContentCalendarActionsTest : public CreationLibraryTest {
protected:
    void SetUp() override
    {
        CreationLibraryTest::SetUp();
        state = std::make_unique<ContentPlannerState>(
            *content, [this](const QList<ContentAttachment>& files) { store->retainMedia(files, *content); }, clock,
            uuids);
    }

    SequentialUuidSource uuids;
    std::unique_ptr<ContentPlannerState> state;
};

} // namespace

TEST_F(ContentCalendarActionsTest, MovingByMonthsSelectsTheFirstDayAndTodayComesBack)
{
    const std::pair<QString, int> cases[] = {
        {QStringLiteral("2025-03-01"), 1}, {QStringLiteral("2025-03-14"), 1}, {QStringLiteral("2025-03-31"), 1}};
    for (const auto& [day, months] : cases) {
        SCOPED_TRACE(day.toStdString());
        state->setSelectedDay(day);
        ContentCalendarActions::moveMonth(*state, months);
        EXPECT_EQ(state->month(), ContentDates::parse(QStringLiteral("2025-04-01")));
        EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-04-01"));
        ContentCalendarActions::showToday(*state);
    }
    ContentCalendarActions::moveMonth(*state, -3);
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2024-12-01"));
    ContentCalendarActions::showToday(*state);
    EXPECT_EQ(state->month(), ContentDates::parse(QStringLiteral("2025-03-01")));
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-03-14"));
}

TEST_F(ContentCalendarActionsTest, OpeningAddingAndShowingAllPosts)
{
    const ContentPost post = draft();
    ContentCalendarActions::openPost(*state, post);
    EXPECT_EQ(state->selectedPostID(), post.id);
    EXPECT_EQ(state->selectedDay(), post.plannedDay);
    EXPECT_EQ(state->layout(), ContentPlannerLayout::agenda);

    ContentCalendarActions::addOnDay(*state, *ContentDates::parse(QStringLiteral("2025-03-05")));
    EXPECT_EQ(state->selectedDay(), QStringLiteral("2025-03-05"));
    ASSERT_TRUE(state->startingPost());
    EXPECT_EQ(state->startingPost()->plannedDay, QStringLiteral("2025-03-05"));

    state->setCampaignID(campaign.id);
    state->setSearch(QStringLiteral("zzz"));
    state->setFilter(ContentPlannerState::posted());
    ContentCalendarActions::showAllPosts(*state);
    EXPECT_EQ(state->campaignID(), std::nullopt);
    EXPECT_EQ(state->search(), QString());
    EXPECT_EQ(state->filter(), ContentPlannerState::allPosts());
    EXPECT_EQ(state->selectedPostID(), post.id);
}
