/*
 * Converts between moments, day strings and calendar dates, with ICU doing the work in Chicago
 * time. parse is the gatekeeper for day strings: it checks the shape, parses strictly and then
 * formats the result back for comparison. calendarDate relies on it for validity but reads the
 * date from the text itself, so no time zone can shift it.
 */
#include "ContentDates.h"

#include "planner/IcuText.h"

#include <QRegularExpression>

#include <unicode/datefmt.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/parsepos.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace ContentDates {

namespace {

const char* const chicago = "America/Chicago";

// Gregorian calendar in Chicago; null when ICU cannot make one.
std::unique_ptr<icu::Calendar> chicagoCalendar(const icu::Locale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::createTimeZone(chicago), locale, status);
    if (U_FAILURE(status))
        return nullptr;
    return calendar;
}

// A new strict "yyyy-MM-dd" formatter for every use; nothing is shared.
std::unique_ptr<icu::SimpleDateFormat> dayFormatter()
{
    const icu::Locale posix("en_US_POSIX");
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString(u"yyyy-MM-dd"), posix, status);
    auto calendar = chicagoCalendar(posix);
    if (U_FAILURE(status) || !calendar)
        return nullptr;
    formatter->adoptCalendar(calendar.release());
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone(chicago));
    // Leniency is kept in the calendar, so this must come after adoptCalendar. When strict,
    // 2025-02-30 is refused instead of rolling over to March 2.
    formatter->setLenient(false);
    return formatter;
}

QString format(const icu::DateFormat& formatter, const QDateTime& date)
{
    icu::UnicodeString text;
    formatter.format(IcuText::toUDate(date), text);
    return IcuText::fromIcu(text);
}

} // namespace

QString day(const QDateTime& date)
{
    const auto formatter = dayFormatter();
    if (!formatter || !date.isValid())
        return {};
    return format(*formatter, date);
}

std::optional<QDateTime> parse(const QString& text)
{
    // The pattern allows ASCII digits only, and \z refuses a trailing newline that $ would let
    // through.
    static const QRegularExpression shape(QStringLiteral("\\A[0-9]{4}-[0-9]{2}-[0-9]{2}\\z"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const auto formatter = dayFormatter();
    if (!formatter)
        return std::nullopt;
    const icu::UnicodeString source = IcuText::toIcu(text);
    icu::ParsePosition position(0);
    const UDate parsed = formatter->parse(source, position);
    // Parsing may stop early without an error, so the end position must also reach the end of the
    // text.
    if (position.getErrorIndex() >= 0 || position.getIndex() != source.length())
        return std::nullopt;
    const QDateTime date = IcuText::fromUDate(parsed);
    // Only the canonical spelling counts.
    if (format(*formatter, date) != text)
        return std::nullopt;
    return date;
}

QDate calendarDate(const QString& day)
{
    if (!parse(day))
        return {};
    return QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
}

QString dayString(const QDate& date)
{
    if (!date.isValid())
        return {};
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString display(const QDateTime& date)
{
    if (!date.isValid())
        return {};
    const icu::Locale posix("en_US_POSIX");
    // ICU hands back a new formatter that the caller owns, or null when it cannot make one; the
    // pointer takes it over at once.
    std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, posix));
    auto calendar = chicagoCalendar(posix);
    if (!formatter || !calendar)
        return {};
    formatter->adoptCalendar(calendar.release());
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone(chicago));
    return format(*formatter, date);
}

} // namespace ContentDates
