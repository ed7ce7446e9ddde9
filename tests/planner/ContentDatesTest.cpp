#include "planner/ContentCalendar.h"
#include "planner/ContentDates.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <QTimeZone>

#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <gtest/gtest.h>

namespace {

QDateTime utc(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), QTimeZone::utc());
}

// Midnight in Chicago, written out in UTC: CST is UTC−6, CDT UTC−5.
QDateTime chicagoMidnight(int year, int month, int day, int offsetHours)
{
    return utc(year, month, day, offsetHours);
}

QString dayOf(const std::optional<QDateTime>& cell)
{
    return cell ? ContentDates::day(*cell) : QStringLiteral("-");
}

// Runs with another machine time zone and language in ICU and Qt, restoring both afterwards.
class ForeignMachineSettings {
public:
    ForeignMachineSettings()
        : m_zone(icu::TimeZone::createDefault()), m_locale(icu::Locale::getDefault()), m_qtLocale(QLocale())
    {
        icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Asia/Tokyo"));
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale("ar_EG"), status);
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    }
    ~ForeignMachineSettings()
    {
        icu::TimeZone::adoptDefault(m_zone);
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(m_locale, status);
        QLocale::setDefault(m_qtLocale);
    }

private:
    icu::TimeZone* m_zone;
    icu::Locale m_locale;
    QLocale m_qtLocale;
};

} // namespace

TEST(ContentDates, DayIsTheCalendarDayInChicago)
{
    EXPECT_EQ(ContentDates::day(utc(2025, 1, 2, 3)), QStringLiteral("2025-01-01"));
    EXPECT_EQ(ContentDates::day(utc(2025, 1, 2, 6)), QStringLiteral("2025-01-02"));
    EXPECT_EQ(ContentDates::day(utc(2025, 7, 2, 4)), QStringLiteral("2025-07-01")); // summer time
    EXPECT_EQ(ContentDates::day(utc(2025, 7, 2, 5)), QStringLiteral("2025-07-02"));
    // The same moment written in another zone gives the same day.
    const QDateTime tokyo = utc(2025, 1, 2, 3).toTimeZone(QTimeZone("Asia/Tokyo"));
    EXPECT_EQ(ContentDates::day(tokyo), QStringLiteral("2025-01-01"));
    EXPECT_EQ(ContentDates::day(QDateTime()), QString());
}

TEST(ContentDates, ParseGivesTheStartOfTheDayInChicago)
{
    const auto leap = ContentDates::parse(QStringLiteral("2024-02-29"));
    ASSERT_TRUE(leap);
    EXPECT_EQ(*leap, chicagoMidnight(2024, 2, 29, 6));
    EXPECT_EQ(ContentDates::day(*leap), QStringLiteral("2024-02-29"));

    EXPECT_EQ(ContentDates::parse(QStringLiteral("2025-07-01")), chicagoMidnight(2025, 7, 1, 5));
    // Both sides of the spring change of summer time.
    EXPECT_EQ(ContentDates::parse(QStringLiteral("2025-03-09")), chicagoMidnight(2025, 3, 9, 6));
    EXPECT_EQ(ContentDates::parse(QStringLiteral("2025-03-10")), chicagoMidnight(2025, 3, 10, 5));
    EXPECT_EQ(ContentDates::parse(QStringLiteral("2025-12-31")), chicagoMidnight(2025, 12, 31, 6));
}

TEST(ContentDates, ParseRefusesAnythingButTheCanonicalSpellingOfARealDay)
{
    const QStringList refused = {
        QStringLiteral("2025-02-30"),
        QStringLiteral("2025-13-01"),
        QStringLiteral("2025-00-10"),
        QStringLiteral("2025-04-31"),
        QStringLiteral("2023-02-29"),
        QStringLiteral("2025-2-3"),
        QStringLiteral("25-02-03"),
        QStringLiteral(" 2025-02-03"),
        QStringLiteral("2025-02-03 "),
        QStringLiteral("2025-02-03\n"),
        QStringLiteral("2025-02-03 10:00"),
        QStringLiteral("2025-02-03T10:00:00Z"),
        QStringLiteral("2025/02/03"),
        QStringLiteral("+2025-02-03"),
        QString::fromUtf8("٢٠٢٥-٠٢-٠٣"), // Arabic-Indic digits
        QString::fromUtf8("２０２５-０２-０３"), // full-width digits
        QString::fromUtf8("२०२५-०२-०३"),  // Devanagari digits
        QString(),
    };
    for (const QString& text : refused)
        EXPECT_EQ(ContentDates::parse(text), std::nullopt) << text.toStdString();
}

TEST(ContentDates, CalendarDatesMapStraightToDayStrings)
{
    EXPECT_EQ(ContentDates::calendarDate(QStringLiteral("2024-02-29")), QDate(2024, 2, 29));
    EXPECT_EQ(ContentDates::calendarDate(QStringLiteral("2025-12-31")), QDate(2025, 12, 31));
    EXPECT_FALSE(ContentDates::calendarDate(QStringLiteral("2025-02-30")).isValid());
    EXPECT_FALSE(ContentDates::calendarDate(QStringLiteral("2025-2-3")).isValid());
    EXPECT_EQ(ContentDates::dayString(QDate(2025, 1, 2)), QStringLiteral("2025-01-02"));
    EXPECT_EQ(ContentDates::dayString(QDate()), QString());
}

TEST(ContentDates, DisplayIsAMediumEnglishDateInChicago)
{
    EXPECT_EQ(ContentDates::display(utc(2025, 1, 2, 3)), QStringLiteral("Jan 1, 2025"));
    EXPECT_EQ(ContentDates::display(utc(2025, 9, 15, 18)), QStringLiteral("Sep 15, 2025"));
}

