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

void encodeLine(const FrameImage& image, int width, int height, int line, float* out)
{
    std::fill_n(out, std::size_t(width) * 3, 0.0f);
    const Line row = imageLine(image, width, height, line);
    const float* encoded = SrgbTransfer::encodedByStep();
    for (int x = row.first; x < row.last; ++x) {
        // Over black, premultiplied colour is the composited colour.
        const Rgba p = row.pixels[x];
        out[3 * x] = encoded[SrgbTransfer::linearStep(p.r)];
        out[3 * x + 1] = encoded[SrgbTransfer::linearStep(p.g)];
        out[3 * x + 2] = encoded[SrgbTransfer::linearStep(p.b)];
    }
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

void writeYuv420(const FrameImage& image, int width, int height, const Yuv420& planes)
{
    if (width <= 0 || height <= 0)
        return;
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    PixelPass::forRows(chromaHeight, width * 2, [&](int begin, int end) {
        std::vector<float> lines[2] = {std::vector<float>(std::size_t(width) * 3),
                                       std::vector<float>(std::size_t(width) * 3)};
        for (int chromaRow = begin; chromaRow < end; ++chromaRow) {
            const int rows = std::min(2, height - 2 * chromaRow);
            for (int i = 0; i < rows; ++i) {
                const int line = 2 * chromaRow + i;
                encodeLine(image, width, height, line, lines[i].data());
                std::uint8_t* luma = planes.y + std::ptrdiff_t(line) * planes.yBytesPerLine;
                const float* c = lines[i].data();
                for (int x = 0; x < width; ++x)
                    luma[x] = byte(16 + 219 * (kr * c[3 * x] + kg * c[3 * x + 1] + kb * c[3 * x + 2]));
            }
            std::uint8_t* cb = planes.cb + std::ptrdiff_t(chromaRow) * planes.cbBytesPerLine;
            std::uint8_t* cr = planes.cr + std::ptrdiff_t(chromaRow) * planes.crBytesPerLine;
            for (int cx = 0; cx < chromaWidth; ++cx) {
                const int columns = std::min(2, width - 2 * cx);
                float r = 0, g = 0, b = 0;
                for (int i = 0; i < rows; ++i) {
                    for (int j = 0; j < columns; ++j) {
                        const float* p = lines[i].data() + 3 * (2 * cx + j);
                        r += p[0], g += p[1], b += p[2];
                    }
                }
                const float scale = 1.0f / float(rows * columns);
                r *= scale, g *= scale, b *= scale;
                const float luma = kr * r + kg * g + kb * b;
                cb[cx] = byte(128 + 224 * (b - luma) / (2 * (1 - kb)));
                cr[cx] = byte(128 + 224 * (r - luma) / (2 * (1 - kr)));
            }
        }
    });
}

} // namespace FramePlanes
