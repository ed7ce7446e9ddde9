/*
 * Runs the blur and sharpening filters on small synthetic images whose correct result can be
 * worked out by hand. An impulse measures the kernel itself, flat images show what happens at
 * borders, and steps show how edges react. One blur treats the outside as clear and grows the
 * image, while the clamped one repeats its edge and keeps the size. For each filter a strength of
 * zero must hand back the input's own buffer rather than a copy.
 */
#include "platform/image/SpatialFilters.h"

#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Spread {
    double total = 0;
    double meanX = 0;
    double deviationX = 0;
    double deviationY = 0;
};

// Moments of the alpha channel around its centre of mass.
Spread spreadOf(const FrameImage& image)
{
    // Each deviation is the root of the mean square minus the squared mean: equal alpha at x = 3
    // and x = 5 gives mean 4, mean square 17 and deviation 1. The image needs some alpha, as a
    // fully clear one divides zero by zero and yields NaN.
    Spread s;
    double sx = 0, sy = 0, sxx = 0, syy = 0;
    const PixelRect e = image.extent();
    for (int y = e.y; y < e.maxY(); ++y) {
        for (int x = e.x; x < e.maxX(); ++x) {
            const double w = image.pixel(x, y).a;
            s.total += w;
            sx += w * x;
            sy += w * y;
            sxx += w * x * x;
            syy += w * y * y;
        }
    }
    s.meanX = sx / s.total;
    s.deviationX = std::sqrt(sxx / s.total - s.meanX * s.meanX);
    s.deviationY = std::sqrt(syy / s.total - (sy / s.total) * (sy / s.total));
    return s;
}

} // namespace

TEST(GaussianBlur, ImpulseSpreadsBySigmaAndGrowsTheExtent)
{
    for (double sigma : {1.0, 2.5, 6.0, 10.0, 20.0}) {
        const FrameImage impulse = makeImage({0, 0, 9, 9}, [](int x, int y) {
            return x == 4 && y == 4 ? Rgba{1, 1, 1, 1} : Rgba{};
        });
        const FrameImage blurred = SpatialFilters::gaussianBlur(impulse, sigma);
        // The extent grows by three sigma, rounded up, on each side: sigma 2.5 gives a pad of 8,
        // so the 9 by 9 image becomes 25 by 25 starting at -8.
        const int pad = static_cast<int>(std::ceil(3 * sigma));
        EXPECT_EQ(blurred.extent(), (PixelRect{-pad, -pad, 9 + 2 * pad, 9 + 2 * pad})) << sigma;
        const Spread s = spreadOf(blurred);
        EXPECT_NEAR(s.total, 1, 0.01) << sigma;
        // The mean stays at 4, not shifted by the pad, because the blurred image keeps the
        // source's coordinates.
        EXPECT_NEAR(s.meanX, 4, 1e-3) << sigma;
        EXPECT_NEAR(s.deviationX, sigma, sigma * 0.03) << sigma;
        EXPECT_NEAR(s.deviationY, sigma, sigma * 0.03) << sigma;
    }
}

TEST(GaussianBlur, KeepsFlatColourInsideAndFadesAtTheEdge)
{
    const FrameImage image = FrameImage::filled({0, 0, 200, 120}, opaque(0.3f, 0.6f, 0.9f));
    EXPECT_TRUE(SpatialFilters::gaussianBlur(image, 0).sharesBuffer(image));
    const FrameImage blurred = SpatialFilters::gaussianBlur(image, 5);
    // The sample lies 60 pixels from the nearest border, twelve sigma, so the clear outside cannot
    // reach it.
    EXPECT_PIXEL_NEAR(blurred.pixel(100, 60), opaque(0.3f, 0.6f, 0.9f), 1e-5f);
    // Outside counts as clear: the edge becomes half transparent, colour stays premultiplied.
    const Rgba edge = blurred.pixel(-1, 60);
    EXPECT_GT(edge.a, 0.3f);
    EXPECT_LT(edge.a, 0.7f);
    // Dividing by alpha undoes the premultiplication. Colour and alpha fade by the same weights,
    // so the ratio remains 0.6.
    EXPECT_NEAR(edge.g / edge.a, 0.6f, 1e-4f);
}

