#pragma once

// Conversions between Qt and ICU values shared by the planner's date code.

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <cmath>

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

} // namespace IcuText
