/*
 * Builds frames from a function of the pixel position and compares single pixels within a
 * tolerance, printing both colours when they differ.
 */
#pragma once

#include "platform/image/FrameImage.h"

#include <gtest/gtest.h>

#include <cmath>

// Small frames for image tests.

// An image whose pixel at absolute (x, y) is f(x, y).
template <typename F>
FrameImage makeImage(const PixelRect& extent, F f)
{
    // The pixels start uninitialized, so the loops below must write the whole extent.
    FrameImage image = FrameImage::uninitialized(extent);
    // Rows and columns count from 0, while f gets absolute positions: with extent.x = 10, column 2
    // asks for x = 12.
    for (int row = 0; row < extent.height; ++row) {
        Rgba* out = image.mutableRow(row);
        for (int column = 0; column < extent.width; ++column)
            out[column] = f(extent.x + column, extent.y + row);
    }
    return image;
}

inline Rgba opaque(float r, float g, float b)
{
    return {r, g, b, 1};
}

inline ::testing::AssertionResult pixelNear(Rgba actual, Rgba expected, float tolerance)
{
    // The tolerance is inclusive and applies to each channel, alpha too; a NaN channel compares
    // false and so fails.
    const bool near = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance
        && std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance;
    if (near)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a
                                         << ") is not within " << tolerance << " of (" << expected.r << ", "
                                         << expected.g << ", " << expected.b << ", " << expected.a << ")";
}

#define EXPECT_PIXEL_NEAR(actual, expected, tolerance) EXPECT_TRUE(pixelNear((actual), (expected), (tolerance)))
