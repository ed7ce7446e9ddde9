/*
 * Checks colour lookup through a cube, the sRGB transfer functions, a curve through given points
 * and a sampled table of a function. cubeData turns a function of grid indices into the raw float
 * bytes that ColorCube is built from, so a test can compare lookups with that same function. Image
 * tests feed premultiplied pixels and compute the expected result from the colour with alpha
 * divided out. Where a call has nothing to change, the test looks for a shared buffer instead of
 * equal pixels.
 */
#include "platform/image/ColorCube.h"
#include "platform/image/SrgbTransfer.h"
#include "platform/image/ToneCurve.h"
#include "platform/image/ToneTable.h"

#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A cube whose entry at grid (r, g, b) is f(r, g, b) / (n − 1) per channel.
template <typename F>
QByteArray cubeData(int n, F f)
{
    std::vector<float> values;
    // Red varies fastest and blue slowest, so entry (r, g, b) has index r + n × (g + n × b). With
    // n = 2, grid point (1, 0, 1) is entry 5. Swapping the loops would exchange axes.
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                // f receives indices from 0 to n − 1 and its result is stored unscaled, so f
                // itself must return colours in 0 to 1.
                const Rgb c = f(r, g, b);
                values.insert(values.end(), {c.r, c.g, c.b, 1.0f});
            }
    // This constructor copies the bytes, so the result outlives the local vector.
    return QByteArray(reinterpret_cast<const char*>(values.data()), static_cast<qsizetype>(values.size() * sizeof(float)));
}

// Swaps red and blue and squares green: distinct values at every grid point.
Rgb scrambled(int r, int g, int b, int n)
{
    // n must be at least 2, or this divides by zero. For n = 33 the scale is 1/32, which a float
    // holds exactly.
    const float scale = 1.0f / static_cast<float>(n - 1);
    const float gg = static_cast<float>(g) * scale;
    return {static_cast<float>(b) * scale, gg * gg, static_cast<float>(r) * scale};
}

} // namespace

TEST(ColorCube, A33PointCubeMapsItsGridPointsExactly)
{
    constexpr int n = 33;
    const ColorCube cube(n, cubeData(n, [](int r, int g, int b) { return scrambled(r, g, b, n); }));
    // Steps of 4 and 2 thin out the 33³ points, yet both still reach the last index, 32.
    for (int b = 0; b < n; b += 4)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; r += 2) {
                // Dividing by 32 is exact, so the lookup lands on a grid point and the comparison
                // needs no tolerance.
                const Rgb encoded{r / 32.0f, g / 32.0f, b / 32.0f};
                EXPECT_EQ(cube.lookup(encoded), scrambled(r, g, b, n)) << r << "," << g << "," << b;
            }
    EXPECT_EQ(cube.lookup({1, 1, 1}), scrambled(32, 32, 32, n));
}

