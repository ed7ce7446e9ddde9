/*
 * Pins both directions between hex colour strings and QColor. Reading turns unusable text into
 * white, so callers get no error to handle, while writing gives no string for an invalid colour.
 */
#include "effects/Creator3DColorText.h"

#include <gtest/gtest.h>

TEST(Creator3DColorTextTest, ReadsDigitsWithoutNumberSignsElseWhite)
{
    const struct {
        QString text;
        QColor expected;
    } cases[] = {
        {QStringLiteral("F4EEE2"), QColor(0xF4, 0xEE, 0xE2)},
        {QStringLiteral("#ff8000"), QColor(255, 128, 0)},
        {QStringLiteral("##6c#7fa9"), QColor(0x6C, 0x7F, 0xA9)},
        {QStringLiteral("12FF8000"), QColor(255, 128, 0)}, // the low 24 bits of a 32-bit number
        {QString(), QColor(255, 255, 255)},
        {QStringLiteral("orange"), QColor(255, 255, 255)},
        {QStringLiteral("-12"), QColor(255, 255, 255)},
        {QStringLiteral("1FFFFFFFF"), QColor(255, 255, 255)}, // beyond 32 bits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Creator3DColorText::color(c.text), c.expected);
    }
}

TEST(Creator3DColorTextTest, WritesSixUpperCaseDigits)
{
    // Half of 255 is 127.5, and it has to come out as 80 hex (128), not 7F.
    EXPECT_EQ(Creator3DColorText::text(QColor::fromRgbF(1, 0.5, 0)), QStringLiteral("FF8000"));
    EXPECT_EQ(Creator3DColorText::text(QColor(0x6c, 0x7f, 0xa9)), QStringLiteral("6C7FA9"));
    EXPECT_EQ(Creator3DColorText::text(QColor::fromHsvF(0, 0, 1)), QStringLiteral("FFFFFF"));
    // A default-constructed QColor is invalid, which is distinct from black, so the result is
    // empty rather than 000000.
    EXPECT_EQ(Creator3DColorText::text(QColor()), std::nullopt);
    // Round trip through the reader.
    EXPECT_EQ(Creator3DColorText::text(Creator3DColorText::color(QStringLiteral("#a1b2c3"))), QStringLiteral("A1B2C3"));
}
