#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <unicode/calendar.h>

#include <memory>
#include <optional>

// The planner's calendar: Gregorian, en_US, America/Chicago, weeks from Sunday, whatever the
// machine's own settings. Every call builds its own calendar.
namespace ContentCalendar {

// A new planner calendar.
std::unique_ptr<icu::Calendar> calendar();

// "Sun" … "Sat", matching the grid's columns.
QStringList weekdayLabels();

// Midnight of the first of the month that holds the date.
QDateTime monthStart(const QDateTime& date);

// The start of the month that lies `months` months from the month holding the date.
QDateTime addingMonths(int months, const QDateTime& date);

// Whole weeks from Sunday: empty cells before the first and after the last day of the month.
QList<std::optional<QDateTime>> days(const QDateTime& inMonthContaining);

// "March 2025".
QString monthTitle(const QDateTime& date);

// The day of the month, 1 to 31, in Chicago.
int dayNumber(const QDateTime& date);

} // namespace ContentCalendar
