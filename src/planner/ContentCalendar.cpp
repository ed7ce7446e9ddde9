/*
 * Works out month starts, month grids, month titles and day numbers through ICU in one fixed zone
 * and locale. A moment comes in as a QDateTime, calendarAt loads it into a freshly built calendar,
 * the fields are changed there, and timeOf turns the result back. monthStart is the anchor:
 * addingMonths and days both begin from it, so their arithmetic starts at midnight on the 1st. An
 * ICU failure ends in a fallback value, such as the input date, an empty list, empty text or 0.
 */
#include "ContentCalendar.h"

#include "planner/IcuText.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace ContentCalendar {

namespace {

const char* const chicago = "America/Chicago";

// The calendar set to the moment, or null.
std::unique_ptr<icu::Calendar> calendarAt(const QDateTime& date)
{
    if (!date.isValid())
        return nullptr;
    auto planner = calendar();
    if (!planner)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    planner->setTime(IcuText::toUDate(date), status);
    return U_SUCCESS(status) ? std::move(planner) : nullptr;
}

std::optional<QDateTime> timeOf(const icu::Calendar& planner)
{
    UErrorCode status = U_ZERO_ERROR;
    const UDate time = planner.getTime(status);
    if (U_FAILURE(status))
        return std::nullopt;
    return IcuText::fromUDate(time);
}

// The fields are Chicago wall time, so the result is local midnight; on a January day that is
// 06:00 UTC.
void setMidnight(icu::Calendar& planner)
{
    planner.set(UCAL_HOUR_OF_DAY, 0);
    planner.set(UCAL_MINUTE, 0);
    planner.set(UCAL_SECOND, 0);
    planner.set(UCAL_MILLISECOND, 0);
}

} // namespace

std::unique_ptr<icu::Calendar> calendar()
{
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the zone created here.
    auto planner = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone(chicago),
                                                            icu::Locale("en_US"), status);
    if (U_FAILURE(status))
        return nullptr;
    planner->setFirstDayOfWeek(UCAL_SUNDAY);
    return planner;
}

QStringList weekdayLabels()
{
    return {QStringLiteral("Sun"), QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
            QStringLiteral("Thu"), QStringLiteral("Fri"), QStringLiteral("Sat")};
}

QDateTime monthStart(const QDateTime& date)
{
    auto planner = calendarAt(date);
    if (!planner)
        return date;
    // The month is judged in Chicago: 2025-03-01 03:00 UTC is still February 28 there, so it gives
    // February 1.
    planner->set(UCAL_DATE, 1);
    setMidnight(*planner);
    if (const auto start = timeOf(*planner))
        return *start;
    // No month interval: the start of the date's day.
    planner = calendarAt(date);
    if (!planner)
        return date;
    setMidnight(*planner);
    return timeOf(*planner).value_or(date);
}

QDateTime addingMonths(int months, const QDateTime& date)
{
    const QDateTime start = monthStart(date);
    auto planner = calendarAt(start);
    if (!planner)
        return start;
    UErrorCode status = U_ZERO_ERROR;
    // Starting from the 1st keeps ICU from pinning the day: a month after January 31 would be the
    // last day of February, while January 1 gives February 1. A negative count goes back.
    planner->add(UCAL_MONTH, months, status);
    if (U_FAILURE(status))
        return start;
    return timeOf(*planner).value_or(start);
}

QList<std::optional<QDateTime>> days(const QDateTime& inMonthContaining)
{
    const QDateTime start = monthStart(inMonthContaining);
    auto planner = calendarAt(start);
    if (!planner)
        return {};
    UErrorCode status = U_ZERO_ERROR;
    const int lastDay = planner->getActualMaximum(UCAL_DATE, status);
    const int weekday = planner->get(UCAL_DAY_OF_WEEK, status);
    if (U_FAILURE(status) || lastDay < 1)
        return {};
    // March 2025 begins on a Saturday: weekday 7, first day 1, so (7 - 1 + 7) % 7 = 6 blanks.
    const int leading = (weekday - int(planner->getFirstDayOfWeek()) + 7) % 7;

    QList<std::optional<QDateTime>> cells(leading, std::nullopt);
    for (int day = 1; day <= lastDay; ++day) {
        // Stepping by calendar days rather than 24 hours keeps cells at local midnight across a
        // daylight saving change. A failed step still adds an empty cell, so later days keep their
        // columns.
        auto cell = calendarAt(start);
        UErrorCode addStatus = U_ZERO_ERROR;
        if (cell)
            cell->add(UCAL_DATE, day - 1, addStatus);
        cells.append(cell && U_SUCCESS(addStatus) ? timeOf(*cell) : std::nullopt);
    }
    // For March 2025, 6 blanks and 31 days make 37 cells; the remainder 2 adds 5 blanks, 42 in
    // all.
    if (const qsizetype remainder = cells.size() % 7; remainder != 0)
        cells.append(QList<std::optional<QDateTime>>(7 - remainder, std::nullopt));
    return cells;
}

QString monthTitle(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    const icu::Locale english("en_US");
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(icu::UnicodeString(u"MMMM yyyy"), english, status);
    auto planner = calendar();
    if (U_FAILURE(status) || !planner)
        return {};
    // The formatter takes ownership of the calendar, hence release().
    formatter.adoptCalendar(planner.release());
    formatter.adoptTimeZone(icu::TimeZone::createTimeZone(chicago));
    icu::UnicodeString text;
    formatter.format(IcuText::toUDate(date), text);
    return IcuText::fromIcu(text);
}

int dayNumber(const QDateTime& date)
{
    const auto planner = calendarAt(date);
    if (!planner)
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    const int day = planner->get(UCAL_DATE, status);
    return U_SUCCESS(status) ? day : 0;
}

} // namespace ContentCalendar
