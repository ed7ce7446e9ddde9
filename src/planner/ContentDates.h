#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Planner days: "yyyy-MM-dd" strings naming calendar days in America/Chicago, whatever the
// machine's own time zone and locale. A day string stands for the moment its day begins.
namespace ContentDates {

// The day string of the moment; empty for an invalid date.
QString day(const QDateTime& date);

// The beginning of the named day, only for the canonical spelling of a real day.
std::optional<QDateTime> parse(const QString& text);

// The calendar date a valid day string names, read straight from the string; an invalid date
// otherwise. Date pickers use this pair so a picked day never passes through a moment.
QDate calendarDate(const QString& day);
// The day string of a calendar date; empty for an invalid date.
QString dayString(const QDate& date);

// Medium-style date without time ("Jan 2, 2025"); empty for an invalid date.
QString display(const QDateTime& date);

} // namespace ContentDates
