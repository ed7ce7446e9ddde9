/*
 * Places synthetic sources on a canvas and checks where their pixels land, using y coordinates
 * that grow upwards. Ramps encode the source position in the colour, so a placed pixel tells which
 * source point it shows. Quadrant images tell corners and turns apart. The tests cover fill and
 * fit, corner distortion, crop and rotation, then distortions that cannot be used, and finally
 * canvases or sources with nothing to draw.
 */
#include "effects/VideoFramingRenderer.h"

#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using Geometry::Size;

// Red across the source's width, green up its height (bottom-left coordinates).
FrameImage rampSource(int width, int height, int x0 = 0, int y0 = 0)
{
    return makeImage({x0, y0, width, height}, [=](int x, int y) {
        // Samples at pixel centres and subtracts the origin, so the colours depend only on the
        // place within the source. At width 200 red runs from 0.0025 to 0.9975.
        return opaque(float(x - x0 + 0.5) / float(width), float(y - y0 + 0.5) / float(height), 0.25f);
    });
}

// Four colours by quadrant, top-left, top-right, bottom-right, bottom-left as seen.
const Rgba quadrantColours[4] = {opaque(1, 0, 0), opaque(0, 1, 0), opaque(0, 0, 1), opaque(1, 1, 0)};

FrameImage quadrants(int width, int height)
{
    return makeImage({0, 0, width, height}, [=](int x, int y) {
        // Rows count from the bottom, so the upper half has the larger y.
        const bool right = 2 * x >= width, top = 2 * y >= height;
        return quadrantColours[top ? (right ? 1 : 0) : (right ? 2 : 3)];
    });
}

VideoFraming framing(bool fill, double x, double y, double rotation = 0)
{
    return VideoFraming(fill, x, y, 1, 0, 0, rotation);
}

TEST(VideoFramingRenderer, FillWithXZeroPutsTheLeftEdgeOnTheCanvasEdge)
{
    const FrameImage source = rampSource(1920, 1080);
    // Fill scales by the height here, to about 3413 × 1920, and leaves the canvas 2333 pixels too
    // narrow.
    const double scale = 1920.0 / 1080;
    for (double x : {0.0, 0.5}) {
        const FrameImage placed = VideoFramingRenderer::image(source, framing(true, x, 0.5), {1080, 1920});
        ASSERT_EQ(placed.extent(), (PixelRect{0, 0, 1080, 1920}));
        // The free space is negative, so x = 0 puts the edge at 0 and x = 0.5 puts it at about
        // -1166.7.
        const double left = x * (1080 - 1920 * scale); // canvas position of the source's left edge
        for (int column : {0, 500, 1079}) {
            // Maps the canvas pixel's centre back to the source. Column 500 at x = 0.5 gives
            // (500.5 + 1166.7) / 1.778, about 937.8.
            const double sourceX = (column + 0.5 - left) / scale;
            // Within half a source pixel: colours repeat outwards from the edge pixels' centres.
            EXPECT_NEAR(placed.pixel(column, 960).r, sourceX / 1920, 0.5 / 1920) << x << " at " << column;
            EXPECT_FLOAT_EQ(placed.pixel(column, 0).a, 1);
            EXPECT_FLOAT_EQ(placed.pixel(column, 1919).a, 1);
        }
    }
}

