/*
 * Translates view gestures into short sequences of setter calls on the planner state, which itself
 * announces each real change. Nothing is kept here between calls.
 */
#include "planner/ContentCalendarActions.h"

#include "planner/ContentPlannerState.h"
#include "planner/ContentCalendar.h"
#include "planner/ContentDates.h"

namespace ContentCalendarActions {

void moveMonth(ContentPlannerState& state, int months)
{
    // addingMonths returns a month's start, so the same value serves as the month and as its first
    // day: -1 from March 2025 selects 2025-02-01.
    const QDateTime month = ContentCalendar::addingMonths(months, state.month());
    state.setMonth(month);
    state.setSelectedDay(ContentDates::day(month));
}

void showToday(ContentPlannerState& state)
{
    // One clock reading serves both setters, so month and day agree even at midnight.
    const QDateTime now = state.now();
    state.setMonth(ContentCalendar::monthStart(now));
    state.setSelectedDay(ContentDates::day(now));
}

void addOnDay(ContentPlannerState& state, const QDateTime& date)
{
    state.setSelectedDay(ContentDates::day(date));
    state.newPost(date);
}

void openPost(ContentPlannerState& state, const ContentPost& post)
{
    state.setSelectedPostID(post.id);
    state.setSelectedDay(post.plannedDay);
    state.setLayout(ContentPlannerLayout::agenda);
}

void showAllPosts(ContentPlannerState& state)
{
    state.setCampaignID(std::nullopt);
    state.setSearch({});
    state.setFilter(ContentPlannerState::allPosts());
}

} // namespace ContentCalendarActions
