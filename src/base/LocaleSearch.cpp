/*
 * Folds both strings with ICU under the same option and then searches for one inside the other.
 * Full case folding can change lengths, so "STRASSE" is found in "straße". Accents still count.
 */
#include "base/LocaleSearch.h"

#include <QLocale>

#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace {

icu::UnicodeString toIcu(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

// Turkish and Azerbaijani fold the dotted and dotless i their own way.
uint32_t foldOptions(const QString& locale)
{
    const QString name = locale.isEmpty() ? QLocale().name() : locale;
    // Cuts at an underscore and then at a hyphen, so "tr_TR" and "tr-TR" both give "tr".
    const QString language = name.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    return language == QLatin1String("tr") || language == QLatin1String("az") ? U_FOLD_CASE_EXCLUDE_SPECIAL_I
                                                                              : U_FOLD_CASE_DEFAULT;
}

} // namespace

bool LocaleSearch::contains(const QString& text, const QString& search, const QString& locale)
{
    if (search.isEmpty())
        return true;
    // Under the Turkish option "I" folds to the dotless i, so it no longer matches "i".
    const uint32_t options = foldOptions(locale);
    icu::UnicodeString haystack = toIcu(text);
    icu::UnicodeString needle = toIcu(search);
    haystack.foldCase(options);
    needle.foldCase(options);
    return haystack.indexOf(needle) >= 0;
}
