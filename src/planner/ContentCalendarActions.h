#pragma once

#include "planner/ContentPost.h"

#include <QDateTime>

class ContentPlannerState;

// What the calendar, the day card and the empty state do to the planner's state. No widgets:
// the views call these and the tests drive them without a display.
namespace ContentCalendarActions {

// The start of the month `months` away, with its first day selected.
void moveMonth(ContentPlannerState& state, int months);
// The current month with today selected, by the planner's clock.
void showToday(ContentPlannerState& state);
// Selects the date's day and starts a new post on it.
void addOnDay(ContentPlannerState& state, const QDateTime& date);
// Selects the post and its planned day in the agenda.
void openPost(ContentPlannerState& state, const ContentPost& post);
// Clears the plan choice, the search and the filter; the selected post stays.
void showAllPosts(ContentPlannerState& state);

} // namespace ContentCalendarActions
