/*
 * Runs a table of text, search and locale through a case-insensitive substring search.
 */
#include "base/LocaleSearch.h"

#include <gtest/gtest.h>

TEST(LocaleSearch, CaseInsensitiveContainsAsTyped)
{
    const struct {
        const char* text;
        const char* search;
        const char* locale;
        bool found;
    } cases[] = {
        {"Midnight", "mid", "en_US", true},
        {"Midnight", "NIGHT", "en_US", true},
        {"Midnight", "", "en_US", true},
        {"Midnight", " mid", "en_US", false},
        {"After Midnight", " mid", "en_US", true},
        {"Midnight", "midnight ", "en_US", false},
        {"Straße", "STRASSE", "de_DE", true},
        {"Café", "cafe", "fr_FR", false},
        {"İSTANBUL", "istanbul", "tr_TR", true},
        {"ISTANBUL", "istanbul", "tr_TR", false},
        {"ISTANBUL", "istanbul", "en_US", true},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(LocaleSearch::contains(QString::fromUtf8(entry.text), QString::fromUtf8(entry.search),
                                         QString::fromUtf8(entry.locale)),
                  entry.found)
            << entry.text << " / " << entry.search << " / " << entry.locale;
    }
}
