#include "base/NumberText.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

TEST(NumberText, PrintsDoublesTheWayKeysShowThem)
{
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
