#include "FramePlanes.h"

#include "platform/image/PixelPass.h"
#include "platform/image/SrgbTransfer.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace FramePlanes {

namespace {

// The row of the image at top-down index `line` within [0, width): the pixels [first, last) and
// a pointer that `x` indexes directly; none when the row lies outside the image.
struct Line {
    const Rgba* pixels = nullptr;
    int first = 0;
    int last = 0;
};

Line imageLine(const FrameImage& image, int width, int height, int line)
{
    const PixelRect extent = image.extent();
    const int y = height - 1 - line; // bottom-up coordinate of the row
    if (image.isNull() || y < extent.y || y >= extent.maxY())
        return {};
    return {image.row(y - extent.y) - extent.x, std::max(0, extent.x), std::min(width, extent.maxX())};
}

// One row of encoded R'G'B' values in 0 to 1, a channel an array.
struct Encoded {
    std::vector<float> r, g, b;
    std::vector<int> steps; // of the encoding table, four a pixel, while encoding

    void resize(int width)
    {
        for (std::vector<float>* channel : {&r, &g, &b})
            channel->resize(std::size_t(width));
        steps.resize(4 * std::size_t(width));
    }
};

// The steps of the encoding table of `count` linear values, four at a time: SrgbTransfer::linearStep.
void linearSteps(const float* __restrict values, int count, int* __restrict steps)
{
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 scale = _mm_set1_ps(float(SrgbTransfer::linearSteps)), half = _mm_set1_ps(0.5f);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128 v = _mm_loadu_ps(values + i);
        // Above 0 and below 1 the value, else 0 or 1; not a number is not above 0.
        const __m128 below = _mm_cmplt_ps(v, one);
        const __m128 clamped =
            _mm_and_ps(_mm_cmpgt_ps(v, zero), _mm_or_ps(_mm_and_ps(below, v), _mm_andnot_ps(below, one)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(steps + i),
                         _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(clamped, scale), half)));
    }
    for (; i < count; ++i)
        steps[i] = SrgbTransfer::linearStep(values[i]);
}

// Linear pixels (over black, premultiplied colour is the composited colour) to encoded R'G'B' in
// 0 to 1, from column `at` of the row: the steps of every channel (alpha too, so that the loop
// runs over consecutive values), then one load from the table each, which on the processors
// measured beats the AVX2 gather instruction.
void encodePixels(const Rgba* pixels, int count, Encoded& row, int at = 0)
{
    static_assert(sizeof(Rgba) == 4 * sizeof(float));
    const int* steps = row.steps.data();
    linearSteps(&pixels->r, 4 * count, row.steps.data());
    const float* encoded = SrgbTransfer::encodedByStep();
    float* __restrict r = row.r.data() + at;
    float* __restrict g = row.g.data() + at;
    float* __restrict b = row.b.data() + at;
    for (int x = 0; x < count; ++x) {
        r[x] = encoded[steps[4 * x]];
        g[x] = encoded[steps[4 * x + 1]];
        b[x] = encoded[steps[4 * x + 2]];
    }
}

void encodeLine(const FrameImage& image, int width, int height, int line, Encoded& out)
{
    for (std::vector<float>* channel : {&out.r, &out.g, &out.b})
        std::fill_n(channel->begin(), width, 0.0f);
    const Line row = imageLine(image, width, height, line);
    if (row.last > row.first)
        encodePixels(row.pixels + row.first, row.last - row.first, out, row.first);
}

std::uint8_t byte(float value)
{
    return std::uint8_t(std::clamp(int(value + 0.5f), 0, 255));
}

constexpr float kr = 0.2126f, kb = 0.0722f, kg = 1 - kr - kb;

} // namespace

