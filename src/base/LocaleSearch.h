#pragma once

#include <QString>

// Case-insensitive "contains" in the user's locale, used by the searches of the song sheets, the
// Create area and the planner. The search text is used as typed: an empty one matches every text.
namespace LocaleSearch {

// The locale is a BCP 47 or POSIX name such as "tr_TR"; empty means the user's locale.
bool contains(const QString& text, const QString& search, const QString& locale = {});

} // namespace LocaleSearch