TEST(ColorCube, InterpolatesTrilinearlyAndClamps)
{
    const ColorCube identity(2, cubeData(2, [](int r, int g, int b) { return Rgb{float(r), float(g), float(b)}; }));
    EXPECT_EQ(identity.lookup({0.25f, 0.5f, 0.75f}), (Rgb{0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(identity.lookup({-0.5f, 1.5f, 0.5f}), (Rgb{0, 1, 0.5f}));
    // A cube of side 2 needs 8 entries of 4 floats, 128 bytes; 10 bytes are refused.
    EXPECT_THROW(ColorCube(2, QByteArray(10, 0)), std::invalid_argument);
    // Not a number reads inside the table (no cell of its own) and gives not a number.
    const Rgb unknown = identity.lookup({std::nanf(""), 0.5f, 0.25f});
    // One unknown input channel spoils all three outputs, because the weight along red enters
    // every interpolated channel.
    EXPECT_TRUE(std::isnan(unknown.r) && std::isnan(unknown.g) && std::isnan(unknown.b));
}

TEST(ColorCube, LooksUpInSrgbAndMixes)
{
    // Inverts encoded values: linear 0.2 -> encoded e -> 1 − e -> back to linear.
    const ColorCube invert(2, cubeData(2, [](int r, int g, int b) { return Rgb{1.0f - r, 1.0f - g, 1.0f - b}; }));
    const float linear = 0.2f;
    const float expected = SrgbTransfer::toLinear(1 - SrgbTransfer::toEncoded(linear));
    const FrameImage image = FrameImage::filled({0, 0, 2, 2}, {linear * 0.5f, linear * 0.5f, linear * 0.5f, 0.5f});
    EXPECT_PIXEL_NEAR(invert.apply(image).pixel(1, 1), (Rgba{expected * 0.5f, expected * 0.5f, expected * 0.5f, 0.5f}), 1e-6f);

    // The amount mixes in linear light, after decoding: three quarters of the input plus one
    // quarter of the inverted colour.
    const float quarter = linear * 0.75f + expected * 0.25f;
    EXPECT_PIXEL_NEAR(invert.apply(image, 0.25).pixel(0, 0), (Rgba{quarter * 0.5f, quarter * 0.5f, quarter * 0.5f, 0.5f}), 1e-6f);
    EXPECT_TRUE(invert.apply(image, 0).sharesBuffer(image));
}

TEST(SrgbTransfer, KnownValuesAndRoundTrips)
{
    EXPECT_NEAR(SrgbTransfer::toEncoded(0.2140411f), 0.5f, 1e-5f);
    EXPECT_NEAR(SrgbTransfer::toLinear(0.5f), 0.2140411f, 1e-6f);
    EXPECT_FLOAT_EQ(SrgbTransfer::toLinear(1), 1);
    EXPECT_FLOAT_EQ(SrgbTransfer::toEncoded(-0.2140411f), -SrgbTransfer::toEncoded(0.2140411f));
    for (int code = 0; code < 256; ++code) {
        const float linear = SrgbTransfer::linearFromByte(static_cast<std::uint8_t>(code));
        // Adding 0.5 before the cast rounds to the nearest code, so a small error in the curve
        // cannot drop a byte to the one below.
        EXPECT_EQ(static_cast<int>(SrgbTransfer::encodedFromLinearClamped(linear) * 255 + 0.5f), code);
    }
    EXPECT_EQ(SrgbTransfer::encodedFromLinearClamped(-1), 0);
    EXPECT_EQ(SrgbTransfer::encodedFromLinearClamped(7), 1);
}

TEST(ToneCurve, PassesThroughItsPointsAndExtendsAlongItsEnds)
{
    const ToneCurve curve({{0, 0.015}, {0.25, 0.21}, {0.5, 0.51}, {0.75, 0.8}, {1, 0.97}});
    EXPECT_DOUBLE_EQ(curve.value(0), 0.015);
    EXPECT_NEAR(curve.value(0.25), 0.21, 1e-12);
    EXPECT_NEAR(curve.value(0.5), 0.51, 1e-12);
    EXPECT_NEAR(curve.value(0.75), 0.8, 1e-12);
    EXPECT_NEAR(curve.value(1), 0.97, 1e-12);
    // Beyond the ends the curve is a straight line.
    const double slope = curve.value(1.2) - curve.value(1.1);
    EXPECT_NEAR(curve.value(1.3) - curve.value(1.2), slope, 1e-12);
    EXPECT_GT(slope, 0);

    const ToneCurve straight({{0, 0}, {1, 1}});
    EXPECT_DOUBLE_EQ(straight.value(0.3), 0.3);

    // Dividing by alpha 0.5 gives (0.5, 0.25, 0.75), three of the curve's own points, so the
    // expected values can be read from the list above.
    const FrameImage image = FrameImage::filled({0, 0, 1, 1}, {0.25f, 0.125f, 0.375f, 0.5f});
    EXPECT_PIXEL_NEAR(curve.apply(image).pixel(0, 0),
                      (Rgba{0.51f * 0.5f, 0.21f * 0.5f, 0.8f * 0.5f, 0.5f}), 1e-5f);

    EXPECT_THROW(ToneCurve({{0, 0}}), std::invalid_argument);
    // Two points with the same x leave no defined slope between them.
    EXPECT_THROW(ToneCurve({{0, 0}, {0, 1}}), std::invalid_argument);
}

TEST(ToneTable, SampledPowerCurvesStayWithinAMillionthAndFallBackOutside)
{
    const auto exact = [](float x) { return static_cast<float>(std::pow(static_cast<double>(x), 1 / 2.4)); };
    const ToneTable table(exact);
    double worst = 0;
    // Multiplying rather than adding spreads the samples evenly by ratio, so the steep part near
    // zero is tested as densely as the rest.
    for (double x = 2e-6; x <= 1; x *= 1.0007) {
        const float v = static_cast<float>(x);
        worst = std::max(worst, std::abs(double(table(v)) - exact(v)) / exact(v));
    }
    EXPECT_LT(worst, 1e-6);
    EXPECT_EQ(table(1), 1);
    // Outside the sampled range the function itself answers.
    EXPECT_EQ(table(4), exact(4));
    EXPECT_EQ(table(1e-7f), exact(1e-7f));
    EXPECT_EQ(table(0), 0);
    EXPECT_TRUE(std::isnan(table(std::nanf(""))));
}
