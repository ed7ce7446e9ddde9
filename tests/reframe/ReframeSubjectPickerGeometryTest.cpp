/*
 * Checks the arithmetic behind drawing a subject box on a preview: fitting the frame into 600 ×
 * 360 points, clamping the drawn box to it, testing its size, and normalising it with the vertical
 * axis flipped.
 */
#include "reframe/ReframeSubjectPickerGeometry.h"

#include <gtest/gtest.h>

using namespace ReframeSubjectPickerGeometry;
using Geometry::Point;
using Geometry::Rect;
using Geometry::Size;

TEST(ReframeSubjectPickerGeometryTest, FitsTheFrameInto600By360Points)
{
    // The smaller ratio wins: 600 / 1920 = 0.3125 against 360 / 1080 = 0.333.
    EXPECT_DOUBLE_EQ(scale({1920, 1080}), 0.3125);
    EXPECT_EQ(displaySize({1920, 1080}), (Size{600, 337.5}));
    EXPECT_EQ(displaySize({1080, 1920}), (Size{202.5, 360}));
    EXPECT_EQ(displaySize({64, 48}), (Size{480, 360})); // enlarged
    // An empty side gives 0 instead of a division by zero.
    EXPECT_EQ(scale({0, 48}), 0);
}

TEST(ReframeSubjectPickerGeometryTest, ABoxIsHeldInsideTheImageWhicheverWayItIsDrawn)
{
    const Size display{600, 337.5};
    // The corner at 900 is pulled back to 600, leaving a width of 100.
    EXPECT_EQ(box({500, 100}, {900, 200}, display), (Rect{{500, 100}, {100, 100}}));
    EXPECT_EQ(box({-20, -10}, {50, 400}, display), (Rect{{0, 0}, {50, 337.5}}));
    EXPECT_EQ(box({300, 200}, {100, 50}, display), box({100, 50}, {300, 200}, display));
}

TEST(ReframeSubjectPickerGeometryTest, OnlyABoxOf12PointsEachWayIsUsable)
{
    EXPECT_FALSE(usable(std::nullopt));
    EXPECT_FALSE(usable(Rect{{10, 10}, {11, 40}}));
    EXPECT_FALSE(usable(Rect{{10, 10}, {40, 11.9}}));
    EXPECT_TRUE(usable(Rect{{10, 10}, {12, 12}}));
}

TEST(ReframeSubjectPickerGeometryTest, NormalisesWithTheOriginAtTheLowerLeft)
{
    const Size display{600, 337.5};
    EXPECT_EQ(normalized({{0, 0}, display}, display), (Rect{{0, 0}, {1, 1}}));
    EXPECT_EQ(normalized({{0, 0}, {300, 168.75}}, display), (Rect{{0, 0.5}, {0.5, 0.5}}));
    // The box ends a quarter of the way down, so its lower edge is at 1 − 0.25 = 0.75.
    EXPECT_EQ(normalized({{150, 0}, {150, 84.375}}, display), (Rect{{0.25, 0.75}, {0.25, 0.25}}));
}
