#include "FramePlanes.h"

#include "platform/image/PixelPass.h"
#include "platform/image/SrgbTransfer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace FramePlanes {

namespace {

// One output row (top-down index `line`) of encoded R'G'B' values in 0 to 1, three floats a pixel.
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

// Linear pixels (over black, premultiplied colour is the composited colour) to encoded R'G'B' in
// 0 to 1, three floats a pixel.
void encodePixels(const Rgba* pixels, int count, float* out)
{
    const float* encoded = SrgbTransfer::encodedByStep();
    for (int x = 0; x < count; ++x) {
        const Rgba p = pixels[x];
        out[3 * x] = encoded[SrgbTransfer::linearStep(p.r)];
        out[3 * x + 1] = encoded[SrgbTransfer::linearStep(p.g)];
        out[3 * x + 2] = encoded[SrgbTransfer::linearStep(p.b)];
    }
}

void encodeLine(const FrameImage& image, int width, int height, int line, float* out)
{
    std::fill_n(out, std::size_t(width) * 3, 0.0f);
    const Line row = imageLine(image, width, height, line);
    if (row.last > row.first)
        encodePixels(row.pixels + row.first, row.last - row.first, out + 3 * std::ptrdiff_t(row.first));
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

// A pair of rows from their encoded values (`lines`, three floats a pixel).
void writeRows(const float* const lines[2], int rows, int width, const Yuv420& planes,
               const std::uint8_t* const marks[2])
{
    for (int i = 0; i < rows; ++i) {
        std::uint8_t* luma = planes.y + std::ptrdiff_t(i) * planes.yBytesPerLine;
        const float* c = lines[i];
        const std::uint8_t* marked = marks ? marks[i] : nullptr;
        for (int x = 0; x < width; ++x)
            if (!marked || marked[x])
                luma[x] = byte(16 + 219 * (kr * c[3 * x] + kg * c[3 * x + 1] + kb * c[3 * x + 2]));
    }
    const int chromaWidth = (width + 1) / 2;
    for (int cx = 0; cx < chromaWidth; ++cx) {
        const int columns = std::min(2, width - 2 * cx);
        float r = 0, g = 0, b = 0;
        for (int i = 0; i < rows; ++i) {
            for (int j = 0; j < columns; ++j) {
                const float* p = lines[i] + 3 * (2 * cx + j);
                r += p[0], g += p[1], b += p[2];
            }
        }
        const float scale = 1.0f / float(rows * columns);
        r *= scale, g *= scale, b *= scale;
        const float luma = kr * r + kg * g + kb * b;
        planes.cb[cx] = byte(128 + 224 * (b - luma) / (2 * (1 - kb)));
        planes.cr[cx] = byte(128 + 224 * (r - luma) / (2 * (1 - kr)));
    }
}

} // namespace

void writeYuv420(const FrameImage& image, int width, int height, const Yuv420& planes)
{
    if (width <= 0 || height <= 0)
        return;
    const int chromaHeight = (height + 1) / 2;
    PixelPass::forRows(chromaHeight, width * 2, [&](int begin, int end) {
        std::vector<float> encoded[2] = {std::vector<float>(std::size_t(width) * 3),
                                         std::vector<float>(std::size_t(width) * 3)};
        const float* const lines[2] = {encoded[0].data(), encoded[1].data()};
        for (int chromaRow = begin; chromaRow < end; ++chromaRow) {
            const int rows = std::min(2, height - 2 * chromaRow);
            for (int i = 0; i < rows; ++i)
                encodeLine(image, width, height, 2 * chromaRow + i, encoded[i].data());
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
    thread_local std::vector<float> encoded[2];
    for (int i = 0; i < rows; ++i) {
        encoded[i].resize(std::size_t(width) * 3);
        encodePixels(pixels[i], width, encoded[i].data());
    }
    const float* const lines[2] = {encoded[0].data(), encoded[1].data()};
    writeRows(lines, rows, width, planes, marks);
}

} // namespace FramePlanes
