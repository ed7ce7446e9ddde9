/*
 * Checks two ways of turning a double into text: a fixed form that ignores the locale, and a
 * localized form with a minimum and maximum of fraction digits.
 */
#include "base/NumberText.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(NumberText, PrintsDoublesTheWayKeysShowThem)
{
    // Whole numbers keep a ".0", the sign of -0.0 is kept, and the exponent has at least two
    // digits. Exponents start below 0.0001 and from 1e16 up.
    const std::pair<double, const char*> cases[] = {
        {30, "30.0"},
        {2.5, "2.5"},
        {1e-05, "1e-05"},
        {0.0001, "0.0001"},
        {0.1, "0.1"},
        {-0.0, "-0.0"},
        {0, "0.0"},
        {-12.75, "-12.75"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123456789012345.0, "123456789012345.0"},
        {1e16, "1e+16"},
        {1.5e20, "1.5e+20"},
        {2.5e-7, "2.5e-07"},
        {1e100, "1e+100"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::nan(""), "nan"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(NumberText::format(value), QString::fromLatin1(text)) << text;
}

TEST(NumberText, LocalizedKeepsItsFractionDigits)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    struct Case {
        double value;
        int minimum;
        int maximum;
        const char* text;
    };
    // Digits are rounded to the maximum, then trailing zeros are dropped down to the minimum:
    // 2.999 with 0 to 2 digits rounds to 3.00 and prints "3". A negative value that rounds to zero
    // loses its sign.
    const Case cases[] = {
        {2, 0, 2, "2"},          {2.5, 0, 2, "2.5"},      {2.257, 0, 2, "2.26"},   {2.999, 0, 2, "3"},
        {2, 1, 2, "2.0"},        {0.5, 2, 2, "0.50"},     {-1, 2, 2, "-1.00"},     {-0.001, 2, 2, "0.00"},
        {-0.001, 0, 2, "0"},     {1234.5, 0, 2, "1,234.5"}, {7, 0, 0, "7"},        {0.125, 3, 3, "0.125"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberText::localized(c.value, c.minimum, c.maximum, english), QString::fromLatin1(c.text))
            << c.value << " " << c.minimum << ".." << c.maximum;
    EXPECT_EQ(NumberText::localized(-2.5, 0, 2, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("-2,5"));
}
