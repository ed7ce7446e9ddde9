#include "platform/image/FramePlanes.h"

#include "platform/image/SrgbTransfer.h"

#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace {

constexpr std::uint8_t sentinel = 0xA5;

const Rgba red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1}, black{0, 0, 0, 1};

// The three planes of a width × height frame, each row padded with sentinel bytes.
struct Planes {
    int width, height, chromaWidth, chromaHeight;
    std::vector<std::uint8_t> y, cb, cr;

    Planes(int w, int h)
        : width(w), height(h), chromaWidth((w + 1) / 2), chromaHeight((h + 1) / 2),
          y(std::size_t((w + 3) * h), sentinel), cb(std::size_t((chromaWidth + 3) * chromaHeight), sentinel),
          cr(std::size_t((chromaWidth + 3) * chromaHeight), sentinel)
    {
    }

    FramePlanes::Yuv420 view() { return {y.data(), width + 3, cb.data(), chromaWidth + 3, cr.data(), chromaWidth + 3}; }
    int luma(int x, int row) const { return y[std::size_t(row * (width + 3) + x)]; }
    std::array<int, 2> chroma(int x, int row) const
    {
        const std::size_t at = std::size_t(row * (chromaWidth + 3) + x);
        return {cb[at], cr[at]};
    }
};

} // namespace

TEST(FramePlanesTest, KnownColoursInBT709VideoRange)
{
    const struct {
        const char* name;
        Rgba colour;
        int y, cb, cr;
    } cases[] = {
        {"black", black, 16, 128, 128},   {"white", white, 235, 128, 128},  {"red", red, 63, 102, 240},
        {"green", green, 173, 42, 26},    {"blue", blue, 32, 240, 118},     {"brighter than white", {4, 4, 4, 1}, 235, 128, 128},
        {"below black", {-1, -1, -1, 1}, 16, 128, 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Planes planes(4, 2);
        FramePlanes::writeYuv420(FrameImage::filled({0, 0, 4, 2}, c.colour), 4, 2, planes.view());
        EXPECT_EQ(planes.luma(0, 0), c.y);
        EXPECT_EQ(planes.luma(3, 1), c.y);
        EXPECT_EQ(planes.chroma(1, 0), (std::array<int, 2>{c.cb, c.cr}));
    }
}

TEST(FramePlanesTest, BgraBytesRoundTripTheTransferCurve)
{
    const std::uint8_t r = 200, g = 17, b = 90;
    const Rgba colour{SrgbTransfer::linearFromByte(r), SrgbTransfer::linearFromByte(g), SrgbTransfer::linearFromByte(b), 1};
    std::vector<std::uint8_t> pixels(std::size_t(3 * 20), sentinel); // 3 rows of 4 pixels and 4 spare bytes
    FramePlanes::writeBgra(FrameImage::filled({0, 0, 4, 3}, colour), 4, 3, pixels.data(), 20);
    for (int row = 0; row < 3; ++row) {
        for (int x = 0; x < 4; ++x) {
            const std::uint8_t* p = pixels.data() + row * 20 + 4 * x;
            EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), (std::array<int, 4>{b, g, r, 255}));
        }
        EXPECT_EQ(pixels[std::size_t(row * 20 + 16)], sentinel);
    }
}