void writeBgra(const FrameImage& image, int width, int height, std::uint8_t* pixels, int bytesPerLine)
{
    if (width <= 0 || height <= 0)
        return;
    const std::uint8_t* codes = SrgbTransfer::encodedBytesByStep();
    PixelPass::forRows(height, width, [&](int begin, int end) {
        for (int line = begin; line < end; ++line) {
            auto* out = reinterpret_cast<std::uint32_t*>(pixels + std::ptrdiff_t(line) * bytesPerLine);
            const Line row = imageLine(image, width, height, line);
            const int first = std::min(row.first, width), last = std::max(row.last, first);
            std::fill(out, out + first, 0xff000000u);
            for (int x = first; x < last; ++x) {
                // Over black, premultiplied colour is the composited colour.
                const Rgba p = row.pixels[x];
                out[x] = 0xff000000u | std::uint32_t(codes[SrgbTransfer::linearStep(p.r)]) << 16
                         | std::uint32_t(codes[SrgbTransfer::linearStep(p.g)]) << 8
                         | codes[SrgbTransfer::linearStep(p.b)];
            }
            std::fill(out + last, out + width, 0xff000000u);
        }
    });
}

namespace {

// The luma codes of one row (vectorised).
[[gnu::target_clones("avx2", "default")]] void lumaCodes(const float* __restrict r, const float* __restrict g,
                                                         const float* __restrict b, int width,
                                                         std::uint8_t* __restrict luma)
{
    for (int x = 0; x < width; ++x)
        luma[x] = byte(16 + 219 * (kr * r[x] + kg * g[x] + kb * b[x]));
}

// The Cb and Cr codes of one chroma sample from the sums of its pixels' values.
inline void chromaCodes(float r, float g, float b, float scale, std::uint8_t& cb, std::uint8_t& cr)
{
    r *= scale, g *= scale, b *= scale;
    const float luma = kr * r + kg * g + kb * b;
    cb = byte(128 + 224 * (b - luma) / (2 * (1 - kb)));
    cr = byte(128 + 224 * (r - luma) / (2 * (1 - kr)));
}

// Encoded values from one column of a row.
struct Channels {
    const float* r;
    const float* g;
    const float* b;
};

Channels channels(const Encoded& row, std::size_t at = 0)
{
    return {row.r.data() + at, row.g.data() + at, row.b.data() + at};
}

// The chroma of `pairs` whole 2 × 2 blocks of two rows, each the mean of its four pixels
// (vectorised; the sums in the order of the blocks' tail below).
[[gnu::target_clones("avx2", "default")]] void chromaPairs(Channels upper, Channels lower, int pairs,
                                                           std::uint8_t* __restrict cb, std::uint8_t* __restrict cr)
{
    const float* __restrict r0 = upper.r;
    const float* __restrict g0 = upper.g;
    const float* __restrict b0 = upper.b;
    const float* __restrict r1 = lower.r;
    const float* __restrict g1 = lower.g;
    const float* __restrict b1 = lower.b;
    for (int cx = 0; cx < pairs; ++cx) {
        const int x = 2 * cx;
        float r = 0, g = 0, b = 0;
        r += r0[x], g += g0[x], b += b0[x];
        r += r0[x + 1], g += g0[x + 1], b += b0[x + 1];
        r += r1[x], g += g1[x], b += b1[x];
        r += r1[x + 1], g += g1[x + 1], b += b1[x + 1];
        chromaCodes(r, g, b, 1.0f / 4, cb[cx], cr[cx]);
    }
}

// The chroma row of a pair of rows (`rows` 1 or 2) from their encoded values.
void writeChroma(const Channels lines[2], int rows, int width, std::uint8_t* cb, std::uint8_t* cr)
{
    const int chromaWidth = (width + 1) / 2;
    int cx = 0;
    if (rows == 2) {
        cx = width / 2;
        chromaPairs(lines[0], lines[1], cx, cb, cr);
    }
    for (; cx < chromaWidth; ++cx) {
        const int columns = std::min(2, width - 2 * cx);
        float r = 0, g = 0, b = 0;
        for (int i = 0; i < rows; ++i) {
            const Channels& line = lines[i];
            for (int j = 0; j < columns; ++j) {
                const int x = 2 * cx + j;
                r += line.r[x], g += line.g[x], b += line.b[x];
            }
        }
        chromaCodes(r, g, b, 1.0f / float(rows * columns), cb[cx], cr[cx]);
    }
}

// A pair of rows from their encoded values.
void writeRows(const Channels lines[2], int rows, int width, const Yuv420& planes, const std::uint8_t* const marks[2])
{
    for (int i = 0; i < rows; ++i) {
        std::uint8_t* luma = planes.y + std::ptrdiff_t(i) * planes.yBytesPerLine;
        const Channels& c = lines[i];
        const std::uint8_t* marked = marks ? marks[i] : nullptr;
        if (!marked) {
            lumaCodes(c.r, c.g, c.b, width, luma);
            continue;
        }
        for (int x = 0; x < width; ++x)
            if (marked[x])
                luma[x] = byte(16 + 219 * (kr * c.r[x] + kg * c.g[x] + kb * c.b[x]));
    }
    writeChroma(lines, rows, width, planes.cb, planes.cr);
}

} // namespace

