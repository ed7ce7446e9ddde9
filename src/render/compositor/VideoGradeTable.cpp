#include "VideoGradeTable.h"

#include "platform/image/PixelPass.h"
#include "platform/image/SrgbTransfer.h"
#include "platform/media/MediaVideoFrame.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr int pairCount = 256 * 256;
constexpr float kr = 0.2126f, kb = 0.0722f, kg = 1 - kr - kb;

std::uint32_t chroma(float value)
{
    const long steps = std::lround((value + VideoGradeTable::chromaOffset) * VideoGradeTable::chromaUnit);
    return std::uint32_t(std::clamp(steps, 0L, 4095L));
}

// The code value of the mean of `count` chroma fields, rounded half up and clamped.
std::uint8_t code(std::uint32_t sum, int count)
{
    const int unit = VideoGradeTable::chromaUnit * count;
    const int value = int((sum + std::uint32_t(unit / 2)) / std::uint32_t(unit)) - VideoGradeTable::chromaOffset;
    return std::uint8_t(std::clamp(value, 0, 255));
}

constexpr std::uint32_t field = 4095;

} // namespace

VideoGradeTable::VideoGradeTable(Grade grade)
    : m_grade(std::move(grade)), m_rows(new std::atomic<const Entry*>[pairCount])
{
    for (int i = 0; i < pairCount; ++i)
        m_rows[std::size_t(i)].store(nullptr, std::memory_order_relaxed);
}

VideoGradeTable::~VideoGradeTable() = default;

int VideoGradeTable::rowCount() const
{
    std::lock_guard guard(m_lock);
    return m_count;
}

void VideoGradeTable::make(const std::vector<int>& wanted) const
{
    std::lock_guard guard(m_lock);
    std::vector<int> pairs;
    for (const int pair : wanted)
        if (!m_rows[std::size_t(pair)].load(std::memory_order_relaxed))
            pairs.push_back(pair);
    if (pairs.empty())
        return;
    const int count = int(pairs.size());
    // Each pair's 256 luma codes as one row of a 4:4:4 frame, converted as decoded frames are.
    AVFrame* codes = av_frame_alloc();
    if (!codes)
        throw std::bad_alloc();
    codes->format = AV_PIX_FMT_YUV444P;
    codes->width = 256;
    codes->height = count;
    codes->colorspace = AVCOL_SPC_BT709;
    codes->color_range = AVCOL_RANGE_MPEG;
    codes->color_primaries = AVCOL_PRI_BT709;
    codes->color_trc = AVCOL_TRC_BT709;
    if (av_frame_get_buffer(codes, 0) < 0) {
        av_frame_free(&codes);
        throw std::bad_alloc();
    }
    for (int r = 0; r < count; ++r) {
        std::uint8_t* y = codes->data[0] + std::ptrdiff_t(r) * codes->linesize[0];
        for (int v = 0; v < 256; ++v)
            y[v] = std::uint8_t(v);
        std::fill_n(codes->data[1] + std::ptrdiff_t(r) * codes->linesize[1], 256, std::uint8_t(pairs[size_t(r)] >> 8));
        std::fill_n(codes->data[2] + std::ptrdiff_t(r) * codes->linesize[2], 256, std::uint8_t(pairs[size_t(r)] & 255));
    }
    const MediaVideoFrame frame = MediaVideoFrame::adopt(codes, {});
    av_frame_free(&codes);
    const FrameImage graded = m_grade(frame.toFrameImage());

    std::unique_ptr<Entry[]> block(new Entry[std::size_t(count) * 256]);
    const float* encoded = SrgbTransfer::encodedByStep();
    const PixelRect extent = graded.extent();
    for (int r = 0; r < count; ++r) {
        // Image rows run bottom up; the graded image keeps the frame's extent.
        const Rgba* pixels = graded.row(extent.height - 1 - r);
        Entry* entries = block.get() + std::size_t(r) * 256;
        for (int v = 0; v < 256; ++v) {
            // Over black, premultiplied colour is the composited colour.
            const Rgba p = pixels[v];
            const float red = encoded[SrgbTransfer::linearStep(p.r)];
            const float green = encoded[SrgbTransfer::linearStep(p.g)];
            const float blue = encoded[SrgbTransfer::linearStep(p.b)];
            const float luma = kr * red + kg * green + kb * blue;
            const auto y = std::uint32_t(std::clamp(int(16 + 219 * luma + 0.5f), 0, 255));
            entries[v] = y | chroma(128 + 224 * (blue - luma) / (2 * (1 - kb))) << 8
                         | chroma(128 + 224 * (red - luma) / (2 * (1 - kr))) << 20;
        }
    }
    for (int r = 0; r < count; ++r)
        m_rows[std::size_t(pairs[size_t(r)])].store(block.get() + std::size_t(r) * 256, std::memory_order_release);
    m_blocks.push_back(std::move(block));
    m_count += count;
}

