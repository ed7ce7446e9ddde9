/*
 * Applies a colour grade to 8-bit planes with halved chroma by looking up each pixel's luma and
 * chroma codes in a large table. The table is filled on demand: applying it first collects the
 * chroma pairs of the frame that have no row yet, has the grade computed for those in one batch,
 * and only then lets parallel loops read the entries. Atomic bits record which rows exist, and a
 * lock serialises their making. Entries keep chroma finer than a code value, so that averaging
 * over a block is rounded to whole codes just once.
 */
#include "VideoGradeTable.h"

#include "platform/image/PixelPass.h"
#include "platform/image/SrgbTransfer.h"
#include "platform/media/MediaVideoFrame.h"

extern "C" {
#include <libavutil/frame.h>
}

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// A pair is cb * 256 + cr and owns a row of 256 entries, one per luma code. For cb 100, cr 150 and
// luma 50 the pair is 25750, its row starts at 6592000 and the entry is 6592050.
constexpr int pairCount = 256 * 256;
// The BT.709 luma weights. Green is derived from the other two so that they sum to 1, which keeps
// greys free of chroma.
constexpr float kr = 0.2126f, kb = 0.0722f, kg = 1 - kr - kb;

// The offset leaves room for values below zero, and the unit keeps a fraction of a code value.
// Clamping to 12 bits prevents a value from spilling into the neighbouring field of the entry.
std::uint32_t chroma(float value)
{
    const long steps = std::lround((value + VideoGradeTable::chromaOffset) * VideoGradeTable::chromaUnit);
    return std::uint32_t(std::clamp(steps, 0L, 4095L));
}

// The code value of the mean of `count` chroma fields, rounded half up and clamped.
std::uint8_t code(std::uint32_t sum, int count)
{
    // The offset comes off after the division, so rounding works on a number that is not negative.
    // Without the offset, fields for 100.5, 100.5, 101 and 101 in eighths sum to 3224; adding 16
    // and dividing by 32 gives 101.
    const int unit = VideoGradeTable::chromaUnit * count;
    const int value = int((sum + std::uint32_t(unit / 2)) / std::uint32_t(unit)) - VideoGradeTable::chromaOffset;
    return std::uint8_t(std::clamp(value, 0, 255));
}

// Mask of one 12-bit chroma field. An entry holds the luma code in bits 0 to 7, cb in bits 8 to 19
// and cr in bits 20 to 31.
constexpr std::uint32_t field = 4095;


using Entry = VideoGradeTable::Entry;

// Two luma rows and the chroma row of their 2 × 2 blocks.
struct Rows {
    const std::uint8_t* upper;
    const std::uint8_t* lower;
    const std::uint8_t* cb;
    const std::uint8_t* cr;
};

struct TargetRows {
    std::uint8_t* upper;
    std::uint8_t* lower;
    std::uint8_t* cb;
    std::uint8_t* cr;
};

// Whole 2 × 2 blocks [first, last) of two luma rows and their chroma samples.
void applyBlocks(const Entry* entries, Rows in, TargetRows out, int first, int last)
{
    for (int cx = first; cx < last; ++cx) {
        // The four pixels of a block share one chroma sample and so one row of the table.
        const Entry* t = entries + (std::size_t(in.cb[cx]) << 16 | std::size_t(in.cr[cx]) << 8);
        // All four entries are fetched before anything is written, so the source and target planes
        // may be the same memory.
        const Entry a = t[in.upper[2 * cx]], b = t[in.upper[2 * cx + 1]];
        const Entry c = t[in.lower[2 * cx]], d = t[in.lower[2 * cx + 1]];
        out.upper[2 * cx] = std::uint8_t(a), out.upper[2 * cx + 1] = std::uint8_t(b);
        out.lower[2 * cx] = std::uint8_t(c), out.lower[2 * cx + 1] = std::uint8_t(d);
        // The grade can give each of the four pixels a different chroma, so the block gets their
        // mean. The cr field is topmost and needs no mask after the shift.
        out.cb[cx] = code(((a >> 8) & field) + ((b >> 8) & field) + ((c >> 8) & field) + ((d >> 8) & field), 4);
        out.cr[cx] = code((a >> 20) + (b >> 20) + (c >> 20) + (d >> 20), 4);
    }
}