// Half-covered, transparent and uncovered pixels are drawn over black; rows run top down from
// the image's bottom-up coordinates.
TEST(FramePlanesTest, TransparentAndUncoveredPixelsAreOverBlack)
{
    // Columns 1 to 3 of rows 0 and 1 (bottom up) of a 4 × 3 frame.
    FrameImage image = makeImage({1, 0, 3, 2}, [](int x, int) {
        switch (x) {
        case 1: return Rgba{0.5f, 0, 0, 0.5f}; // half-transparent red, premultiplied
        case 2: return Rgba{0, 0, 0, 0};
        default: return white;
        }
    });
    std::vector<std::uint8_t> pixels(std::size_t(4 * 4 * 3), sentinel);
    FramePlanes::writeBgra(image, 4, 3, pixels.data(), 16);
    const auto at = [&](int x, int line) {
        const std::uint8_t* p = pixels.data() + line * 16 + 4 * x;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    const int half = int(SrgbTransfer::encodedFromLinearClamped(0.5f) * 255 + 0.5f);
    EXPECT_EQ(at(0, 2), (std::array<int, 4>{0, 0, 0, 255}));    // outside the extent
    EXPECT_EQ(at(1, 2), (std::array<int, 4>{0, 0, half, 255})); // bottom line is image row 0
    EXPECT_EQ(at(2, 1), (std::array<int, 4>{0, 0, 0, 255}));
    EXPECT_EQ(at(3, 1), (std::array<int, 4>{255, 255, 255, 255}));
    EXPECT_EQ(at(3, 0), (std::array<int, 4>{0, 0, 0, 255})); // top line: above the extent

    Planes planes(4, 3);
    FramePlanes::writeYuv420(image, 4, 3, planes.view());
    EXPECT_EQ(planes.luma(2, 2), 16);
    EXPECT_EQ(planes.luma(3, 2), 235);
    EXPECT_EQ(planes.luma(0, 0), 16);
}

// With odd sides the last chroma column and row average only the pixels that exist.
TEST(FramePlanesTest, OddSizesAverageOnlyExistingPixels)
{
    // 5 × 3: the last column blue, the top line green, red elsewhere.
    const FrameImage image = makeImage({0, 0, 5, 3}, [](int x, int y) { return x == 4 ? blue : y == 2 ? green : red; });
    Planes planes(5, 3);
    FramePlanes::writeYuv420(image, 5, 3, planes.view());
    ASSERT_EQ(planes.chromaWidth, 3);
    ASSERT_EQ(planes.chromaHeight, 2);
    EXPECT_EQ(planes.luma(0, 0), 173);
    EXPECT_EQ(planes.luma(4, 0), 32);
    EXPECT_EQ(planes.luma(0, 2), 63);
    EXPECT_EQ(planes.chroma(2, 0), (std::array<int, 2>{240, 118})); // lines 0 and 1 of column 4: blue
    EXPECT_EQ(planes.chroma(2, 1), (std::array<int, 2>{240, 118})); // line 2 alone
    EXPECT_EQ(planes.chroma(1, 1), (std::array<int, 2>{102, 240})); // line 2 of columns 2 and 3: red
    // Line 0 green over line 1 red: the chroma of the mean encoded colour (0.5, 0.5, 0).
    EXPECT_EQ(planes.chroma(0, 0), (std::array<int, 2>{72, 133}));
    // The padding after each row stays as it was.
    EXPECT_EQ(planes.y[5], sentinel);
    EXPECT_EQ(planes.cb[3], sentinel);
    EXPECT_EQ(planes.cr[std::size_t(6 + 3)], sentinel);
}

// Values outside 0 to 1, infinities and not-a-number clamp to the ends of the byte range.
TEST(FramePlanesTest, BgraClampsValuesOutsideTheRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        float value;
        int byte;
    } cases[] = {
        {"negative", -0.25f, 0}, {"not a number", nan, 0}, {"minus infinity", -inf, 0},
        {"brighter than white", 3, 255}, {"infinity", inf, 255}, {"just below white", 0.99999f, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::array<std::uint8_t, 4> pixel{};
        FramePlanes::writeBgra(FrameImage::filled({0, 0, 1, 1}, Rgba{c.value, c.value, c.value, 1}), 1, 1,
                               pixel.data(), 4);
        EXPECT_EQ((std::array<int, 4>{pixel[0], pixel[1], pixel[2], pixel[3]}),
                  (std::array<int, 4>{c.byte, c.byte, c.byte, 255}));
    }
}

// An image reaching past either side of the frame writes only the frame's own pixels.
TEST(FramePlanesTest, BgraCutsImagesReachingPastTheFrame)
{
    const struct {
        const char* name;
        PixelRect extent;
        std::array<int, 4> whiteColumns; // 1 where column x is white
    } cases[] = {
        {"wider on both sides", {-3, 0, 10, 1}, {1, 1, 1, 1}},
        {"from the left into column 1", {-5, 0, 7, 1}, {1, 1, 0, 0}},
        {"from column 2 past the right", {2, 0, 9, 1}, {0, 0, 1, 1}},
        {"wholly right of the frame", {6, 0, 3, 1}, {0, 0, 0, 0}},
        {"wholly left of the frame", {-6, 0, 3, 1}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> pixels(20, sentinel); // one row of 4 pixels and 4 spare bytes
        FramePlanes::writeBgra(FrameImage::filled(c.extent, white), 4, 1, pixels.data(), 16);
        for (int x = 0; x < 4; ++x) {
            const int level = c.whiteColumns[std::size_t(x)] ? 255 : 0;
            const std::uint8_t* p = pixels.data() + 4 * x;
            EXPECT_EQ((std::array<int, 4>{p[0], p[1], p[2], p[3]}), (std::array<int, 4>{level, level, level, 255}))
                << "column " << x;
        }
        EXPECT_EQ(pixels[16], sentinel);
    }
}

namespace {

// Linear values of every kind: outside 0 to 1, infinities, not-a-number, signed zero, the ends of
// the range and values between the curve's steps.
std::vector<Rgba> unusualPixels(int count)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float values[] = {nan, -inf, -1, -0.0f, 0, 1e-9f, 0.0031308f, 0.2f, 0.5f, 0.7371f, 0.99999f, 1, 1.0001f,
                            3, inf, 0.5f / 65535, 0.18f};
    const int kinds = int(std::size(values));
    std::vector<Rgba> pixels(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        pixels[std::size_t(i)] = Rgba{values[i % kinds], values[(3 * i + 5) % kinds], values[(7 * i + 2) % kinds], 1};
    return pixels;
}

std::uint8_t code(float value)
{
    return std::uint8_t(std::clamp(int(value + 0.5f), 0, 255));
}

} // namespace

// A pair of rows: luma from each pixel's encoded values, chroma from their mean over each block of
// up to 2 × 2, whatever the values, the width and the number of rows.
TEST(FramePlanesTest, RowsOfUnusualValuesEncodeEachPixel)
{
    constexpr float kr = 0.2126f, kb = 0.0722f, kg = 1 - kr - kb;
    const auto encoded = [](const Rgba& p) {
        return std::array<float, 3>{SrgbTransfer::encodedFromLinearClamped(p.r),
                                    SrgbTransfer::encodedFromLinearClamped(p.g),
                                    SrgbTransfer::encodedFromLinearClamped(p.b)};
    };
    for (int rows = 1; rows <= 2; ++rows) {
        for (int width = 1; width <= 19; ++width) {
            SCOPED_TRACE(testing::Message() << rows << " rows of " << width);
            const std::vector<Rgba> pixels = unusualPixels(2 * width + rows);
            const Rgba* const lines[2] = {pixels.data() + rows, pixels.data() + rows + width};
            Planes planes(width, 2);
            FramePlanes::writeYuv420Rows(lines, rows, width, planes.view());
            for (int x = 0; x < (width + 1) / 2; ++x) {
                float sum[3] = {0, 0, 0};
                int samples = 0;
                for (int i = 0; i < rows; ++i) {
                    for (int j = 2 * x; j < std::min(2 * x + 2, width); ++j) {
                        const std::array<float, 3> e = encoded(lines[i][j]);
                        EXPECT_EQ(planes.luma(j, i), code(16 + 219 * (kr * e[0] + kg * e[1] + kb * e[2])))
                            << "at " << j << ", " << i;
                        for (int c = 0; c < 3; ++c)
                            sum[c] += e[c];
                        ++samples;
                    }
                }
                const float r = sum[0] / float(samples), g = sum[1] / float(samples), b = sum[2] / float(samples);
                const float luma = kr * r + kg * g + kb * b;
                EXPECT_EQ(planes.chroma(x, 0), (std::array<int, 2>{code(128 + 224 * (b - luma) / (2 * (1 - kb))),
                                                                   code(128 + 224 * (r - luma) / (2 * (1 - kr)))}))
                    << "at " << x;
            }
            EXPECT_EQ(planes.luma(width, 0), sentinel);
            EXPECT_EQ(planes.chroma(planes.chromaWidth, 0)[0], sentinel);
            if (rows == 1) {
                EXPECT_EQ(planes.luma(0, 1), sentinel);
            }
        }
    }
}

// Runs written at once come out as each written alone, and touch nothing else.
TEST(FramePlanesTest, RunsWrittenAtOnceMatchEachWrittenAlone)
{
    // Runs of one and two rows, odd and even widths, at odd columns of a 40 × 6 frame.
    const struct {
        int rows, width, x, line;
    } shapes[] = {{2, 1, 0, 0},  {2, 7, 3, 0},  {1, 4, 12, 4}, {2, 16, 20, 2},
                  {1, 9, 31, 4}, {2, 2, 38, 4}, {2, 13, 5, 2}};
    std::size_t count = 0;
    for (const auto& shape : shapes)
        count += std::size_t(shape.rows * shape.width);
    const std::vector<Rgba> pixels = unusualPixels(int(count));
    Planes together(40, 6), alone(40, 6);
    std::vector<FramePlanes::Yuv420Run> runs;
    std::size_t offset = 0;
    for (const auto& shape : shapes) {
        const auto at = [&](Planes& planes) {
            const FramePlanes::Yuv420 v = planes.view();
            return FramePlanes::Yuv420{v.y + shape.line * v.yBytesPerLine + shape.x, v.yBytesPerLine,
                                       v.cb + shape.line / 2 * v.cbBytesPerLine + shape.x / 2, v.cbBytesPerLine,
                                       v.cr + shape.line / 2 * v.crBytesPerLine + shape.x / 2, v.crBytesPerLine};
        };
        runs.push_back({offset, shape.rows, shape.width, at(together)});
        const Rgba* const lines[2] = {pixels.data() + offset, pixels.data() + offset + shape.width};
        FramePlanes::writeYuv420Rows(lines, shape.rows, shape.width, at(alone));
        offset += std::size_t(shape.rows * shape.width);
    }
    FramePlanes::writeYuv420Runs(pixels.data(), count, runs.data(), runs.size());
    EXPECT_EQ(together.y, alone.y);
    EXPECT_EQ(together.cb, alone.cb);
    EXPECT_EQ(together.cr, alone.cr);
}
