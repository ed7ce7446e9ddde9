#pragma once

// Conversions between Qt and ICU values shared by the planner's date code.

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <cmath>
#include <optional>

namespace IcuText {

inline icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

inline QString fromIcu(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// Milliseconds since 1970 as ICU counts them.
inline UDate toUDate(const QDateTime& date)
{
    return UDate(date.toMSecsSinceEpoch());
}

inline QDateTime fromUDate(UDate date)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(date)), QTimeZone::utc());
}

// The date in the locale's abbreviated style ("Jan 2, 2025" in en_US), with the time in its
// short style when asked; in the user's locale when the name is empty and the system's time zone
// when none is given.
QString localeDate(const QDateTime& date, const QString& locale = {}, const std::optional<QTimeZone>& zone = std::nullopt,
                   bool withTime = false);

} // namespace IcuText