TEST(VideoFramingRenderer, FitPlacesThePictureInTheFreeSpace)
{
    const FrameImage source = rampSource(1920, 1080);
    struct Case {
        double y;
        double bottom; // canvas y of the picture's bottom edge (bottom-left space)
    };
    // The picture is 1080 × 607.5; y 0 puts it against the top edge.
    for (const Case& c : {Case{0.5, 656.25}, Case{0, 1312.5}, Case{1, 0}}) {
        const FrameImage placed = VideoFramingRenderer::image(source, framing(false, 0.5, c.y), {1080, 1920});
        // Edges may fall inside a row. For y = 0.5 they are at 656.25 and 1263.75, so rows 656 to
        // 1263 are touched.
        const int bottomRow = int(c.bottom), topRow = int(c.bottom + 607.5);
        EXPECT_EQ(placed.extent().y, bottomRow) << c.y;
        // For y = 0 the top edge is exactly 1920, and the extra row has to be held to the canvas.
        EXPECT_EQ(placed.extent().maxY(), std::min(1920, topRow + 1)) << c.y;
        // The bottom row's alpha is the part of it that is covered: 1 - 0.25 = 0.75 for a bottom
        // edge at 656.25.
        EXPECT_FLOAT_EQ(placed.pixel(540, bottomRow).a, float(1 - (c.bottom - bottomRow))) << c.y;
        EXPECT_FLOAT_EQ(placed.pixel(540, bottomRow + 1).a, 1) << c.y;
        EXPECT_FLOAT_EQ(placed.pixel(540, bottomRow - 1).a, 0) << c.y;
        EXPECT_FLOAT_EQ(placed.pixel(0, bottomRow + 300).a, 1) << c.y;
        EXPECT_FLOAT_EQ(placed.pixel(1079, bottomRow + 300).a, 1) << c.y;
    }
}

TEST(VideoFramingRenderer, DistortionSendsTheSourceCornersToItsPoints)
{
    // Canvas and source of one size, so the placement is the identity.
    const FrameImage source = quadrants(200, 100);
    VideoFraming distorted = framing(true, 0.5, 0.5);
    // Fractions of the canvas with y measured from the top, listed clockwise from the top-left
    // corner.
    distorted.distortion.points = {{0.1, 0.1}, {0.9, 0.05}, {0.95, 0.9}, {0.05, 0.8}};
    const FrameImage placed = VideoFramingRenderer::image(source, distorted, {200, 100});
    // Steps of three pixels from each corner towards the middle. In upward coordinates that is
    // down for the first two corners and up for the others.
    const int inward[4][2] = {{3, -3}, {-3, -3}, {-3, 3}, {3, 3}};
    for (int i = 0; i < 4; ++i) {
        const FramingPoint& p = distorted.distortion.points[i];
        // The point in bottom-left canvas pixels.
        const double x = 200 * p.x, y = 100 * (1 - p.y);
        EXPECT_PIXEL_NEAR(placed.pixel(int(x) + inward[i][0], int(y) + inward[i][1]), quadrantColours[i], 1e-4f) << i;
        EXPECT_FLOAT_EQ(placed.pixel(int(x) - 2 * inward[i][0], int(y) - 2 * inward[i][1]).a, 0) << i;
    }
}

TEST(VideoFramingRenderer, CropHidesEdgesWithoutMovingThePicture)
{
    const FrameImage source = rampSource(200, 100);
    const VideoFraming plain = framing(true, 0.5, 0.5);
    VideoFraming cropped = plain;
    // Cuts the left quarter and the top half. On the 400 × 200 canvas that leaves x from 100 and y
    // below 100.
    cropped.crop = VideoCrop{0.25, 0, 0.5, 0};
    const FrameImage whole = VideoFramingRenderer::image(source, plain, {400, 200});
    const FrameImage kept = VideoFramingRenderer::image(source, cropped, {400, 200});
    EXPECT_EQ(kept.extent(), (PixelRect{100, 0, 300, 100}));
    // Columns 99 and 100 and rows 99 and 100 lie on either side of the cuts. Kept pixels must
    // equal the uncropped ones exactly, so a crop may not shift or resample the picture.
    for (int x : {99, 100, 250, 399}) {
        for (int y : {0, 99, 100, 199})
            EXPECT_EQ(kept.pixel(x, y), x >= 100 && y < 100 ? whole.pixel(x, y) : Rgba{}) << x << ", " << y;
    }

    // With a distortion the crop cuts the distorted picture in the source's own space.
    cropped.distortion.points = {{0.1, 0}, {0.9, 0}, {1, 1}, {0, 1}};
    const FrameImage both = VideoFramingRenderer::image(source, cropped, {200, 100});
    EXPECT_FLOAT_EQ(both.pixel(60, 49).a, 1);
    // The cut stays straight at half height. A crop taken before the distortion would move with
    // the picture, whose middle shifts to about row 55, and this pixel would still show.
    EXPECT_FLOAT_EQ(both.pixel(60, 50).a, 0);
    EXPECT_FLOAT_EQ(both.pixel(49, 20).a, 0);
}