// Eight sums of four chroma fields in 1/8 as their means, rounded half up, in code values clamped
// into bytes.
[[gnu::target("avx2")]] inline __m128i chromaCodes(__m256i sum, __m256i half, __m256i offset)
{
    // Shifting by 5 divides by 32, that is four fields in steps of 1/8. The two saturating packs
    // that follow do the clamping to 0 to 255, matching code().
    const __m256i value = _mm256_sub_epi32(_mm256_srli_epi32(_mm256_add_epi32(sum, half), 5), offset);
    const __m256i words = _mm256_packs_epi32(value, value);  // per half: its 4 values twice
    const __m256i bytes = _mm256_packus_epi16(words, words); // per half: its 4 values four times
    return _mm_unpacklo_epi32(_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1));
}

// The same eight blocks at a time with gathers; answers the blocks done.
[[gnu::target("avx2")]] int applyWide(const Entry* entries, Rows in, TargetRows out, int count)
{
    // The gathers read entries as signed ints, which leaves their bits unchanged. The fields are
    // taken out with logical shifts, so a set top bit is not smeared.
    const auto* table = reinterpret_cast<const int*>(entries);
    const __m256i low = _mm256_set1_epi32(255), mask = _mm256_set1_epi32(int(field));
    const __m256i half = _mm256_set1_epi32(2 * VideoGradeTable::chromaUnit);
    const __m256i offset = _mm256_set1_epi32(VideoGradeTable::chromaOffset);
    const __m128i evens = _mm_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i odds = _mm_setr_epi8(1, 3, 5, 7, 9, 11, 13, 15, -1, -1, -1, -1, -1, -1, -1, -1);
    int cx = 0;
    // Each round reads 16 luma bytes per row and 8 of each chroma plane, never past the given
    // blocks. With 13 blocks it does 8 and leaves 5 to applyBlocks().
    for (; cx + 8 <= count; cx += 8) {
        const __m256i blue = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in.cb + cx)));
        const __m256i red = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in.cr + cx)));
        const __m256i base = _mm256_or_si256(_mm256_slli_epi32(blue, 16), _mm256_slli_epi32(red, 8));
        __m256i sumB = _mm256_setzero_si256(), sumR = _mm256_setzero_si256();
        for (int i = 0; i < 2; ++i) {
            const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>((i == 0 ? in.upper : in.lower) + 2 * cx));
            const __m256i left = _mm256_cvtepu8_epi32(_mm_shuffle_epi8(pixels, evens));
            const __m256i right = _mm256_cvtepu8_epi32(_mm_shuffle_epi8(pixels, odds));
            const __m256i a = _mm256_i32gather_epi32(table, _mm256_or_si256(base, left), 4);
            const __m256i b = _mm256_i32gather_epi32(table, _mm256_or_si256(base, right), 4);
            sumB = _mm256_add_epi32(sumB, _mm256_add_epi32(_mm256_and_si256(_mm256_srli_epi32(a, 8), mask),
                                                           _mm256_and_si256(_mm256_srli_epi32(b, 8), mask)));
            sumR = _mm256_add_epi32(sumR, _mm256_add_epi32(_mm256_srli_epi32(a, 20), _mm256_srli_epi32(b, 20)));
            // Luma codes back into bytes, evens and odds interleaved again.
            const __m256i pairs = _mm256_or_si256(_mm256_and_si256(a, low), _mm256_slli_epi32(_mm256_and_si256(b, low), 8));
            // Each value is at most 65535, so the unsigned saturation changes nothing and the
            // bytes come out in pixel order.
            const __m128i packed = _mm_packus_epi32(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>((i == 0 ? out.upper : out.lower) + 2 * cx), packed);
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out.cb + cx), chromaCodes(sumB, half, offset));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out.cr + cx), chromaCodes(sumR, half, offset));
    }
    return cx;
}

} // namespace

