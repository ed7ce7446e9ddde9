/*
 * Checks the image type that the filters work on: coordinates, shared buffers, cropping, the
 * extent of drawn pixels and import from an OpenCV matrix. Copies and translated images refer to
 * the same buffer until one of them is written, so the tests pair sharesBuffer and isUnique with
 * pixel reads on both sides of a write. Several images store each pixel's own coordinates as its
 * colour, which makes a wrong offset visible at once.
 */
#include "platform/image/FrameImage.h"

#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(FrameImage, RowsRunBottomUpInImageCoordinates)
{
    const FrameImage image = makeImage({10, 20, 3, 2}, [](int x, int y) { return opaque(x, y, 0); });
    EXPECT_EQ(image.extent(), (PixelRect{10, 20, 3, 2}));
    EXPECT_EQ(image.row(0)[0], opaque(10, 20, 0));
    // row counts from the bottom of the extent and its pointer from the left edge, so row 1,
    // element 2 is (10 + 2, 20 + 1). pixel takes image coordinates instead.
    EXPECT_EQ(image.row(1)[2], opaque(12, 21, 0));
    EXPECT_EQ(image.pixel(11, 21), opaque(11, 21, 0));
    // Outside the extent is clear.
    EXPECT_EQ(image.pixel(9, 20), Rgba{});
    // The extent ends before 20 + 2, so y = 22 is the first row above it.
    EXPECT_EQ(image.pixel(10, 22), Rgba{});
    EXPECT_TRUE(FrameImage().isNull());
    EXPECT_EQ(FrameImage({0, 0, 2, 2}).pixel(1, 1), Rgba{});
    EXPECT_EQ(FrameImage::filled({0, 0, 2, 2}, {0.5f, 0.5f, 0.5f, 0.5f}).pixel(1, 0), (Rgba{0.5f, 0.5f, 0.5f, 0.5f}));
}

TEST(FrameImage, CopiesShareTheBufferUntilOneIsWritten)
{
    FrameImage original = FrameImage::filled({0, 0, 4, 4}, opaque(1, 0, 0));
    EXPECT_TRUE(original.isUnique());
    FrameImage copy = original;
    EXPECT_TRUE(copy.sharesBuffer(original));
    EXPECT_FALSE(original.isUnique());

    // Writing to a shared image first gives it a buffer of its own. Without that step the red
    // original would change too.
    copy.setPixel(1, 1, opaque(0, 1, 0));
    EXPECT_FALSE(copy.sharesBuffer(original));
    EXPECT_EQ(original.pixel(1, 1), opaque(1, 0, 0));
    EXPECT_EQ(copy.pixel(1, 1), opaque(0, 1, 0));
    // Once the copy has left, the original is the sole holder again and can be written in place.
    EXPECT_TRUE(original.isUnique());
    EXPECT_TRUE(copy.isUnique());

    // A unique buffer is written in place.
    const Rgba* before = copy.row(0);
    copy.setPixel(0, 0, opaque(0, 0, 1));
    EXPECT_EQ(copy.row(0), before);
}

TEST(FrameImage, TranslateAndCrop)
{
    const FrameImage image = makeImage({0, 0, 4, 3}, [](int x, int y) { return opaque(x, y, 0); });

    const FrameImage moved = image.translated(5, -2);
    EXPECT_EQ(moved.extent(), (PixelRect{5, -2, 4, 3}));
    EXPECT_TRUE(moved.sharesBuffer(image));
    // Only the extent moved: (6, −1) less the new origin (5, −2) is the old pixel (1, 1).
    EXPECT_EQ(moved.pixel(6, -1), opaque(1, 1, 0));

    EXPECT_TRUE(image.cropped({-1, -1, 10, 10}).sharesBuffer(image));
    EXPECT_EQ(image.cropped({-1, -1, 10, 10}).extent(), image.extent());

    FrameImage part = image.cropped({1, 1, 2, 5});
    // The crop asks for 5 rows from y = 1, but the image ends at y = 2, so 2 remain.
    EXPECT_EQ(part.extent(), (PixelRect{1, 1, 2, 2}));
    // A cropped image keeps the coordinates of the whole rather than starting again at (0, 0).
    EXPECT_EQ(part.pixel(2, 2), opaque(2, 2, 0));
    EXPECT_EQ(part.pixel(0, 0), Rgba{});
    // Writing the part leaves the whole image alone.
    part.setPixel(1, 1, opaque(9, 9, 9));
    EXPECT_EQ(image.pixel(1, 1), opaque(1, 1, 0));

    EXPECT_TRUE(image.cropped({10, 10, 2, 2}).isNull());
}

// The drawn extent holds every pixel that is not clear, light with no coverage included (it still
// adds under source-over); a clear image has none.
TEST(FrameImage, DrawnExtentHoldsEveryPixelThatIsNotClear)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> drawn;
        Rgba value;
        PixelRect expected;
    };
    const Case cases[] = {
        {"clear", {}, opaque(1, 1, 1), {}},
        {"one pixel", {{7, 4}}, opaque(1, 0, 0), {7, 4, 1, 1}},
        {"corners of a band", {{3, 2}, {9, 6}}, opaque(0, 1, 0), {3, 2, 7, 5}},
        {"light with no coverage", {{12, 7}}, Rgba{0.2f, 0, 0, 0}, {12, 7, 1, 1}},
        {"the whole image", {{2, 1}, {13, 8}}, Rgba{0, 0, 0, 0.5f}, {2, 1, 12, 8}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new image is clear, so the pixels set below are the only ones drawn. It spans x from 2
        // to 13 and y from 1 to 8.
        FrameImage image({2, 1, 12, 8});
        for (const auto& [x, y] : test.drawn)
            image.setPixel(x, y, test.value);
        // Both ends count: columns 3 to 9 are 9 − 3 + 1 = 7 wide and rows 2 to 6 are 5 high.
        EXPECT_EQ(image.drawnExtent(), test.expected);
    }
}

TEST(FrameImage, FromMatChecksTheMatrix)
{
    // OpenCV takes rows before columns, so this matrix matches an extent of width 3 and height 2.
    cv::Mat pixels(2, 3, CV_32FC4, cv::Scalar(0.25, 0.5, 0.75, 1));
    const FrameImage image = FrameImage::fromMat(pixels, {1, 1, 3, 2});
    EXPECT_EQ(image.pixel(3, 2), (Rgba{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_THROW(FrameImage::fromMat(pixels, {0, 0, 2, 2}), std::invalid_argument);
    // The size fits here, so it is the 8-bit element type that is refused.
    EXPECT_THROW(FrameImage::fromMat(cv::Mat(2, 3, CV_8UC4), {0, 0, 3, 2}), std::invalid_argument);
}