TEST(VideoFramingRenderer, RotationTurnsClockwiseAsSeen)
{
    const FrameImage source = quadrants(100, 100);
    const FrameImage turned = VideoFramingRenderer::image(source, framing(true, 0.5, 0.5, 90), {100, 100});
    // The top-left quadrant moves to the top right.
    EXPECT_PIXEL_NEAR(turned.pixel(75, 75), quadrantColours[0], 1e-5f);
    // The bottom-left quadrant arrives at the top left. Turning the other way would bring the
    // top-right one here.
    EXPECT_PIXEL_NEAR(turned.pixel(25, 75), quadrantColours[3], 1e-5f);
}

TEST(VideoFramingRenderer, UnusableDistortionsAreDrawnUndistorted)
{
    const FrameImage source = rampSource(64, 36, 7, -3);
    const VideoFraming plain = framing(false, 0.2, 0.7);
    const FrameImage expected = VideoFramingRenderer::image(source, plain, {100, 100});
    VideoFraming threePoints = plain;
    // One point short of the four corners that a distortion needs.
    threePoints.distortion.points = {{0, 0}, {1, 0}, {1, 1}};
    VideoFraming collinear = plain;
    // All four points lie on one diagonal, so they enclose no area and define no usable mapping.
    collinear.distortion.points = {{0, 0}, {0.5, 0.5}, {1, 1}, {0.2, 0.2}};
    for (const VideoFraming& odd : {threePoints, collinear}) {
        EXPECT_EQ(VideoFramingRenderer::placement(odd, {64, 36}, {100, 100}), VideoFramingRenderer::placement(plain, {64, 36}, {100, 100}));
        const FrameImage drawn = VideoFramingRenderer::image(source, odd, {100, 100});
        // The norm below needs matrices of equal size, so a mismatch has to end the test here.
        ASSERT_EQ(drawn.extent(), expected.extent());
        EXPECT_EQ(cv::norm(drawn.mat(), expected.mat(), cv::NORM_INF), 0);
    }
    // The source's extent counts from the origin.
    const FrameImage atOrigin = VideoFramingRenderer::image(rampSource(64, 36), plain, {100, 100});
    EXPECT_EQ(cv::norm(atOrigin.mat(), expected.mat(), cv::NORM_INF), 0);
}

TEST(VideoFramingRenderer, PlacementOfAPlainFramingIsItsAffineTransform)
{
    const VideoFraming plain = framing(false, 0.3, 0.6, 20);
    const auto placement = VideoFramingRenderer::placement(plain, {1920, 1080}, {1080, 1920});
    // Without distortion or crop the projective transform must be exactly the framing's own affine
    // one, here with a rotation of 20 degrees, and no clip is set.
    EXPECT_EQ(placement.transform, ProjectiveTransform::affine(plain.transform({1920, 1080}, {1080, 1920})));
    EXPECT_FALSE(placement.clip);
}

TEST(VideoFramingRenderer, NothingIsDrawnOnACanvasWithoutPixels)
{
    const FrameImage source = rampSource(8, 8);
    // Zero, negative, infinite and NaN sizes give no pixel count to allocate, so a null image is
    // expected for each.
    for (const Size canvas : {Size{0, 10}, Size{10, -1}, Size{std::numeric_limits<double>::infinity(), 10},
                              Size{std::numeric_limits<double>::quiet_NaN(), 10}})
        EXPECT_TRUE(VideoFramingRenderer::image(source, framing(true, 0.5, 0.5), canvas).isNull());
    // A null source on a valid canvas gives a null image as well, not a clear one.
    EXPECT_TRUE(VideoFramingRenderer::image(FrameImage(), framing(true, 0.5, 0.5), {10, 10}).isNull());
}

} // namespace
