/*
 * Checks the arithmetic that sets preview tiles side by side, fits a surface into a tile and maps
 * times to fractions.
 */
#include "viewer/MosaicLayout.h"

#include <gtest/gtest.h>

struct ColumnCase {
    const char* name;
    double width;
    QList<bool> collapsed;
    QList<double> widths;
};

TEST(MosaicLayout, ColumnWidths)
{
    // Columns that aren't strips share what is left after 1 point between neighbours and 64 per
    // strip: (1000 − 2 − 64) / 2 = 467. Their floor is 180, so five of them overflow a width of
    // 700.
    const QList<ColumnCase> cases{
        {"one strip among three", 1000, {false, true, false}, {467, 64, 467}},
        {"too narrow for five", 700, {false, false, false, false, false}, {180, 180, 180, 180, 180}},
        {"all strips", 500, {true, true}, {64, 64}},
        {"one column", 640, {false}, {640}},
        {"none", 640, {}, {}},
    };
    for (const ColumnCase& c : cases)
        EXPECT_EQ(MosaicLayout::columnWidths(c.width, c.collapsed), c.widths) << c.name;
}

TEST(MosaicLayout, TileSizes)
{
    // A margin of 24 comes off each axis first: 376 × 276 remain, and 276 × 9 / 16 = 155.25.
    EXPECT_EQ(MosaicLayout::surfaceSize({400, 300}, 9.0 / 16.0), QSizeF(155.25, 276));
    EXPECT_EQ(MosaicLayout::surfaceSize({400, 300}, 16.0 / 9.0), QSizeF(376, 211.5));
    // Off the reference canvas the framing control covers the 16:9 canvas around a tall tile.
    EXPECT_EQ(MosaicLayout::coverSize({90, 160}), QSizeF(160.0 * 16 / 9, 160));
    EXPECT_EQ(MosaicLayout::coverSize({160, 90}), QSizeF(160, 90));
    EXPECT_EQ(MosaicLayout::safeAreaRect({200, 100}, {0.1, 0.1, 0.5, 0.8}), QRectF(50, 10, 100, 80));
}

TEST(MosaicLayout, MovementTimes)
{
    EXPECT_DOUBLE_EQ(MosaicLayout::activeFraction(3, 2, 6), 0.25);
    // The fraction isn't held to 1: 0.5 s over 0.001 s gives 500.
    EXPECT_DOUBLE_EQ(MosaicLayout::activeFraction(2.5, 2, 2), 500) << "an empty range counts as 1 ms";
    EXPECT_DOUBLE_EQ(MosaicLayout::keySeekTime(0.5, 2, 6), 4);
}