void writeYuv420(const FrameImage& image, int width, int height, const Yuv420& planes)
{
    if (width <= 0 || height <= 0)
        return;
    const int chromaHeight = (height + 1) / 2;
    PixelPass::forRows(chromaHeight, width * 2, [&](int begin, int end) {
        Encoded encoded[2];
        encoded[0].resize(width);
        encoded[1].resize(width);
        const Channels lines[2] = {channels(encoded[0]), channels(encoded[1])};
        for (int chromaRow = begin; chromaRow < end; ++chromaRow) {
            const int rows = std::min(2, height - 2 * chromaRow);
            for (int i = 0; i < rows; ++i)
                encodeLine(image, width, height, 2 * chromaRow + i, encoded[i]);
            writeRows(lines, rows, width,
                      {planes.y + std::ptrdiff_t(2 * chromaRow) * planes.yBytesPerLine, planes.yBytesPerLine,
                       planes.cb + std::ptrdiff_t(chromaRow) * planes.cbBytesPerLine, planes.cbBytesPerLine,
                       planes.cr + std::ptrdiff_t(chromaRow) * planes.crBytesPerLine, planes.crBytesPerLine},
                      nullptr);
        }
    });
}

void writeYuv420Rows(const Rgba* const pixels[2], int rows, int width, const Yuv420& planes,
                     const std::uint8_t* const marks[2])
{
    if (width <= 0 || rows <= 0)
        return;
    thread_local Encoded encoded[2];
    for (int i = 0; i < rows; ++i) {
        if (encoded[i].r.size() < std::size_t(width))
            encoded[i].resize(width);
        encodePixels(pixels[i], width, encoded[i]);
    }
    const Channels lines[2] = {channels(encoded[0]), channels(encoded[1])};
    writeRows(lines, rows, width, planes, marks);
}

void writeYuv420Runs(const Rgba* pixels, std::size_t count, const Yuv420Run* runs, std::size_t runCount)
{
    if (count == 0)
        return;
    // Encoded, and their luma found, all at once.
    thread_local Encoded encoded;
    thread_local std::vector<std::uint8_t> luma;
    if (encoded.r.size() < count)
        encoded.resize(int(count));
    if (luma.size() < count)
        luma.resize(count);
    encodePixels(pixels, int(count), encoded);
    lumaCodes(encoded.r.data(), encoded.g.data(), encoded.b.data(), int(count), luma.data());
    for (std::size_t k = 0; k < runCount; ++k) {
        const Yuv420Run& run = runs[k];
        if (run.width <= 0 || run.rows <= 0)
            continue;
        for (int i = 0; i < run.rows; ++i)
            std::copy_n(luma.data() + run.offset + std::size_t(i) * std::size_t(run.width), run.width,
                        run.planes.y + std::ptrdiff_t(i) * run.planes.yBytesPerLine);
        const Channels lines[2] = {channels(encoded, run.offset),
                                   channels(encoded, run.offset + std::size_t(run.width))};
        writeChroma(lines, run.rows, run.width, run.planes.cb, run.planes.cr);
    }
}

} // namespace FramePlanes