TEST(ContentCalendar, WeekdayLabelsStartOnSunday)
{
    EXPECT_EQ(ContentCalendar::weekdayLabels(),
              QStringList({"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    const auto calendar = ContentCalendar::calendar();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->getFirstDayOfWeek(), UCAL_SUNDAY);
}

TEST(ContentCalendar, MonthStartAndStepping)
{
    // 1 March 2025 03:00 UTC is still 28 February in Chicago.
    EXPECT_EQ(ContentCalendar::monthStart(utc(2025, 3, 1, 3)), chicagoMidnight(2025, 2, 1, 6));
    EXPECT_EQ(ContentCalendar::monthStart(utc(2025, 7, 31, 12)), chicagoMidnight(2025, 7, 1, 5));

    const QDateTime january31 = utc(2025, 1, 31, 18);
    EXPECT_EQ(ContentCalendar::addingMonths(1, january31), chicagoMidnight(2025, 2, 1, 6));
    EXPECT_EQ(ContentCalendar::addingMonths(-1, utc(2025, 1, 15, 12)), chicagoMidnight(2024, 12, 1, 6));
    EXPECT_EQ(ContentCalendar::addingMonths(0, january31), chicagoMidnight(2025, 1, 1, 6));
    EXPECT_EQ(ContentCalendar::addingMonths(14, january31), chicagoMidnight(2026, 3, 1, 6));
    // Across the change to summer time the start stays at local midnight.
    EXPECT_EQ(ContentCalendar::addingMonths(3, january31), chicagoMidnight(2025, 4, 1, 5));
}

TEST(ContentCalendar, MonthGridHoldsWholeWeeksFromSunday)
{
    struct Case {
        QDateTime date;
        qsizetype cells;
        int leading;
        int days;
    };
    const Case cases[] = {
        {utc(2015, 2, 14, 12), 28, 0, 28}, // starts on a Sunday
        {utc(2025, 3, 20, 12), 42, 6, 31}, // starts on a Saturday
        {utc(2025, 10, 1, 12), 35, 3, 31}, // starts on a Wednesday, 31 days
        {utc(2024, 5, 10, 12), 35, 3, 31},
        {utc(2025, 4, 10, 12), 35, 2, 30}, // starts on a Tuesday, 30 days
        {utc(2026, 4, 10, 12), 35, 3, 30}, // starts on a Wednesday, 30 days
        {utc(2024, 2, 10, 12), 35, 4, 29}, // leap year
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        const auto grid = ContentCalendar::days(c.date);
        ASSERT_EQ(grid.size(), c.cells);
        EXPECT_EQ(grid.size() % 7, 0);
        for (int i = 0; i < c.leading; ++i)
            EXPECT_FALSE(grid[i]);
        for (int d = 1; d <= c.days; ++d) {
            const auto& cell = grid[c.leading + d - 1];
            ASSERT_TRUE(cell);
            EXPECT_EQ(ContentCalendar::dayNumber(*cell), d);
            EXPECT_EQ(ContentDates::parse(ContentDates::day(*cell)), *cell); // each cell is a day start
        }
        for (qsizetype i = c.leading + c.days; i < grid.size(); ++i)
            EXPECT_FALSE(grid[i]);
    }
    // March 2025 spans the change to summer time: every cell is still local midnight.
    const auto march = ContentCalendar::days(utc(2025, 3, 20, 12));
    EXPECT_EQ(dayOf(march[6]), QStringLiteral("2025-03-01"));
    EXPECT_EQ(march[6 + 8], chicagoMidnight(2025, 3, 9, 6));
    EXPECT_EQ(march[6 + 9], chicagoMidnight(2025, 3, 10, 5));
}

TEST(ContentCalendar, MonthTitleAndDayNumber)
{
    EXPECT_EQ(ContentCalendar::monthTitle(utc(2025, 3, 15, 12)), QStringLiteral("March 2025"));
    EXPECT_EQ(ContentCalendar::monthTitle(utc(2025, 4, 1, 3)), QStringLiteral("March 2025")); // still 31 March
    EXPECT_EQ(ContentCalendar::dayNumber(utc(2025, 4, 1, 3)), 31);
    EXPECT_EQ(ContentCalendar::dayNumber(utc(2025, 4, 1, 6)), 1);
}

TEST(ContentCalendar, MachineTimeZoneAndLanguageChangeNothing)
{
    const ForeignMachineSettings foreign;
    EXPECT_EQ(ContentDates::day(utc(2025, 1, 2, 3)), QStringLiteral("2025-01-01"));
    EXPECT_EQ(ContentDates::parse(QStringLiteral("2024-02-29")), chicagoMidnight(2024, 2, 29, 6));
    EXPECT_EQ(ContentDates::display(utc(2025, 1, 2, 3)), QStringLiteral("Jan 1, 2025"));
    EXPECT_EQ(ContentCalendar::monthTitle(utc(2025, 3, 15, 12)), QStringLiteral("March 2025"));
    EXPECT_EQ(ContentCalendar::days(utc(2025, 3, 20, 12)).size(), 42);
    EXPECT_EQ(ContentCalendar::days(utc(2015, 2, 14, 12)).size(), 28);
    EXPECT_EQ(ContentCalendar::monthStart(utc(2025, 3, 1, 3)), chicagoMidnight(2025, 2, 1, 6));
    const auto calendar = ContentCalendar::calendar();
    ASSERT_TRUE(calendar);
    EXPECT_EQ(calendar->getFirstDayOfWeek(), UCAL_SUNDAY);
}