VideoGradeTable::VideoGradeTable(Grade grade)
    // Left uninitialised on purpose: a row is written before any frame reads it.
    : m_grade(std::move(grade)), m_entries(new Entry[std::size_t(pairCount) * 256]),
      m_made(new std::atomic<std::uint64_t>[pairCount / 64])
{
    // No pair has a row at first. Relaxed stores are enough because no other thread can know the
    // object yet.
    for (int i = 0; i < pairCount / 64; ++i)
        m_made[std::size_t(i)].store(0, std::memory_order_relaxed);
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
    // Looked at again under the lock, since another thread may have made some of these rows after
    // the caller's check.
    for (const int pair : wanted)
        if (!made(pair))
            pairs.push_back(pair);
    if (pairs.empty())
        return;
    const int count = int(pairs.size());
    // Each pair's 256 luma codes as one row of a 4:4:4 frame, converted as decoded frames are.
    AVFrame* codes = av_frame_alloc();
    if (!codes)
        throw std::bad_alloc();
    // Full chroma resolution gives each pixel its own sample, so the unrelated pairs in
    // neighbouring rows are not mixed by chroma upsampling.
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
    // Neighbouring pixels here are unrelated colours, so the grade must treat each pixel by
    // itself. It runs with the lock held; if it throws, no bit has been set and the pairs are made
    // on a later call.
    const FrameImage graded = m_grade(frame.toFrameImage());

    const float* encoded = SrgbTransfer::encodedByStep();
    const PixelRect extent = graded.extent();
    for (int r = 0; r < count; ++r) {
        // Image rows run bottom up; the graded image keeps the frame's extent.
        const Rgba* pixels = graded.row(extent.height - 1 - r);
        Entry* entries = m_entries.get() + (std::size_t(pairs[size_t(r)]) << 8);
        for (int v = 0; v < 256; ++v) {
            // Over black, premultiplied colour is the composited colour.
            const Rgba p = pixels[v];
            const float red = encoded[SrgbTransfer::linearStep(p.r)];
            const float green = encoded[SrgbTransfer::linearStep(p.g)];
            const float blue = encoded[SrgbTransfer::linearStep(p.b)];
            const float luma = kr * red + kg * green + kb * blue;
            // Limited-range luma, where adding 0.5 before the truncation rounds: 0 gives 16, 1
            // gives 235 and 0.4 gives 104.
            const auto y = std::uint32_t(std::clamp(int(16 + 219 * luma + 0.5f), 0, 255));
            // The divisors scale the colour differences to at most 0.5 either way. Pure blue has
            // luma 0.0722, so its cb is 128 + 224 * 0.5 = 240, while a grey gives 128 for both.
            entries[v] = y | chroma(128 + 224 * (blue - luma) / (2 * (1 - kb))) << 8
                         | chroma(128 + 224 * (red - luma) / (2 * (1 - kr))) << 20;
        }
    }
    // The bits go up after all entries are written, and the release order keeps it so for other
    // threads. Pair 25750 is bit 22 of word 402.
    for (const int pair : pairs)
        m_made[std::size_t(pair) >> 6].fetch_or(std::uint64_t(1) << (pair & 63), std::memory_order_release);
    m_count += count;
}

void VideoGradeTable::apply(MediaPixelBuffer& buffer) const
{
    // Grades in place, which works because each block is read before it is written.
    apply(Planes::of(buffer), 0, 0, buffer);
}