void VideoGradeTable::apply(MediaPixelBuffer& buffer) const
{
    const int width = buffer.width(), height = buffer.height();
    if (width <= 0 || height <= 0)
        return;
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    std::uint8_t* const planes[3] = {buffer.mutablePlane(0), buffer.mutablePlane(1), buffer.mutablePlane(2)};
    const int strides[3] = {buffer.bytesPerLine(0), buffer.bytesPerLine(1), buffer.bytesPerLine(2)};

    // The pairs this frame shows that have no row yet, each once.
    {
        std::vector<std::uint64_t> seen(pairCount / 64, 0);
        std::vector<int> missing;
        for (int cy = 0; cy < chromaHeight; ++cy) {
            const std::uint8_t* cb = planes[1] + std::ptrdiff_t(cy) * strides[1];
            const std::uint8_t* cr = planes[2] + std::ptrdiff_t(cy) * strides[2];
            for (int cx = 0; cx < chromaWidth; ++cx) {
                const int pair = cb[cx] << 8 | cr[cx];
                if (row(cb[cx], cr[cx]))
                    continue;
                std::uint64_t& word = seen[std::size_t(pair) >> 6];
                const std::uint64_t bit = std::uint64_t(1) << (pair & 63);
                if (!(word & bit)) {
                    word |= bit;
                    missing.push_back(pair);
                }
            }
        }
        if (!missing.empty())
            make(missing);
    }

    PixelPass::forRows(chromaHeight, width * 2, [&](int begin, int end) {
        for (int cy = begin; cy < end; ++cy) {
            const int rows = std::min(2, height - 2 * cy);
            std::uint8_t* upper = planes[0] + std::ptrdiff_t(2 * cy) * strides[0];
            std::uint8_t* lower = rows > 1 ? upper + strides[0] : upper;
            std::uint8_t* cb = planes[1] + std::ptrdiff_t(cy) * strides[1];
            std::uint8_t* cr = planes[2] + std::ptrdiff_t(cy) * strides[2];
            const int pairs = width / 2;
            if (rows == 2) {
                // Neighbouring blocks often share their chroma: the row of the last pair is kept.
                int lastPair = -1;
                const Entry* t = nullptr;
                for (int cx = 0; cx < pairs; ++cx) {
                    const int pair = cb[cx] << 8 | cr[cx];
                    if (pair != lastPair) {
                        t = row(cb[cx], cr[cx]);
                        lastPair = pair;
                    }
                    const Entry a = t[upper[2 * cx]], b = t[upper[2 * cx + 1]];
                    const Entry c = t[lower[2 * cx]], d = t[lower[2 * cx + 1]];
                    upper[2 * cx] = std::uint8_t(a), upper[2 * cx + 1] = std::uint8_t(b);
                    lower[2 * cx] = std::uint8_t(c), lower[2 * cx + 1] = std::uint8_t(d);
                    cb[cx] = code(((a >> 8) & field) + ((b >> 8) & field) + ((c >> 8) & field) + ((d >> 8) & field), 4);
                    cr[cx] = code((a >> 20) + (b >> 20) + (c >> 20) + (d >> 20), 4);
                }
            }
            // The last column of an odd width and the last row of an odd height.
            for (int cx = rows == 2 ? pairs : 0; cx < chromaWidth; ++cx) {
                const Entry* t = row(cb[cx], cr[cx]);
                const int columns = std::min(2, width - 2 * cx);
                std::uint32_t sumB = 0, sumR = 0;
                for (int i = 0; i < rows; ++i) {
                    std::uint8_t* line = i == 0 ? upper : lower;
                    for (int j = 0; j < columns; ++j) {
                        const Entry e = t[line[2 * cx + j]];
                        line[2 * cx + j] = std::uint8_t(e);
                        sumB += (e >> 8) & field;
                        sumR += e >> 20;
                    }
                }
                cb[cx] = code(sumB, rows * columns);
                cr[cx] = code(sumR, rows * columns);
            }
        }
    });
}
