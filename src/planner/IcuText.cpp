/*
 * Formats a date for display with ICU's medium date style, adding a short time on request, and
 * turns to QLocale when ICU supplies no formatter. An invalid date gives an empty string.
 */
#include "planner/IcuText.h"

#include <QLocale>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

QString IcuText::localeDate(const QDateTime& date, const QString& locale, const std::optional<QTimeZone>& zone,
                            bool withTime)
{
    if (!date.isValid())
        return {};
    const QString name = locale.isEmpty() ? QLocale().name() : locale;
    const icu::Locale icuLocale(name.toUtf8().constData());
    std::unique_ptr<icu::DateFormat> formatter(
        withTime ? icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, icuLocale)
                 : icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, icuLocale));
    if (!formatter) {
        const QLocale fallback(name);
        return withTime ? fallback.toString(date.toLocalTime(), QLocale::ShortFormat)
                        : fallback.toString(date.toLocalTime().date(), QLocale::ShortFormat);
    }
    // adoptTimeZone() takes ownership of the new zone, so it must not be deleted here. Without a
    // zone the formatter keeps ICU's default one.
    if (zone)
        formatter->adoptTimeZone(icu::TimeZone::createTimeZone(toIcu(QString::fromUtf8(zone->id()))));
    icu::UnicodeString text;
    formatter->format(toUDate(date), text);
    return fromIcu(text);
}