TEST(SharpenLuminance, LeavesFlatAndGreyImagesGreyAndRaisesEdges)
{
    const FrameImage flat = FrameImage::filled({0, 0, 40, 40}, opaque(0.4f, 0.4f, 0.4f));
    EXPECT_TRUE(SpatialFilters::sharpenLuminance(flat, 0).sharesBuffer(flat));
    const FrameImage flatSharpened = SpatialFilters::sharpenLuminance(flat, 2);
    EXPECT_EQ(flatSharpened.extent(), flat.extent());
    // The corner is checked as well as the middle: a filter that took the outside as clear would
    // find an edge here and change the grey.
    EXPECT_PIXEL_NEAR(flatSharpened.pixel(0, 0), opaque(0.4f, 0.4f, 0.4f), 1e-6f);
    EXPECT_PIXEL_NEAR(flatSharpened.pixel(20, 20), opaque(0.4f, 0.4f, 0.4f), 1e-6f);

    // A step from dark to light grey: overshoot on both sides, all channels alike.
    const FrameImage step = makeImage({0, 0, 40, 10}, [](int x, int) {
        return x < 20 ? opaque(0.2f, 0.2f, 0.2f) : opaque(0.6f, 0.6f, 0.6f);
    });
    const FrameImage sharpened = SpatialFilters::sharpenLuminance(step, 1);
    const Rgba dark = sharpened.pixel(19, 5), light = sharpened.pixel(20, 5);
    EXPECT_LT(dark.g, 0.2f);
    EXPECT_GT(light.g, 0.6f);
    EXPECT_FLOAT_EQ(dark.r, dark.g);
    EXPECT_FLOAT_EQ(light.b, light.g);
    // This pixel is 18 columns from the step, so the overshoot must have died out before it.
    EXPECT_PIXEL_NEAR(sharpened.pixel(2, 5), opaque(0.2f, 0.2f, 0.2f), 1e-6f);
}

TEST(GaussianBlurClamped, RepeatsTheEdgeKeepsTheSizeAndSoftensSteps)
{
    for (double sigma : {1.5, 12.0}) {
        // A flat plane stays flat right up to its border.
        const cv::Mat flat(40, 60, CV_32FC1, cv::Scalar(0.75));
        const cv::Mat blurredFlat = SpatialFilters::gaussianBlurClamped(flat, sigma);
        ASSERT_EQ(blurredFlat.size(), flat.size());
        // The extremes cover the whole plane, so a single darkened border pixel fails the test.
        double low = 0, high = 0;
        cv::minMaxLoc(blurredFlat, &low, &high);
        EXPECT_NEAR(low, 0.75, 1e-5) << sigma;
        EXPECT_NEAR(high, 0.75, 1e-5) << sigma;

        // A step from 0 to 1 halfway across becomes a ramp through one half, symmetric about the step.
        cv::Mat step(20, 200, CV_32FC1, cv::Scalar(0));
        step.colRange(100, 200).setTo(1);
        const cv::Mat ramp = SpatialFilters::gaussianBlurClamped(step, sigma);
        // Columns 99 and 100 mirror each other about the step, so their values must add up to one,
        // roughly 0.37 and 0.63 for sigma 1.5.
        const float before = ramp.at<float>(10, 99), after = ramp.at<float>(10, 100);
        EXPECT_GT(before, 0.05f) << sigma;
        EXPECT_LT(before, 0.5f) << sigma;
        EXPECT_NEAR(before + after, 1.0f, 1e-4f) << sigma;
        EXPECT_NEAR(ramp.at<float>(10, 0), 0.0f, 1e-6f) << sigma;
        EXPECT_NEAR(ramp.at<float>(10, 199), 1.0f, 1e-6f) << sigma;
    }
    const cv::Mat plane(4, 4, CV_32FC1, cv::Scalar(1));
    // Equal data pointers prove that nothing was copied.
    EXPECT_EQ(SpatialFilters::gaussianBlurClamped(plane, 0).data, plane.data);
}