// The offset counts luma pixels: left 10 starts at chroma column 5. Even offsets keep the target's
// blocks aligned with the source's chroma samples, and the source must hold the whole target-sized
// rectangle from there.
void VideoGradeTable::apply(const Planes& source, int left, int top, MediaPixelBuffer& target) const
{
    const int width = target.width(), height = target.height();
    if (width <= 0 || height <= 0)
        return;
    // Rounded up, so an odd last column or row still has its chroma sample: a width of 1921 has
    // 961.
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    const std::uint8_t* const from[3] = {source.data[0] + std::ptrdiff_t(top) * source.stride[0] + left,
                                         source.data[1] + std::ptrdiff_t(top / 2) * source.stride[1] + left / 2,
                                         source.data[2] + std::ptrdiff_t(top / 2) * source.stride[2] + left / 2};
    std::uint8_t* const to[3] = {target.mutablePlane(0), target.mutablePlane(1), target.mutablePlane(2)};
    const int strides[3] = {target.bytesPerLine(0), target.bytesPerLine(1), target.bytesPerLine(2)};

    // The pairs this frame shows that have no row yet, each once; runs of one pair are looked at
    // once. A row whose pairs all have theirs is passed over after one look at each, without
    // branching on them: those bits are read relaxed, and taking the lock once after the look
    // orders the rows' making (under the lock) before their entries are read.
    {
        std::vector<std::uint64_t> seen;
        std::vector<int> missing;
        for (int cy = 0; cy < chromaHeight; ++cy) {
            const std::uint8_t* cb = from[1] + std::ptrdiff_t(cy) * source.stride[1];
            const std::uint8_t* cr = from[2] + std::ptrdiff_t(cy) * source.stride[2];
            std::uint64_t absent = 0;
            for (int cx = 0; cx < chromaWidth; ++cx) {
                const int pair = cb[cx] << 8 | cr[cx];
                // Bit 0 of the shifted word tells whether the pair has a row. The higher bits
                // belong to other pairs, so only bit 0 of the collected result means anything.
                absent |= ~(m_made[std::size_t(pair) >> 6].load(std::memory_order_relaxed) >> (pair & 63));
            }
            if (!(absent & 1))
                continue;
            int last = -1;
            for (int cx = 0; cx < chromaWidth; ++cx) {
                const int pair = cb[cx] << 8 | cr[cx];
                if (pair == last)
                    continue;
                last = pair;
                if (made(pair))
                    continue;
                // This bitmap is allocated only once a missing pair turns up, so a frame whose
                // rows all exist costs no allocation.
                if (seen.empty())
                    seen.assign(pairCount / 64, 0);
                std::uint64_t& word = seen[std::size_t(pair) >> 6];
                const std::uint64_t bit = std::uint64_t(1) << (pair & 63);
                if (!(word & bit)) {
                    word |= bit;
                    missing.push_back(pair);
                }
            }
        }
        if (!missing.empty()) {
            make(missing);
        } else {
            const std::lock_guard ordered(m_lock);
        }
    }

    const Entry* entries = m_entries.get();
    // Work is split by chroma row. Each one owns its two luma rows, so no two tasks write the same
    // line.
    PixelPass::forRows(chromaHeight, width * 2, [&](int begin, int end) {
        for (int cy = begin; cy < end; ++cy) {
            const int rows = std::min(2, height - 2 * cy);
            const std::uint8_t* upper = from[0] + std::ptrdiff_t(2 * cy) * source.stride[0];
            std::uint8_t* upperOut = to[0] + std::ptrdiff_t(2 * cy) * strides[0];
            // A single last row stands in for its missing partner, so no pointer leads past the
            // plane. With a height of 1081 this happens at chroma row 540.
            const Rows in{upper, rows > 1 ? upper + source.stride[0] : upper,
                          from[1] + std::ptrdiff_t(cy) * source.stride[1], from[2] + std::ptrdiff_t(cy) * source.stride[2]};
            const TargetRows out{upperOut, rows > 1 ? upperOut + strides[0] : upperOut,
                                 to[1] + std::ptrdiff_t(cy) * strides[1], to[2] + std::ptrdiff_t(cy) * strides[2]};
            int cx = 0;
            if (rows == 2) {
                const int pairs = width / 2;
                // applyWide() is compiled for AVX2 and must not run on a processor without it.
                // applyBlocks() finishes the remaining blocks, or does them all.
                if (PixelPass::wideVectors())
                    cx = applyWide(entries, in, out, pairs);
                applyBlocks(entries, in, out, cx, pairs);
                cx = pairs;
            }
            // The last column of an odd width and the last row of an odd height.
            for (; cx < chromaWidth; ++cx) {
                const Entry* t = entries + (std::size_t(in.cb[cx]) << 16 | std::size_t(in.cr[cx]) << 8);
                const int columns = std::min(2, width - 2 * cx);
                std::uint32_t sumB = 0, sumR = 0;
                for (int i = 0; i < rows; ++i) {
                    const std::uint8_t* line = i == 0 ? in.upper : in.lower;
                    std::uint8_t* written = i == 0 ? out.upper : out.lower;
                    for (int j = 0; j < columns; ++j) {
                        const Entry e = t[line[2 * cx + j]];
                        written[2 * cx + j] = std::uint8_t(e);
                        sumB += (e >> 8) & field;
                        sumR += e >> 20;
                    }
                }
                // Divides by the pixels really present: 2 at an odd edge and 1 in the corner where
                // both sides are odd.
                out.cb[cx] = code(sumB, rows * columns);
                out.cr[cx] = code(sumR, rows * columns);
            }
        }
    });
}
