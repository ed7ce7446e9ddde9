/*
 * Takes decoded FFmpeg frames into a small set of pixel layouts and turns them into linear float
 * pixels, BGRA words, resized frames or BT.709 planes. adopt is the way in: it takes over the
 * frame's buffers, reads the colour tags, and converts layouts and RGB colours that are not
 * carried as they are. Y'CbCr conversion mostly runs through convertFrame, whose whole-number
 * steps index shared look-up tables, with AVX2 paths for planar 4:2:0. An adopted AVFrame is not
 * written again, so copies of a frame share it, along with one Derived that keeps the BT.709
 * planes and keyed data behind mutexes.
 */
#include "MediaVideoFrame.h"

#include "MediaColorConversion.h"
#include "MediaError.h"
#include "MediaFrameScaling.h"
#include "MediaPlaneCares.h"

#include "platform/image/ImageConversion.h"
#include "platform/image/PixelPass.h"
#include "platform/image/SrgbTransfer.h"

#include <QColorSpace>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/buffer.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Encoded R'G'B' values are handled as whole steps of 1/4096 from -1 to 2, wide enough for any
// Y'CbCr triple of either range; the look-up tables below are indexed by these steps.
constexpr int unitSteps = 4096;
// A step is stored as a table index, shifted up by 4096 so that it is not negative: index 0 stands
// for -1, 4096 for 0 (black), 8192 for 1 (white) and 12288, the last, for 2. Code that needs the
// value back adds lowestStep and divides by unitSteps.
constexpr int lowestStep = -unitSteps;
constexpr int stepCount = 3 * unitSteps + 1;

// Both tables have stepCount entries and take the shifted index, so an index from convertRows,
// which is clamped to that span, can be used without a further test.
struct EncodedTables {
    std::vector<float> linear;        // step -> linear light through the image layer's curve
    std::vector<std::uint8_t> bytes;  // step -> 8-bit code, clamped
};

const EncodedTables& encodedTables()
{
    // A local static is initialized once even when several threads arrive together, and is
    // read-only afterwards, so the tables need no lock.
    static const EncodedTables tables = [] {
        EncodedTables t;
        t.linear.resize(stepCount);
        t.bytes.resize(stepCount);
        for (int i = 0; i < stepCount; ++i) {
            // Index 8192 gives (8192 - 4096) / 4096 = 1. The linear table is made from the
            // unclamped value, below 0 and above 1 as well, while the byte table clips: indices up
            // to 4096 give 0 and those from 8192 give 255.
            const float encoded = float(i + lowestStep) / unitSteps;
            t.linear[size_t(i)] = SrgbTransfer::toLinear(encoded);
            t.bytes[size_t(i)] = std::uint8_t(std::lround(std::clamp(encoded, 0.0f, 1.0f) * 255.0f));
        }
        return t;
    }();
    return tables;
}

// The matrix's weights of red and blue in luma.
std::pair<double, double> lumaWeights(MediaColorMatrix matrix)
{
    if (matrix == MediaColorMatrix::bt601)
        return {0.299, 0.114};
    if (matrix == MediaColorMatrix::bt2020)
        return {0.2627, 0.0593};
    // Also the answer for an unspecified matrix. MediaVideoFrame::matrix() settles that case by
    // the frame's size before the conversions get here.
    return {0.2126, 0.0722};
}

// Per-sample contributions to R', G' and B' in steps; y holds the offset into the step tables.
struct MatrixTables {
    // All five are indexed by the raw sample code. An entry of y is already a shifted index, while
    // the chroma entries are signed differences to add to it: red is y + crR, green y + cbG + crG,
    // blue y + cbB. The sum can leave the step tables and has to be clamped before use.
    std::vector<int> y, crR, cbG, crG, cbB;
    // The same entries as products: y[v] = round((v - black) × ky) - lowestStep and, for each chroma
    // table, round((v - chromaZero) × k) in float, where `products` says that every entry agrees.
    int black = 0, chromaZero = 0;
    float ky = 0, kcrR = 0, kcbG = 0, kcrG = 0, kcbB = 0;
    bool products = false;
};

// Fills the tables for one matrix, range and depth from the luma weights, then tests whether plain
// float products give the very same entries, which matrixRowWide can work out faster than it can
// look them up.
MatrixTables makeMatrixTables(MediaColorMatrix matrix, MediaColorRange range, int bits)
{
    const auto [kr, kb] = lumaWeights(matrix);
    const double kg = 1 - kr - kb;
    const int size = 1 << bits;
    // The video-range levels are defined for 8 bits and grow with the depth: the factor is 1 for 8
    // bits and 4 for 10, so black goes from 16 to 64 and the luma span from 219 to 876.
    const double scale = double(1 << (bits - 8));
    const bool full = range == MediaColorRange::full;
    const double black = full ? 0 : 16 * scale;
    const double lumaSpan = full ? size - 1 : 219 * scale;
    const double chromaSpan = full ? size - 1 : 224 * scale;
    const double chromaZero = 128 * scale;

    MatrixTables t;
    for (auto* table : {&t.y, &t.crR, &t.cbG, &t.crG, &t.cbB})
        table->resize(size_t(size));
    const auto steps = [](double value) { return int(std::lround(value * unitSteps)); };
    for (int v = 0; v < size; ++v) {
        // At 8-bit video range, code 16 gives 0 and is stored as 4096, and code 235 gives 219 /
        // 219 = 1 and is stored as 8192. Code 0 lies below black: -16 / 219 is -299 steps, stored
        // as 3797. Such codes are kept, not clipped, so that chroma is added to the true luma.
        const double luma = (v - black) / lumaSpan;
        const double chroma = (v - chromaZero) / chromaSpan;
        t.y[size_t(v)] = steps(luma) - lowestStep;
        // The inverse of the Y'CbCr equations: R' = Y' + 2(1 - kr)Cr and B' = Y' + 2(1 - kb)Cb.
        // Green follows from Y' = kr R' + kg G' + kb B', which is why its two terms are divided by
        // kg and are negative.
        t.crR[size_t(v)] = steps(2 * (1 - kr) * chroma);
        t.cbG[size_t(v)] = steps(-2 * kb * (1 - kb) / kg * chroma);
        t.crG[size_t(v)] = steps(-2 * kr * (1 - kr) / kg * chroma);
        t.cbB[size_t(v)] = steps(2 * (1 - kb) * chroma);
    }
    t.black = int(black);
    t.chromaZero = int(chromaZero);
    t.ky = float(unitSteps / lumaSpan);
    t.kcrR = float(2 * (1 - kr) * unitSteps / chromaSpan);
    t.kcbG = float(-2 * kb * (1 - kb) / kg * unitSteps / chromaSpan);
    t.kcrG = float(-2 * kr * (1 - kr) / kg * unitSteps / chromaSpan);
    t.kcbB = float(2 * (1 - kb) * unitSteps / chromaSpan);
    // Repeats in scalar form what the vector code does: one single-precision product, rounded with
    // halves to even in the default rounding mode. The table entries come from double arithmetic
    // with halves rounded away from zero, so the two could differ at a near tie.
    const auto product = [](int value, float k) { return int(std::nearbyint(float(value) * k)); };
    t.products = true;
    for (int v = 0; v < size; ++v) {
        // One differing entry in one table clears the flag for the whole set, and matrixRowWide
        // then gathers from the tables. Either way its steps equal those of convertRows, so a
        // picture shows no seam between the columns done eight at a time and the rest.
        const int c = v - t.chromaZero;
        t.products = t.products && product(v - t.black, t.ky) - lowestStep == t.y[size_t(v)]
                     && product(c, t.kcrR) == t.crR[size_t(v)] && product(c, t.kcbG) == t.cbG[size_t(v)]
                     && product(c, t.kcrG) == t.crG[size_t(v)] && product(c, t.kcbB) == t.cbB[size_t(v)];
    }
    return t;
}

const MatrixTables& matrixTables(MediaColorMatrix matrix, MediaColorRange range, int bits)
{
    // Built once for every matrix, range and depth.
    static const std::array<MatrixTables, 12> all = [] {
        // The nesting of the loops fixes the place of a set: matrix outermost, then range, then
        // depth, two entries each for the last two. The index worked out at the end must follow
        // the same order, so a new matrix, range or depth has to be added in both places, with the
        // array size.
        std::array<MatrixTables, 12> a;
        int i = 0;
        for (MediaColorMatrix m : {MediaColorMatrix::bt601, MediaColorMatrix::bt709, MediaColorMatrix::bt2020})
            for (MediaColorRange r : {MediaColorRange::video, MediaColorRange::full})
                for (int b : {8, 10})
                    a[size_t(i++)] = makeMatrixTables(m, r, b);
        return a;
    }();
    // An unspecified matrix shares the BT.709 tables, as in lumaWeights. BT.2020 at full range and
    // 10 bits is 2 × 4 + 1 × 2 + 1 = 11, the last entry; BT.709 at video range and 8 bits is 4.
    const int m = matrix == MediaColorMatrix::bt601 ? 0 : matrix == MediaColorMatrix::bt2020 ? 2 : 1;
    const int r = range == MediaColorRange::full ? 1 : 0;
    const int b = bits > 8 ? 1 : 0;
    return all[size_t(m * 4 + r * 2 + b)];
}

// How the samples of a carried format lie in memory. The chroma shifts are right shifts from a
// pixel position to its sample: with a shift of 1, columns 6 and 7 both use sample 3. Interleaved
// means Cb and Cr alternate in the second plane and there is no third.
struct Layout {
    int bits = 8;
    int chromaShiftX = 0;
    int chromaShiftY = 0;
    bool interleaved = false; // nv12
};

Layout layoutOf(MediaPixelFormat format)
{
    switch (format) {
    case MediaPixelFormat::yuv420p: return {8, 1, 1, false};
    case MediaPixelFormat::yuv422p: return {8, 1, 0, false};
    case MediaPixelFormat::yuv444p: return {8, 0, 0, false};
    case MediaPixelFormat::yuv420p10: return {10, 1, 1, false};
    case MediaPixelFormat::yuv422p10: return {10, 1, 0, false};
    case MediaPixelFormat::yuv444p10: return {10, 0, 0, false};
    case MediaPixelFormat::nv12: return {8, 1, 1, true};
    case MediaPixelFormat::bgra: return {8, 0, 0, false};
    }
    // Reached just for a value outside the enumeration; it reads as 8-bit planar 4:4:4.
    return {};
}

// Runs store(row) once per row of [begin, end) and the writer it returns, write(column, rStep,
// gStep, bStep), over the columns [first, last) of a Y'CbCr frame. The chroma terms are worked
// out once for the pixels that share a sample.
template <typename Sample, typename Store>
void convertRows(const AVFrame* frame, const Layout& layout, const MatrixTables& t, int begin, int end, int first,
                 int last, Store store)
{
    // Ten-bit samples sit in 16-bit words. The mask drops higher bits, so that whatever a word
    // holds, the index stays within the table's 1024 entries (256 at 8 bits).
    const int mask = (1 << layout.bits) - 1;
    const int step = layout.interleaved ? 2 : 1;
    const int shift = layout.chromaShiftX;
    // Needed because luma and chroma codes past the nominal range add up: at 8-bit BT.709 video
    // range, Y' 255 with Cb 255 gives about 1.09 + 1.05 = 2.14, beyond the 2 where the step tables
    // end.
    const auto clampStep = [](int value) { return std::clamp(value, 0, stepCount - 1); };
    for (int row = begin; row < end; ++row) {
        const auto* y = reinterpret_cast<const Sample*>(frame->data[0] + ptrdiff_t(row) * frame->linesize[0]);
        const int chromaRow = row >> layout.chromaShiftY;
        const auto* cb = reinterpret_cast<const Sample*>(frame->data[1] + ptrdiff_t(chromaRow) * frame->linesize[1]);
        // In the interleaved layout Cr is the byte after Cb, and the column step of 2 then keeps
        // both pointers on their own component.
        const auto* cr = layout.interleaved
                             ? cb + 1
                             : reinterpret_cast<const Sample*>(frame->data[2] + ptrdiff_t(chromaRow) * frame->linesize[2]);
        // store is asked once per row for a writer, so that row pointers are worked out outside
        // the pixel loop.
        auto write = store(row);
        for (int x = first; x < last;) {
            const int c = (x >> shift) * step;
            const int blue = cb[c] & mask, red = cr[c] & mask;
            const int r = t.crR[size_t(red)], g = t.cbG[size_t(blue)] + t.crG[size_t(red)], b = t.cbB[size_t(blue)];
            // The end of the pixels sharing this chroma sample. With a shift of 1, x = 4 gives 6
            // and covers two pixels; a range that starts at the odd x = 5 also gives 6 and covers
            // one, so a part may begin anywhere. At the right edge `last` cuts the run short.
            for (const int shared = std::min(last, ((x >> shift) + 1) << shift); x < shared; ++x) {
                const int luma = t.y[size_t(y[x] & mask)];
                write(x, clampStep(luma + r), clampStep(luma + g), clampStep(luma + b));
            }
        }
    }
}

// Converts the frame rows [top, top + rows) and columns [left, left + columns); with a colour
// conversion, the writer gets BT.709 steps.
template <typename Store>
void convertFrame(const AVFrame* frame, MediaPixelFormat format, MediaColorMatrix matrix, MediaColorRange range,
                  const MediaColorConversion* conversion, int left, int top, int columns, int rows, Store store)
{
    // Picks the tables and the sample width from the format, then runs the rows through PixelPass.
    // Meant for Y'CbCr formats: bgra has no chroma planes to read, and the callers turn it away
    // beforehand.
    const Layout layout = layoutOf(format);
    const MatrixTables& tables = matrixTables(matrix, range, layout.bits);
    const auto run = [&](auto rowStore) {
        // The blocks count from 0 within the part, so `top` is added to get frame rows. The store
        // and its writer therefore see positions in the whole frame, and a caller that fills a
        // smaller image subtracts the part's origin itself.
        PixelPass::forRows(rows, columns, [&](int begin, int end) {
            if (layout.bits > 8)
                convertRows<std::uint16_t>(frame, layout, tables, top + begin, top + end, left, left + columns,
                                           rowStore);
            else
                convertRows<std::uint8_t>(frame, layout, tables, top + begin, top + end, left, left + columns,
                                          rowStore);
        });
    };
    if (!conversion) {
        run(store);
        return;
    }
    // Puts the colour conversion between the row loop and the caller's writer. convertSteps
    // changes the three shifted indices in place, and the writers use them as table indices
    // without clamping again, so its results must stay within the step tables.
    run([&](int row) {
        return [write = store(row), conversion](int x, int r, int g, int b) mutable {
            conversion->convertSteps(r, g, b);
            write(x, r, g, b);
        };
    });
}

template <typename Store>
void convertFrame(const AVFrame* frame, MediaPixelFormat format, MediaColorMatrix matrix, MediaColorRange range,
                  const MediaColorConversion* conversion, Store store)
{
    convertFrame(frame, format, matrix, range, conversion, 0, 0, frame->width, frame->height, store);
}

// 8-bit 4:2:0 Y'CbCr to B, G, R, A words in 16-bit fixed point: each channel is
// (Y' × y + Cb × cb + Cr × cr + offset) >> 16, clamped to 0–255 (within a code of the tables).
struct FixedMatrix {
    // Multipliers and offsets scaled by 65536. This is a second route to 8-bit pixels, separate
    // from the step tables, used by writeBgra for planar 8-bit 4:2:0 without a colour conversion.
    int y, crR, cbG, crG, cbB, offsetR, offsetG, offsetB;
};

FixedMatrix fixedMatrix(MediaColorMatrix matrix, MediaColorRange range)
{
    const auto [kr, kb] = lumaWeights(matrix);
    const double kg = 1 - kr - kb;
    const bool full = range == MediaColorRange::full;
    // The spans are those of 8-bit codes, so these numbers do not fit 10-bit samples.
    const double black = full ? 0 : 16, lumaSpan = full ? 255 : 219, chromaSpan = full ? 255 : 224;
    const auto fixed = [](double value) { return int(std::lround(value * 65536)); };
    const double y = 255 / lumaSpan, c = 255 / chromaSpan;
    FixedMatrix m{};
    m.y = fixed(y);
    m.crR = fixed(2 * (1 - kr) * c);
    m.cbG = fixed(-2 * kb * (1 - kb) / kg * c);
    m.crG = fixed(-2 * kr * (1 - kr) / kg * c);
    m.cbB = fixed(2 * (1 - kb) * c);
    // The black level and the chroma zero folded in, with half a code to round.
    const int half = 1 << 15;
    // The shift by 16 rounds down, so half a code is added up front. For BT.709 video range y is
    // 76309: Y' 235 with neutral chroma gives (235 - 16) × 76309 + 32768 = 16744439, and shifted
    // down that is 255; Y' 16 leaves 32768, which becomes 0. The chroma zero of 128 is multiplied
    // out here, so the pixel loop works on raw codes.
    m.offsetR = -int(std::lround(black * m.y)) - 128 * m.crR + half;
    m.offsetG = -int(std::lround(black * m.y)) - 128 * (m.cbG + m.crG) + half;
    m.offsetB = -int(std::lround(black * m.y)) - 128 * m.cbB + half;
    return m;
}

std::uint32_t fixedPixel(const FixedMatrix& m, int y, int cb, int cr)
{
    // The sum may be negative or pass 255 for colours outside the RGB cube. The signed shift keeps
    // the sign, so the clamp sends those to 0 or 255 instead of letting them wrap into a
    // neighbouring channel.
    const auto channel = [](int value) { return std::uint32_t(std::clamp(value >> 16, 0, 255)); };
    const int luma = y * m.y;
    // The word is 0xAARRGGBB, which on little-endian x86 lies in memory as B, G, R, A.
    return 0xff000000u | channel(luma + cr * m.crR + m.offsetR) << 16
           | channel(luma + cb * m.cbG + cr * m.crG + m.offsetG) << 8 | channel(luma + cb * m.cbB + m.offsetB);
}

// The vector twin of the lambda in fixedPixel: arithmetic shift, then clamp. The two must stay
// equal, since both write pixels of one row.
[[gnu::target("avx2")]] inline __m256i fixedChannel(__m256i value)
{
    return _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(value, 16), _mm256_setzero_si256()),
                            _mm256_set1_epi32(255));
}

// Sixteen pixels of a row at a time.
[[gnu::target("avx2")]] void fixedRowWide(const FixedMatrix& m, const std::uint8_t* y, const std::uint8_t* cb,
                                          const std::uint8_t* cr, std::uint32_t* out, int pixels)
{
    // Works in 32-bit lanes. The largest products stay in the tens of millions (255 × 76309 is
    // about 19.5 million), far from overflow, so the low half of a multiplication is enough.
    const __m256i ky = _mm256_set1_epi32(m.y), kcrR = _mm256_set1_epi32(m.crR), kcbG = _mm256_set1_epi32(m.cbG),
                  kcrG = _mm256_set1_epi32(m.crG), kcbB = _mm256_set1_epi32(m.cbB);
    const __m256i oR = _mm256_set1_epi32(m.offsetR), oG = _mm256_set1_epi32(m.offsetG),
                  oB = _mm256_set1_epi32(m.offsetB);
    const __m256i alpha = _mm256_set1_epi32(int(0xff000000u));
    int x = 0;
    for (; x + 16 <= pixels; x += 16) {
        // Eight chroma bytes serve sixteen pixels. As x + 16 does not pass `pixels`, these loads
        // end within the row's pixels / 2 whole chroma samples.
        const __m128i chromaB = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb + x / 2));
        const __m128i chromaR = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr + x / 2));
        // Each chroma sample for its two pixels.
        const __m128i pairsB = _mm_unpacklo_epi8(chromaB, chromaB), pairsR = _mm_unpacklo_epi8(chromaR, chromaR);
        const __m128i luma = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y + x));
        // The widening below takes the low eight bytes of a register, so the second half is
        // shifted down by eight bytes first.
        for (int half = 0; half < 2; ++half) {
            const __m128i yh = half ? _mm_srli_si128(luma, 8) : luma;
            const __m128i bh = half ? _mm_srli_si128(pairsB, 8) : pairsB;
            const __m128i rh = half ? _mm_srli_si128(pairsR, 8) : pairsR;
            const __m256i l = _mm256_mullo_epi32(_mm256_cvtepu8_epi32(yh), ky);
            const __m256i b = _mm256_cvtepu8_epi32(bh), r = _mm256_cvtepu8_epi32(rh);
            const __m256i red = fixedChannel(_mm256_add_epi32(_mm256_add_epi32(l, _mm256_mullo_epi32(r, kcrR)), oR));
            const __m256i green = fixedChannel(_mm256_add_epi32(
                _mm256_add_epi32(l, _mm256_add_epi32(_mm256_mullo_epi32(b, kcbG), _mm256_mullo_epi32(r, kcrG))), oG));
            const __m256i blue = fixedChannel(_mm256_add_epi32(_mm256_add_epi32(l, _mm256_mullo_epi32(b, kcbB)), oB));
            const __m256i words = _mm256_or_si256(_mm256_or_si256(alpha, _mm256_slli_epi32(red, 16)),
                                                  _mm256_or_si256(_mm256_slli_epi32(green, 8), blue));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x + 8 * half), words);
        }
    }
    // The remaining pixels, up to 15, use the same whole-number formula and give the values the
    // vector loop would. With an odd width the last pixel has a chroma sample to itself, so the
    // chroma row must hold (pixels + 1) / 2 samples.
    for (; x < pixels; ++x)
        out[x] = fixedPixel(m, y[x], cb[x / 2], cr[x / 2]);
}

void fixedRow(const FixedMatrix& m, const std::uint8_t* y, const std::uint8_t* cb, const std::uint8_t* cr,
              std::uint32_t* out, int pixels)
{
    // Asked of the processor once. fixedRowWide is compiled for AVX2 and would stop with an
    // illegal instruction on a processor without it, so it may be called only after this test.
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide) {
        fixedRowWide(m, y, cb, cr, out, pixels);
        return;
    }
    for (int x = 0; x < pixels; ++x)
        out[x] = fixedPixel(m, y[x], cb[x / 2], cr[x / 2]);
}

[[gnu::target("avx2")]] inline __m256i clampedWide(__m256i value, __m256i lowest, __m256i highest)
{
    return _mm256_min_epi32(_mm256_max_epi32(value, lowest), highest);
}

// Steps as encoded values clipped to 0 to 1.
[[gnu::target("avx2")]] inline __m256 encodedWide(const int* steps)
{
    // Takes the shift off the index and clips while still in whole numbers: index 8192 becomes
    // 4096 and then 1.0, index 9000 also gives 1.0, index 3000 gives 0. The one-pixel code in
    // makeRec709Planes clips in the same way.
    const __m256i s = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(steps)),
                                       _mm256_set1_epi32(lowestStep));
    return _mm256_mul_ps(
        _mm256_cvtepi32_ps(clampedWide(s, _mm256_setzero_si256(), _mm256_set1_epi32(unitSteps))),
        _mm256_set1_ps(1.0f / unitSteps));
}

// offset + scale × value as a byte, rounded, clamped to 0 to 255.
[[gnu::target("avx2")]] inline __m256i codeWide(float offset, float scale, __m256 value)
{
    // Adding 0.5 and cutting off the fraction rounds values from 0 up, and a sum just below 0
    // still becomes 0. The additions follow the order of the scalar expression, because float sums
    // depend on it. With offset 16 and scale 219, a value of 1 gives 235.
    const __m256 sum = _mm256_add_ps(_mm256_set1_ps(offset), _mm256_mul_ps(_mm256_set1_ps(scale), value));
    return clampedWide(_mm256_cvttps_epi32(_mm256_add_ps(sum, _mm256_set1_ps(0.5f))), _mm256_setzero_si256(),
                       _mm256_set1_epi32(255));
}

[[gnu::target("avx2")]] inline void storeEightBytes(__m256i values, std::uint8_t* out)
{
    // The halves are packed as two 128-bit registers to keep the eight values in order. A 256-bit
    // pack works within each half separately and would leave them interleaved.
    const __m128i words = _mm_packus_epi32(_mm256_castsi256_si128(values), _mm256_extracti128_si256(values, 1));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(words, words));
}

// Elements 0, 1, 4 and 5 as bytes.
[[gnu::target("avx2")]] inline void storeFourBytes(__m256i values, std::uint8_t* out)
{
    // blockMeans leaves its four results at 0, 1, 4 and 5, since its shuffles stay within 128-bit
    // halves. They are brought together here before narrowing, and exactly four bytes are written,
    // so nothing after them in the row is touched.
    const __m128i four =
        _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(values, _mm256_setr_epi32(0, 1, 4, 5, 0, 1, 4, 5)));
    const __m128i words = _mm_packus_epi32(four, four);
    const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
    std::memcpy(out, &bytes, 4);
}

// Of two rows of eight values, ((top left + top right) + bottom left) + bottom right for each pair
// of columns, a quarter of it, in elements 0, 1, 4 and 5.
[[gnu::target("avx2")]] inline __m256 blockMeans(__m256 top, __m256 bottom)
{
    // For top values t0 to t7, evens0 starts with t0, t2 in the lower half and t4, t6 in the
    // upper, and odds0 with t1, t3 and t5, t7. Their sum thus holds t0 + t1 at element 0 and t6 +
    // t7 at element 5.
    const __m256 evens0 = _mm256_shuffle_ps(top, top, _MM_SHUFFLE(2, 0, 2, 0)),
                 odds0 = _mm256_shuffle_ps(top, top, _MM_SHUFFLE(3, 1, 3, 1)),
                 evens1 = _mm256_shuffle_ps(bottom, bottom, _MM_SHUFFLE(2, 0, 2, 0)),
                 odds1 = _mm256_shuffle_ps(bottom, bottom, _MM_SHUFFLE(3, 1, 3, 1));
    // Summed in the order makeRec709Planes uses for single samples. Another order could round
    // differently and show as a one-code step where the two meet.
    return _mm256_mul_ps(_mm256_set1_ps(0.25f),
                         _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(evens0, odds0), evens1), odds1));
}

// Each of four chroma values for its two pixels.
[[gnu::target("avx2")]] inline __m256i pairs(__m128i four)
{
    // From a, b, c, d to a, a, b, b, c, c, d, d: the sharing of one chroma sample by two
    // neighbouring pixels.
    return _mm256_set_m128i(_mm_unpackhi_epi32(four, four), _mm_unpacklo_epi32(four, four));
}

// The steps of the pixels [0, 8 · blocks) of one row of planar 4:2:0 Y'CbCr into `reds`, `greens`
// and `blues`, as convertRows finds them, eight pixels at a time: as products where they give the
// tables' entries, else from the tables.
template <typename Sample>
[[gnu::target("avx2")]] void matrixRowWide(const MatrixTables& t, int mask, const Sample* y, const Sample* cb,
                                           const Sample* cr, int* reds, int* greens, int* blues, int blocks)
{
    // Each block reads exactly eight luma and four samples of either chroma plane, so 8 · blocks
    // pixels must exist in the row. The pointers need no alignment, but luma has to start on an
    // even column for the chroma pairs to match.
    const __m256i bits = _mm256_set1_epi32(mask), highest = _mm256_set1_epi32(stepCount - 1),
                  zero = _mm256_setzero_si256();
    const __m128i chromaBits = _mm_set1_epi32(mask);
    const __m256i black = _mm256_set1_epi32(t.black), lowest = _mm256_set1_epi32(lowestStep);
    const __m128i zero128 = _mm_set1_epi32(t.chromaZero);
    const __m256 ky = _mm256_set1_ps(t.ky);
    const __m128 kcrR = _mm_set1_ps(t.kcrR), kcbG = _mm_set1_ps(t.kcbG), kcrG = _mm_set1_ps(t.kcrG),
                 kcbB = _mm_set1_ps(t.kcbB);
    for (int k = 0; k < blocks; ++k) {
        __m256i luma;
        __m128i blue, red;
        if constexpr (sizeof(Sample) == 2) {
            luma = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(y + 8 * k)));
            blue = _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb + 4 * k)));
            red = _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr + 4 * k)));
        } else {
            // Copied through an int so that just four chroma bytes are read; an eight-byte load
            // could run past the end of the row.
            int b4, r4;
            std::memcpy(&b4, cb + 4 * k, 4);
            std::memcpy(&r4, cr + 4 * k, 4);
            luma = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y + 8 * k)));
            blue = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(b4));
            red = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(r4));
        }
        // As in convertRows, the mask keeps the gathers below inside the tables, whatever the
        // upper bits of a sample word hold.
        luma = _mm256_and_si256(luma, bits);
        blue = _mm_and_si128(blue, chromaBits);
        red = _mm_and_si128(red, chromaBits);
        __m256i l, crR, cbG, crG, cbB;
        // makeMatrixTables has compared each entry with this arithmetic, so both branches give the
        // same whole steps. The conversions to int round halves to even, as nearbyint did in that
        // comparison.
        if (t.products) {
            // Subtracting lowestStep adds 4096, which makes the luma a shifted index like the
            // entries of t.y.
            l = _mm256_sub_epi32(
                _mm256_cvtps_epi32(_mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(luma, black)), ky)), lowest);
            const __m128 b = _mm_cvtepi32_ps(_mm_sub_epi32(blue, zero128)), r = _mm_cvtepi32_ps(_mm_sub_epi32(red, zero128));
            crR = pairs(_mm_cvtps_epi32(_mm_mul_ps(r, kcrR)));
            cbG = pairs(_mm_cvtps_epi32(_mm_mul_ps(b, kcbG)));
            crG = pairs(_mm_cvtps_epi32(_mm_mul_ps(r, kcrG)));
            cbB = pairs(_mm_cvtps_epi32(_mm_mul_ps(b, kcbB)));
        } else {
            const __m256i b = pairs(blue), r = pairs(red);
            // The last argument is the entry size in bytes, 4 for the int tables.
            l = _mm256_i32gather_epi32(t.y.data(), luma, 4);
            crR = _mm256_i32gather_epi32(t.crR.data(), r, 4);
            cbG = _mm256_i32gather_epi32(t.cbG.data(), b, 4);
            crG = _mm256_i32gather_epi32(t.crG.data(), r, 4);
            cbB = _mm256_i32gather_epi32(t.cbB.data(), b, 4);
        }
        // The clamp convertRows applies, so that a colour conversion after this row gets indices
        // inside the step tables.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(reds + 8 * k), clampedWide(_mm256_add_epi32(l, crR), zero, highest));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(greens + 8 * k),
                            clampedWide(_mm256_add_epi32(l, _mm256_add_epi32(cbG, crG)), zero, highest));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(blues + 8 * k), clampedWide(_mm256_add_epi32(l, cbB), zero, highest));
    }
}

// BT.709 video-range weights and scales of the 8-bit planes.
struct PlanesScale {
    // The weights add up to 1, so white has a luma of 1. The chroma scales bring B' - Y' and R' -
    // Y' to the range from -0.5 to 0.5.
    float wr, wg, wb, cbScale, crScale;
};

// The Y' bytes of the pixels [0, 8 · blocks) of two rows of converted steps (`second` may be
// `first` again, with `lumaSecond` null), and the Cb and Cr bytes of their chroma samples
// [0, 4 · blocks), each the mean of its 2 × 2 pixels: toRec709Planes's sums in the same order.
[[gnu::target("avx2")]] void planesRowWide(const PlanesScale& k, const int* const first[3], const int* const second[3],
                                           std::uint8_t* lumaFirst, std::uint8_t* lumaSecond, std::uint8_t* u,
                                           std::uint8_t* v, int blocks)
{
    // Writes luma for each row as it goes and keeps the colour differences of both rows until the
    // pair is complete, since a chroma sample needs all four of its pixels.
    const __m256 wr = _mm256_set1_ps(k.wr), wg = _mm256_set1_ps(k.wg), wb = _mm256_set1_ps(k.wb),
                 cbScale = _mm256_set1_ps(k.cbScale), crScale = _mm256_set1_ps(k.crScale);
    for (int b = 0; b < blocks; ++b) {
        __m256 cbs[2], crs[2];
        for (int row = 0; row < 2; ++row) {
            // For the last line of a picture with an odd height, `second` is the same row again.
            // Its values count twice in the mean, which equals the mean of the one row, and the
            // null lumaSecond keeps a second luma row from being written below the picture.
            const int* const* steps = row ? second : first;
            const __m256 re = encodedWide(steps[0] + 8 * b), ge = encodedWide(steps[1] + 8 * b),
                         be = encodedWide(steps[2] + 8 * b);
            const __m256 luma = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(wr, re), _mm256_mul_ps(wg, ge)),
                                              _mm256_mul_ps(wb, be));
            if (std::uint8_t* out = row ? lumaSecond : lumaFirst)
                storeEightBytes(codeWide(16, 219, luma), out + 8 * b);
            cbs[row] = _mm256_mul_ps(cbScale, _mm256_sub_ps(be, luma));
            crs[row] = _mm256_mul_ps(crScale, _mm256_sub_ps(re, luma));
        }
        // The differences run from -0.5 to 0.5, so 128 + 224 × 0.5 = 240 is the highest chroma
        // code and 16 the lowest.
        storeFourBytes(codeWide(128, 224, blockMeans(cbs[0], cbs[1])), u + 4 * b);
        storeFourBytes(codeWide(128, 224, blockMeans(crs[0], crs[1])), v + 4 * b);
    }
}

// A Y'CbCr frame as 32-bit ARGB words (B, G, R, A bytes), alpha 255, into rows of `stride` bytes.
void writeBgraRows(const AVFrame* frame, MediaPixelFormat format, MediaColorMatrix matrix, MediaColorRange range,
                   const MediaColorConversion* conversion, std::uint8_t* bits, qsizetype stride)
{
    // The writers copy this plain pointer; it stays valid because the tables are static.
    const std::uint8_t* bytes = encodedTables().bytes.data();
    convertFrame(frame, format, matrix, range, conversion, [&](int row) {
        auto* line = reinterpret_cast<std::uint32_t*>(bits + stride * row);
        return [line, bytes](int x, int r, int g, int b) {
            line[x] = 0xff000000u | (std::uint32_t(bytes[r]) << 16) | (std::uint32_t(bytes[g]) << 8) | bytes[b];
        };
    });
}

// The bgra plane as a QImage over the frame's own memory (straight alpha).
QImage wrapBgra(const AVFrame* frame)
{
    // The image neither copies the pixels nor holds a reference to the frame, so it must not
    // outlive it.
    return QImage(frame->data[0], frame->width, frame->height, frame->linesize[0], QImage::Format_ARGB32);
}

// The layouts that can be kept without touching the pixels; nullopt sends a frame through the
// conversion in adopt. The J variants have the same memory layout as their plain forms and differ
// in range alone, which tagsOf records from the original format.
std::optional<MediaPixelFormat> carriedFormat(int format)
{
    switch (format) {
    case AV_PIX_FMT_YUV420P:
    case AV_PIX_FMT_YUVJ420P: return MediaPixelFormat::yuv420p;
    case AV_PIX_FMT_YUV422P:
    case AV_PIX_FMT_YUVJ422P: return MediaPixelFormat::yuv422p;
    case AV_PIX_FMT_YUV444P:
    case AV_PIX_FMT_YUVJ444P: return MediaPixelFormat::yuv444p;
    case AV_PIX_FMT_YUV420P10LE: return MediaPixelFormat::yuv420p10;
    case AV_PIX_FMT_YUV422P10LE: return MediaPixelFormat::yuv422p10;
    case AV_PIX_FMT_YUV444P10LE: return MediaPixelFormat::yuv444p10;
    case AV_PIX_FMT_NV12: return MediaPixelFormat::nv12;
    case AV_PIX_FMT_BGRA: return MediaPixelFormat::bgra;
    default: return std::nullopt;
    }
}

// Gives the plain formats, not the J ones, so a full range has to be passed on separately, as
// rescaled does through color_range.
AVPixelFormat avFormat(MediaPixelFormat format)
{
    switch (format) {
    case MediaPixelFormat::yuv420p: return AV_PIX_FMT_YUV420P;
    case MediaPixelFormat::yuv422p: return AV_PIX_FMT_YUV422P;
    case MediaPixelFormat::yuv444p: return AV_PIX_FMT_YUV444P;
    case MediaPixelFormat::yuv420p10: return AV_PIX_FMT_YUV420P10LE;
    case MediaPixelFormat::yuv422p10: return AV_PIX_FMT_YUV422P10LE;
    case MediaPixelFormat::yuv444p10: return AV_PIX_FMT_YUV444P10LE;
    case MediaPixelFormat::nv12: return AV_PIX_FMT_NV12;
    case MediaPixelFormat::bgra: return AV_PIX_FMT_BGRA;
    }
    return AV_PIX_FMT_NONE;
}

// Lists more formats than carriedFormat knows: 4:1:1 and 4:4:0 frames are converted on adoption
// but still need their range read as full.
bool isFullRangeFormat(int format)
{
    return format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P
           || format == AV_PIX_FMT_YUVJ411P || format == AV_PIX_FMT_YUVJ440P;
}

MediaColorTags tagsOf(const AVFrame* frame)
{
    MediaColorTags tags;
    // A matrix code not listed leaves the value MediaColorTags starts with. For a matrix that is
    // unspecified, effectiveMatrix later chooses by frame size.
    switch (frame->colorspace) {
    case AVCOL_SPC_BT709: tags.matrix = MediaColorMatrix::bt709; break;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M: tags.matrix = MediaColorMatrix::bt601; break;
    case AVCOL_SPC_BT2020_NCL: tags.matrix = MediaColorMatrix::bt2020; break;
    default: break;
    }
    // Either sign of full range is enough: the frame's own tag or a J format. A frame that says
    // nothing is read as video range.
    tags.range = frame->color_range == AVCOL_RANGE_JPEG || isFullRangeFormat(frame->format) ? MediaColorRange::full
                                                                                             : MediaColorRange::video;
    switch (frame->color_primaries) {
    // Unspecified and unknown are kept apart: no tag leaves the default, while a tag with no
    // counterpart here becomes `other`.
    case AVCOL_PRI_UNSPECIFIED: break;
    case AVCOL_PRI_BT709: tags.primaries = MediaColorPrimaries::bt709; break;
    case AVCOL_PRI_SMPTE170M:
    case AVCOL_PRI_SMPTE240M: tags.primaries = MediaColorPrimaries::bt601; break;
    case AVCOL_PRI_BT470BG: tags.primaries = MediaColorPrimaries::bt470bg; break;
    case AVCOL_PRI_BT2020: tags.primaries = MediaColorPrimaries::bt2020; break;
    case AVCOL_PRI_SMPTE431: tags.primaries = MediaColorPrimaries::dciP3; break;
    case AVCOL_PRI_SMPTE432: tags.primaries = MediaColorPrimaries::displayP3; break;
    default: tags.primaries = MediaColorPrimaries::other; break;
    }
    switch (frame->color_trc) {
    case AVCOL_TRC_UNSPECIFIED: break;
    case AVCOL_TRC_BT709:
    // SMPTE 170M and the two BT.2020 tags are handled as the BT.709 curve.
    case AVCOL_TRC_SMPTE170M:
    case AVCOL_TRC_BT2020_10:
    case AVCOL_TRC_BT2020_12: tags.transfer = MediaColorTransfer::bt709; break;
    case AVCOL_TRC_IEC61966_2_1: tags.transfer = MediaColorTransfer::srgb; break;
    case AVCOL_TRC_SMPTE2084: tags.transfer = MediaColorTransfer::pq; break;
    case AVCOL_TRC_ARIB_STD_B67: tags.transfer = MediaColorTransfer::hlg; break;
    default: tags.transfer = MediaColorTransfer::other; break;
    }
    return tags;
}

struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using OwnedFrame = std::unique_ptr<AVFrame, FrameDeleter>;

// Scales `source` into a new frame of `width` × `height` in `target`, keeping the Y'CbCr values
// (no range change) and the frame's properties.
OwnedFrame rescaled(const AVFrame* source, AVPixelFormat target, int width, int height, MediaColorMatrix matrix,
                    bool fullRange, MediaFramePool* pool = nullptr, bool smooth = true, bool spread = false)
{
    // A pool hands over a frame with its buffer attached. Otherwise the frame is an empty shell,
    // and its format and size must be set before av_frame_get_buffer can lay out the planes.
    // Failures throw, and the OwnedFrame frees what was allocated so far.
    OwnedFrame result(pool ? pool->frame(target, width, height) : av_frame_alloc());
    if (!result)
        throw std::bad_alloc();
    result->format = target;
    result->width = width;
    result->height = height;
    if ((!pool && av_frame_get_buffer(result.get(), 0) < 0) || av_frame_copy_props(result.get(), source) < 0)
        throw MediaError(QStringLiteral("A video frame could not be converted."));
    // The same matrix and range are given for both sides, so the scaler changes size and layout
    // but leaves the meaning of the codes alone.
    MediaFrameScaling::scale(source, matrix, fullRange, result.get(), matrix, fullRange, smooth, spread);
    // A source in a J format may carry its range in the format alone, and the plain target format
    // would lose it. Without this tag, adopt would read the result as video range and show it with
    // too much contrast.
    if (fullRange)
        result->color_range = AVCOL_RANGE_JPEG;
    return result;
}

// The RGB picture of an 8-bit BGRA or 16-bit BGRA64 frame with its colours brought into BT.709,
// as a new 8-bit BGRA frame tagged so (alpha kept).
OwnedFrame rec709Bgra(const AVFrame* source, const MediaColorConversion& conversion)
{
    OwnedFrame converted(av_frame_alloc());
    if (!converted)
        throw std::bad_alloc();
    converted->format = AV_PIX_FMT_BGRA;
    converted->width = source->width;
    converted->height = source->height;
    if (av_frame_get_buffer(converted.get(), 0) < 0 || av_frame_copy_props(converted.get(), source) < 0)
        throw MediaError(QStringLiteral("A video frame could not be converted."));
    // Set after av_frame_copy_props, which brings over the source's tags. They are needed on the
    // frame itself: resized and resampledFrame send the picture through adopt again, which reads
    // tags from the frame and would otherwise convert the colours a second time.
    converted->color_primaries = AVCOL_PRI_BT709;
    converted->color_trc = AVCOL_TRC_BT709;
    const bool wide = source->format == AV_PIX_FMT_BGRA64LE;
    const std::uint8_t* bytes = encodedTables().bytes.data();
    // Scales a code to steps with rounding and shifts it to an index: 255 of 255 gives (255 × 4096
    // + 127) / 255 = 4096, stored as 8192, and 128 gives 2056, stored as 6152. The 16-bit case
    // reaches about 268 million, which fits an int.
    const auto step = [](int value, int top) { return (value * unitSteps + top / 2) / top - lowestStep; };
    AVFrame* target = converted.get();
    PixelPass::forRows(source->height, source->width, [&](int begin, int end) {
        for (int row = begin; row < end; ++row) {
            const std::uint8_t* in = source->data[0] + ptrdiff_t(row) * source->linesize[0];
            std::uint8_t* out = target->data[0] + ptrdiff_t(row) * target->linesize[0];
            for (int x = 0; x < source->width; ++x, out += 4) {
                int r, g, b, a;
                if (wide) {
                    const auto* pixel = reinterpret_cast<const std::uint16_t*>(in) + 4 * x;
                    b = step(pixel[0], 65535), g = step(pixel[1], 65535), r = step(pixel[2], 65535);
                    // 257 is 65535 / 255, so this takes 16-bit alpha to 8 bits with rounding:
                    // 65535 gives 255 and 0 gives 0. Alpha takes no part in the colour conversion.
                    a = (pixel[3] + 128) / 257;
                } else {
                    const std::uint8_t* pixel = in + 4 * x;
                    b = step(pixel[0], 255), g = step(pixel[1], 255), r = step(pixel[2], 255), a = pixel[3];
                }
                conversion.convertSteps(r, g, b);
                out[0] = bytes[b];
                out[1] = bytes[g];
                out[2] = bytes[r];
                out[3] = std::uint8_t(a);
            }
        }
    });
    return converted;
}

} // namespace

// Results worked out from a frame's pixels, shared by its copies through m_derived and freed with
// the last of them. Two mutexes keep a long plane conversion from blocking lookups of keyed data.
struct MediaVideoFrame::Derived {
    std::mutex planesMutex;
    std::shared_ptr<const AVFrame> planes; // under the mutex
    QRect planesArea;                      // the luma pixels they hold, under the mutex
    // Lets madeRec709Planes answer without the mutex, which is held for as long as planes are
    // being made.
    std::atomic<bool> planesReady{false};
    std::atomic<bool> planesByArea{false};

    struct Data {
        // One flag per key lets the maker run outside dataMutex while callers asking for the same
        // key still wait for a single result.
        std::once_flag made;
        std::shared_ptr<const void> value; // set once `made` is
    };
    std::mutex dataMutex;
    std::map<std::uint64_t, std::shared_ptr<Data>> data; // under the mutex
};

MediaColorMatrix MediaColorTags::effectiveMatrix(int width, int height) const
{
    if (matrix != MediaColorMatrix::unspecified)
        return matrix;
    // An untagged frame is judged by its stored size: 720 × 576 counts as BT.601, 1280 × 640 as
    // BT.709 because the width alone is enough. Scaling can therefore change the answer, which is
    // why the resizing code writes the matrix down.
    return width >= 1280 || height >= 720 ? MediaColorMatrix::bt709 : MediaColorMatrix::bt601;
}

// Takes over the buffers of `frame` and gives a frame in one of the carried layouts. The caller
// keeps the emptied AVFrame and still has to free it. The buffers have moved before anything is
// converted, so after a later throw they are gone from the caller's frame too.
MediaVideoFrame MediaVideoFrame::adopt(AVFrame* frame, MediaTime time)
{
    OwnedFrame owned(av_frame_alloc());
    if (!owned)
        throw std::bad_alloc();
    av_frame_move_ref(owned.get(), frame);
    // Read before a conversion replaces the frame, while a J format can still tell that the range
    // is full.
    MediaColorTags tags = tagsOf(owned.get());
    const MediaColorConversion* conversion = MediaColorConversion::forTags(tags);

    std::optional<MediaPixelFormat> format = carriedFormat(owned->format);
    if (!format) {
        // Converted once here, so every consumer sees one of the carried layouts.
        const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(AVPixelFormat(owned->format));
        // An unknown pixel format has no descriptor, and an empty picture cannot be scaled; both
        // are refused before the descriptor is used.
        if (!descriptor || owned->width <= 0 || owned->height <= 0)
            throw MediaError(QStringLiteral("A video frame could not be converted."));
        // Y'CbCr with an alpha plane also counts as a picture, since of the carried layouts bgra
        // alone has alpha. Other formats go to 4:4:4, which keeps chroma of whatever subsampling:
        // a 12-bit 4:2:0 frame becomes yuv444p10, an 8-bit 4:1:1 frame yuv444p.
        const bool picture = descriptor->flags & (AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_ALPHA);
        format = picture ? MediaPixelFormat::bgra
                 : descriptor->comp[0].depth > 8 ? MediaPixelFormat::yuv444p10
                                                 : MediaPixelFormat::yuv444p;
        // An RGB picture to be converted keeps 16 bits a channel until its colours are.
        const AVPixelFormat target =
            *format == MediaPixelFormat::bgra && conversion ? AV_PIX_FMT_BGRA64LE : avFormat(*format);
        // The size stays as it is, so an untagged frame still gets the same matrix from
        // effectiveMatrix after the change of layout.
        owned = rescaled(owned.get(), target, owned->width, owned->height,
                         tags.effectiveMatrix(owned->width, owned->height), tags.range == MediaColorRange::full);
    }
    if (*format == MediaPixelFormat::bgra && conversion) {
        // RGB pictures are carried in BT.709 from here on, as the Y'CbCr conversions read theirs.
        owned = rec709Bgra(owned.get(), *conversion);
        // The tags must follow the pixels. With the old ones, forTags would ask for the conversion
        // again wherever this frame is used.
        tags.primaries = MediaColorPrimaries::bt709;
        tags.transfer = MediaColorTransfer::bt709;
    }

    MediaVideoFrame result;
    // From here the AVFrame is shared as const, so copies of the result can be read from several
    // threads without copying pixels.
    result.m_frame = std::shared_ptr<const AVFrame>(owned.release(), FrameDeleter());
    result.m_derived = std::make_shared<Derived>();
    result.m_time = time;
    result.m_format = *format;
    result.m_tags = tags;
    return result;
}

int MediaVideoFrame::width() const
{
    return m_frame ? m_frame->width : 0;
}

int MediaVideoFrame::height() const
{
    return m_frame ? m_frame->height : 0;
}

MediaColorMatrix MediaVideoFrame::matrix() const
{
    return m_tags.effectiveMatrix(width(), height());
}

int MediaVideoFrame::bitDepth() const
{
    // For bgra this is the 8 of its layout; it counts bits per channel, not per pixel.
    return layoutOf(m_format).bits;
}

int MediaVideoFrame::planeCount() const
{
    if (!m_frame)
        return 0;
    if (m_format == MediaPixelFormat::bgra)
        return 1;
    return m_format == MediaPixelFormat::nv12 ? 2 : 3;
}

const std::uint8_t* MediaVideoFrame::plane(int index) const
{
    // planeCount is 0 for an empty frame, so the range test also keeps a null m_frame from being
    // followed.
    return index >= 0 && index < planeCount() ? m_frame->data[index] : nullptr;
}

int MediaVideoFrame::bytesPerLine(int index) const
{
    return index >= 0 && index < planeCount() ? m_frame->linesize[index] : 0;
}

bool MediaVideoFrame::sharesBuffer(const MediaVideoFrame& other) const
{
    // Compares the address of the first plane, so it holds for copies and for results handed back
    // unchanged, and not for frames with equal pixels in different memory. Two empty frames do not
    // share.
    return m_frame && other.m_frame && m_frame->data[0] == other.m_frame->data[0];
}

FrameImage MediaVideoFrame::toFrameImage() const
{
    if (!m_frame)
        return {};
    return toFrameImage(PixelRect{0, 0, width(), height()});
}

FrameImage MediaVideoFrame::toFrameImage(const PixelRect& part) const
{
    if (!m_frame)
        return {};
    const AVFrame* frame = m_frame.get();
    const int height = frame->height;
    // The part is given in image coordinates, whose rows run bottom up, and is cut to the picture.
    // Nothing left over gives an empty image.
    const PixelRect area = part.intersected({0, 0, frame->width, height});
    if (area.isEmpty())
        return {};
    if (m_format == MediaPixelFormat::bgra) {
        // The picture is turned into an image as a whole and cropped afterwards, so a small part
        // of a bgra frame costs as much as all of it.
        const FrameImage whole = ImageConversion::fromQImage(wrapBgra(frame));
        return area == whole.extent() ? whole : whole.cropped(area);
    }
    // The memory starts out undefined. That is sound because the conversion below covers exactly
    // `area` and writes all four components of a pixel.
    FrameImage image = FrameImage::uninitialized(area);
    cv::Mat& pixels = image.mutableMat();
    // With a height of 100 and an area at y = 10 that is 20 high, maxY is 30 and the frame rows
    // are 70 to 89. Row 70 goes to image row 100 - 1 - 70 - 10 = 19, the topmost, and row 89 to
    // image row 0.
    const float* linear = encodedTables().linear.data();
    // Frame rows run top down, image rows bottom up.
    const int top = height - area.maxY();
    convertFrame(frame, m_format, matrix(), m_tags.range, MediaColorConversion::forTags(m_tags), area.x, top,
                 area.width, area.height,
                 [&](int row) {
                     Rgba* line = pixels.ptr<Rgba>(height - 1 - row - area.y);
                     return [line, linear, left = area.x](int x, int r, int g, int b) {
                         line[x - left] = Rgba{linear[r], linear[g], linear[b], 1.0f};
                     };
                 });
    return image;
}

void MediaVideoFrame::toLinearRow(int row, int first, int last, Rgba* out) const
{
    // For bgra, an empty frame or an empty span `out` is left untouched, so the caller has to know
    // beforehand whether it gets pixels. `row` counts from the top of the frame, and neither it
    // nor the columns are cut to the picture: they must lie inside.
    if (!m_frame || m_format == MediaPixelFormat::bgra || last <= first)
        return;
    const float* linear = encodedTables().linear.data();
    convertFrame(m_frame.get(), m_format, matrix(), m_tags.range, MediaColorConversion::forTags(m_tags), first, row,
                 last - first, 1, [&](int) {
        return [out, linear, first](int x, int r, int g, int b) { out[x - first] = Rgba{linear[r], linear[g], linear[b], 1.0f}; };
    });
}

QImage MediaVideoFrame::toQImage() const
{
    if (!m_frame)
        return {};
    const AVFrame* frame = m_frame.get();
    // The wrapped image has another format than the one asked for, so the conversion copies the
    // pixels and the result may outlive the frame.
    if (m_format == MediaPixelFormat::bgra)
        return wrapBgra(frame).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // The pixels written below have alpha 255, for which straight and premultiplied colours are
    // the same.
    QImage image(frame->width, frame->height, QImage::Format_ARGB32_Premultiplied);
    image.setColorSpace(QColorSpace::SRgb);
    writeBgraRows(frame, m_format, matrix(), m_tags.range, MediaColorConversion::forTags(m_tags), image.bits(),
                  image.bytesPerLine());
    return image;
}

void MediaVideoFrame::writeBgra(std::uint8_t* pixels, qsizetype bytesPerLine) const
{
    // Writes nothing for bgra or an empty frame; `pixels` then keeps what it held. Otherwise there
    // must be room for height rows, bytesPerLine apart, of four bytes per pixel.
    if (!m_frame || m_format == MediaPixelFormat::bgra)
        return;
    const AVFrame* frame = m_frame.get();
    const MediaColorConversion* conversion = MediaColorConversion::forTags(m_tags);
    // The fixed-point path knows 8-bit planar 4:2:0 and no colour conversion. Everything else goes
    // through the step tables, whose bytes may differ from it by one code.
    if (m_format == MediaPixelFormat::yuv420p && !conversion) {
        const FixedMatrix m = fixedMatrix(matrix(), m_tags.range);
        for (int row = 0; row < frame->height; ++row)
            fixedRow(m, frame->data[0] + ptrdiff_t(row) * frame->linesize[0],
                     frame->data[1] + ptrdiff_t(row / 2) * frame->linesize[1],
                     frame->data[2] + ptrdiff_t(row / 2) * frame->linesize[2],
                     reinterpret_cast<std::uint32_t*>(pixels + bytesPerLine * row), frame->width);
        return;
    }
    const PixelPass::SerialRows serial;
    writeBgraRows(frame, m_format, matrix(), m_tags.range, conversion, pixels, bytesPerLine);
}

namespace {

// The frame at another size in the 4:4:4 layout of its depth (or bgra), ready for a whole conversion.
MediaVideoFrame resampledFrame(const MediaVideoFrame& frame, int width, int height)
{
    // Chroma is brought to the full size of the target here, so that the conversion afterwards
    // finds one sample per pixel and does not repeat samples over blocks.
    const MediaPixelFormat target = frame.pixelFormat() == MediaPixelFormat::bgra ? MediaPixelFormat::bgra
                                    : frame.bitDepth() > 8                         ? MediaPixelFormat::yuv444p10
                                                                                   : MediaPixelFormat::yuv444p;
    // An untagged 1920 × 1080 frame counts as BT.709; at 640 × 360 it would be judged BT.601 and
    // its colours would shift. The matrix is therefore written on the scaled frame before adopt
    // reads its tags. Sizes below 1 are raised to 1.
    OwnedFrame scaled = rescaled(frame.avFrame(), avFormat(target), std::max(width, 1), std::max(height, 1),
                                 frame.matrix(), frame.colorTags().range == MediaColorRange::full);
    // Keep the source's matrix, which an untagged frame may owe to its size.
    if (frame.colorTags().matrix == MediaColorMatrix::unspecified)
        scaled->colorspace = frame.matrix() == MediaColorMatrix::bt601 ? AVCOL_SPC_SMPTE170M : AVCOL_SPC_BT709;
    return MediaVideoFrame::adopt(scaled.get(), frame.time());
}

} // namespace

struct MediaFramePool::State {
    std::mutex mutex;
    // Buffers of the latest layout are reused once the frames holding them are freed. Asking for
    // another format or size replaces the pool, so alternating between two sizes allocates anew
    // each time.
    AVBufferPool* pool = nullptr; // of the latest layout
    int format = -1, width = 0, height = 0;
    int linesize[4] = {};
    size_t offsets[4] = {};

    // FFmpeg keeps the pool's memory until the last buffer taken from it is released, so frames
    // may outlive the MediaFramePool they came from.
    ~State() { av_buffer_pool_uninit(&pool); }
};

MediaFramePool::MediaFramePool() : d(std::make_unique<State>()) {}

MediaFramePool::~MediaFramePool() = default;

// Gives a frame whose pixels are undefined, possibly those of an earlier picture, so the whole of
// it has to be written. The caller owns it; rescaled puts it in an OwnedFrame at once.
AVFrame* MediaFramePool::frame(int format, int width, int height)
{
    OwnedFrame frame(av_frame_alloc());
    if (!frame)
        throw std::bad_alloc();
    // Held up to the return, since another thread asking for a different size would replace the
    // pool and the offsets while they are being read here.
    std::lock_guard lock(d->mutex);
    if (!d->pool || d->format != format || d->width != width || d->height != height) {
        // Rows aligned to 64 bytes and the height to 32 rows, with padding past the end, as
        // FFmpeg lays out its own frames (its scalers read and write whole chunks).
        int linesize[4] = {};
        if (av_image_fill_linesizes(linesize, AVPixelFormat(format), FFALIGN(width, 64)) < 0)
            throw std::bad_alloc();
        ptrdiff_t strides[4] = {};
        // Chroma rows are aligned as well. A yuv420p frame 720 wide is laid out for 768, giving
        // rows of 768 and 384 bytes; 100 wide gives 128 and 64.
        for (int i = 0; i < 4; ++i)
            strides[i] = linesize[i] = FFALIGN(linesize[i], 64);
        size_t sizes[4] = {};
        if (av_image_fill_plane_sizes(sizes, AVPixelFormat(format), FFALIGN(height, 32), strides) < 0)
            throw std::bad_alloc();
        size_t total = 0;
        for (int i = 0; i < 4; ++i) {
            // The planes lie one after another in a single buffer, and each starts where the sizes
            // before it end.
            d->offsets[i] = total;
            d->linesize[i] = linesize[i];
            total += sizes[i];
        }
        // Leaves d->pool null. Should the next allocation fail, the following call finds no pool
        // and builds the layout again, so half-updated offsets are not used.
        av_buffer_pool_uninit(&d->pool);
        d->pool = av_buffer_pool_init(total + 16 + 64, av_buffer_alloc);
        if (!d->pool)
            throw std::bad_alloc();
        d->format = format;
        d->width = width;
        d->height = height;
    }
    frame->buf[0] = av_buffer_pool_get(d->pool);
    if (!frame->buf[0])
        throw std::bad_alloc();
    for (int i = 0; i < 4; ++i) {
        frame->linesize[i] = d->linesize[i];
        // Formats with fewer than four planes have a row size of 0 for the others, and their
        // pointers must be null: nv12 gets two, bgra one.
        frame->data[i] = d->linesize[i] ? frame->buf[0]->data + d->offsets[i] : nullptr;
    }
    frame->extended_data = frame->data;
    frame->format = format;
    frame->width = width;
    frame->height = height;
    return frame.release();
}

MediaVideoFrame MediaVideoFrame::resized(int width, int height, MediaFramePool* pool) const
{
    // Asks for smooth scaling; reducedTo is the caller here that turns it off.
    return resized(width, height, pool, true);
}

MediaVideoFrame MediaVideoFrame::resized(int width, int height, MediaFramePool* pool, bool smooth, bool spread) const
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    // At an unchanged size the same buffers are shared, and nothing is taken from the pool. The
    // comparison uses the clamped sizes, so 0 counts as 1.
    if (!m_frame || (width == this->width() && height == this->height()))
        return *this;
    OwnedFrame scaled = rescaled(m_frame.get(), avFormat(m_format), width, height, matrix(),
                                 m_tags.range == MediaColorRange::full, pool, smooth, spread);
    // An untagged frame keeps the matrix it owes to its stored size.
    if (m_tags.matrix == MediaColorMatrix::unspecified && MediaColorTags{}.effectiveMatrix(width, height) != matrix())
        scaled->colorspace = matrix() == MediaColorMatrix::bt601 ? AVCOL_SPC_SMPTE170M : AVCOL_SPC_BT709;
    // Replaces the pixel shape that av_frame_copy_props brought from the source; the new size is
    // taken as one of square pixels.
    scaled->sample_aspect_ratio = AVRational{1, 1};
    return adopt(scaled.get(), m_time);
}

MediaVideoFrame MediaVideoFrame::reducedTo(int shortEdge, MediaFramePool* pool, bool spread) const
{
    const int shorter = std::min(width(), height());
    // This only ever shrinks: a frame whose shorter side already fits, or a limit of 0 or less,
    // gives the frame itself with its buffers shared.
    if (!m_frame || shortEdge <= 0 || shorter <= shortEdge)
        return *this;
    // Both sides use one factor, so the shape is kept up to rounding. 1920 × 1080 with a short
    // edge of 540 gives 0.5 and 960 × 540.
    const double scale = double(shortEdge) / double(shorter);
    // 4:2:0 and 4:2:2 keep whole chroma samples across, 4:2:0 down as well.
    const MediaPixelFormat f = m_format;
    const bool halfDown = f == MediaPixelFormat::yuv420p || f == MediaPixelFormat::yuv420p10 || f == MediaPixelFormat::nv12;
    const bool halfAcross = halfDown || f == MediaPixelFormat::yuv422p || f == MediaPixelFormat::yuv422p10;
    const auto side = [scale](int length, bool even) {
        const int scaled = std::max(1, int(std::lround(length * scale)));
        // Odd results go up by one, so the short side can exceed the limit by a pixel: 1920 × 1080
        // to 405 gives 720 × 405, and for 4:2:0 720 × 406. A subsampled side is at least 2, one
        // whole chroma sample.
        return even ? std::max(2, scaled + (scaled & 1)) : scaled;
    };
    return resized(side(width(), halfAcross), side(height(), halfDown), pool, false, spread);
}

FrameImage MediaVideoFrame::toFrameImage(int width, int height) const
{
    if (!m_frame)
        return {};
    // The stored size skips the scaler and reads the planes directly, with each chroma sample
    // repeated over its pixels.
    if (width == this->width() && height == this->height())
        return toFrameImage();
    return resampledFrame(*this, width, height).toFrameImage();
}

QImage MediaVideoFrame::toQImage(int width, int height) const
{
    if (!m_frame)
        return {};
    if (width == this->width() && height == this->height())
        return toQImage();
    return resampledFrame(*this, width, height).toQImage();
}

MediaVideoFrame MediaVideoFrame::toRec709() const
{
    const MediaColorConversion* conversion = MediaColorConversion::forTags(m_tags);
    // A null conversion means the colours are BT.709 already. bgra frames had theirs converted in
    // adopt, so they too come back unchanged, sharing their buffers.
    if (!m_frame || m_format == MediaPixelFormat::bgra || !conversion)
        return *this;
    const AVFrame* source = m_frame.get();
    OwnedFrame converted(av_frame_alloc());
    if (!converted)
        throw std::bad_alloc();
    converted->format = AV_PIX_FMT_YUV444P10LE;
    converted->width = source->width;
    converted->height = source->height;
    if (av_frame_get_buffer(converted.get(), 0) < 0 || av_frame_copy_props(converted.get(), source) < 0)
        throw MediaError(QStringLiteral("A video frame could not be converted."));
    // Written after av_frame_copy_props, which copies the source's tags. adopt reads these, so the
    // result needs no further conversion and a second toRec709 returns it as it is.
    converted->colorspace = AVCOL_SPC_BT709;
    converted->color_range = AVCOL_RANGE_MPEG;
    converted->color_primaries = AVCOL_PRI_BT709;
    converted->color_trc = AVCOL_TRC_BT709;
    const auto [kr, kb] = lumaWeights(MediaColorMatrix::bt709);
    // Green is what remains of 1, so that equal R', G' and B' give that same value as luma and
    // chroma of zero.
    const float wr = float(kr), wb = float(kb), wg = 1 - wr - wb;
    const float cbScale = float(0.5 / (1 - kb)), crScale = float(0.5 / (1 - kr));
    AVFrame* target = converted.get();
    // Colours past black or white are not clipped to 0 and 1 as in toRec709Planes; the ten-bit
    // code range is the limit here, so some room below 64 and above 940 is kept.
    const auto code = [](float value) { return std::uint16_t(std::clamp(int(std::lround(value)), 0, 1023)); };
    convertFrame(source, m_format, matrix(), m_tags.range, conversion, [&](int row) {
        auto* y = reinterpret_cast<std::uint16_t*>(target->data[0] + ptrdiff_t(row) * target->linesize[0]);
        auto* cb = reinterpret_cast<std::uint16_t*>(target->data[1] + ptrdiff_t(row) * target->linesize[1]);
        auto* cr = reinterpret_cast<std::uint16_t*>(target->data[2] + ptrdiff_t(row) * target->linesize[2]);
        return [=](int x, int r, int g, int b) {
            const float red = float(r + lowestStep) / unitSteps, green = float(g + lowestStep) / unitSteps,
                        blue = float(b + lowestStep) / unitSteps;
            const float luma = wr * red + wg * green + wb * blue;
            // Ten-bit video range: white gives 64 + 876 = 940. Chroma differences of ±0.5 give 512
            // ± 448, that is 64 to 960.
            y[x] = code(64 + 876 * luma);
            cb[x] = code(512 + 896 * cbScale * (blue - luma));
            cr[x] = code(512 + 896 * crScale * (red - luma));
        };
    });
    return adopt(converted.get(), m_time);
}

namespace {

// Whether any pixel of 8-bit 4:2:0 BT.709 video-range planes has R'G'B' past white or black.
bool readsPastGamut(const AVFrame* frame)
{
    const int width = frame->width, height = frame->height;
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    // Scratch rows kept per thread, so repeated calls do not allocate and calls on different
    // threads do not share them.
    thread_local std::vector<std::uint8_t> low, high, cares;
    low.resize(size_t(chromaWidth));
    high.resize(size_t(chromaWidth));
    cares.resize(size_t(chromaWidth));
    for (int row = 0; row < chromaHeight; ++row) {
        const std::uint8_t* upper = frame->data[0] + ptrdiff_t(2 * row) * frame->linesize[0];
        // With an odd height the last luma row has no partner and stands in for it: at height 5,
        // chroma row 2 uses row 4 twice.
        const std::uint8_t* lower = frame->data[0] + ptrdiff_t(std::min(2 * row + 1, height - 1)) * frame->linesize[0];
        // Works on chroma blocks, not pixels: the lowest and highest luma of a block together with
        // its one Cb and Cr decide whether it is marked. The first marked block ends the search,
        // so a picture wholly in range is the slowest case.
        MediaPlaneCares::blockExtremes(upper, lower, 0, chromaWidth, width / 2, low.data(), high.data());
        MediaPlaneCares::clipCares(low.data(), high.data(), frame->data[1] + ptrdiff_t(row) * frame->linesize[1],
                                   frame->data[2] + ptrdiff_t(row) * frame->linesize[2], 0, chromaWidth, cares.data());
        if (std::find(cares.cbegin(), cares.cend(), std::uint8_t(1)) != cares.cend())
            return true;
    }
    return false;
}

} // namespace

bool MediaVideoFrame::madeRec709Planes() const
{
    // Pairs with the release store in toRec709Planes. True tells that some planes exist, perhaps
    // for a part of the picture; a later request for more can still mean a conversion.
    return m_derived && m_derived->planesReady.load(std::memory_order_acquire);
}

bool MediaVideoFrame::isRec709Planes() const
{
    // Asks about layout and tags, not pixels: makeRec709Planes still looks for values past white
    // or black. nv12 does not qualify, since its chroma is interleaved.
    return m_frame && m_format == MediaPixelFormat::yuv420p && matrix() == MediaColorMatrix::bt709
           && m_tags.range == MediaColorRange::video && !MediaColorConversion::isNeeded(m_tags);
}

std::shared_ptr<const void> MediaVideoFrame::derivedData(std::uint64_t key,
                                                         const std::function<std::shared_ptr<const void>()>& make) const
{
    // An empty frame has nowhere to keep the data, so `make` runs on each call.
    if (!m_derived)
        return make();
    std::shared_ptr<Derived::Data> slot;
    {
        // The lock covers the lookup alone. The slot is held by its own pointer, so it can be
        // filled after the lock is released and a slow maker does not delay other keys.
        std::lock_guard lock(m_derived->dataMutex);
        std::shared_ptr<Derived::Data>& held = m_derived->data[key];
        if (!held)
            held = std::make_shared<Derived::Data>();
        slot = held;
    }
    // Callers with the same key wait here for the first one. If `make` throws, the exception
    // reaches its caller, the flag stays unset and the next call tries again. `make` must not ask
    // for its own key, since it would wait for itself. A key must stand for one type of data, as
    // the pointer is untyped.
    std::call_once(slot->made, [&] { slot->value = make(); });
    return slot->value;
}

void MediaVideoFrame::setPlanesByArea()
{
    // Relaxed order is enough, as the flag announces no other data. Since Derived is shared, it is
    // set for the copies of this frame as well.
    if (m_derived)
        m_derived->planesByArea.store(true, std::memory_order_relaxed);
}

bool MediaVideoFrame::planesByArea() const
{
    return m_derived && m_derived->planesByArea.load(std::memory_order_relaxed);
}

namespace {

// The part of a picture of width × height whose planes are made for `needed`: columns from a
// multiple of 8 to one (or the picture's edge), so that each pixel takes the same one of the
// eight-pixel and one-pixel ways as in the whole picture; rows in whole chroma pairs.
QRect planesAreaFor(const QRect& needed, int width, int height)
{
    const QRect whole(0, 0, width, height);
    const QRect inside = needed.intersected(whole);
    // An area outside the picture is answered with the whole picture, not with nothing, so the
    // result is empty just when the picture is.
    if (inside.isEmpty())
        return whole;
    // QRect's right() and bottom() are the last pixel inside, hence the + 1. An area at (13, 5) of
    // 18 × 10 ends at column 30 and row 14; it becomes columns 8 to 32 and rows 4 to 16 (ends
    // exclusive), a QRect(8, 4, 24, 12).
    const int left = inside.left() & ~7, right = std::min(width, (inside.right() + 1 + 7) & ~7);
    const int top = inside.top() & ~1, bottom = std::min(height, (inside.bottom() + 1 + 1) & ~1);
    return QRect(left, top, right - left, bottom - top);
}

// Black (video range) outside `area` of 8-bit 4:2:0 planes; `area` as planesAreaFor makes it.
void fillOutside(AVFrame* planes, const QRect& area)
{
    // The planes come from av_frame_get_buffer, which leaves their content undefined, so what is
    // not converted must be filled. In video range black is luma 16 with both chroma planes at
    // 128.
    const int width = planes->width, height = planes->height;
    const int chromaWidth = (width + 1) / 2, chromaHeight = (height + 1) / 2;
    const int left = area.left(), right = area.left() + area.width();
    const int top = area.top(), bottom = area.top() + area.height();
    // The columns of rows [rowFrom, rowTo) left of `from` and from `to` on.
    const auto fill = [planes](int plane, std::uint8_t value, int from, int to, int rowFrom, int rowTo, int rowWidth) {
        for (int y = rowFrom; y < rowTo; ++y) {
            std::uint8_t* row = planes->data[plane] + ptrdiff_t(y) * planes->linesize[plane];
            std::memset(row, value, size_t(std::max(0, from)));
            std::memset(row + to, value, size_t(std::max(0, rowWidth - to)));
        }
    };
    const auto wholeRows = [&](int plane, std::uint8_t value, int rowFrom, int rowTo, int rowWidth) {
        for (int y = rowFrom; y < rowTo; ++y)
            std::memset(planes->data[plane] + ptrdiff_t(y) * planes->linesize[plane], value, size_t(rowWidth));
    };
    wholeRows(0, 16, 0, top, width);
    wholeRows(0, 16, bottom, height, width);
    fill(0, 16, left, right, top, bottom, width);
    for (int p = 1; p <= 2; ++p) {
        // The top is even, so halving it is exact. The bottom is odd just at the edge of a picture
        // with an odd height, where the last chroma row belongs to the part; rounding up keeps it
        // from being overwritten.
        wholeRows(p, 128, 0, top / 2, chromaWidth);
        wholeRows(p, 128, (bottom + 1) / 2, chromaHeight, chromaWidth);
        fill(p, 128, left / 2, (right + 1) / 2, top / 2, (bottom + 1) / 2, chromaWidth);
    }
}

} // namespace

MediaVideoFrame MediaVideoFrame::toRec709Planes(const QRect& needed) const
{
    // An empty result, not a copy: bgra has no planes to offer, and callers have to test for it.
    if (!m_frame || m_format == MediaPixelFormat::bgra)
        return {};
    const QRect whole(0, 0, m_frame->width, m_frame->height);
    // A part is made only after setPlanesByArea; without that `needed` is ignored and the planes
    // hold the whole picture.
    QRect wanted = planesByArea() && !needed.isEmpty()
                       ? planesAreaFor(needed, m_frame->width, m_frame->height)
                       : whole;
    std::shared_ptr<const AVFrame> made;
    {
        // Held while the planes are made, so a second thread asking meanwhile waits and reuses
        // them. If making them throws, the planes held before stay as they were.
        std::lock_guard lock(m_derived->planesMutex);
        if (!m_derived->planes || !m_derived->planesArea.contains(wanted)) {
            // Made again for both parts when more is asked than the planes hold.
            if (m_derived->planes)
                wanted = wanted.united(m_derived->planesArea);
            // A union of two aligned parts is aligned too, so `wanted` still meets what
            // makeRec709Planes needs. Frames handed out earlier keep the old planes alive through
            // their own pointer.
            m_derived->planes = makeRec709Planes(wanted);
            // When the frame serves as its own planes, it covers the whole picture whatever part
            // was asked for, so later requests find it sufficient.
            m_derived->planesArea = m_derived->planes == m_frame ? whole : wanted;
            m_derived->planesReady.store(true, std::memory_order_release);
        }
        made = m_derived->planes;
    }
    if (made == m_frame)
        return *this;
    MediaVideoFrame result;
    result.m_frame = std::move(made);
    // A new frame gets its own Derived, so data kept under a key for the planes does not mix with
    // data kept for the source.
    result.m_derived = std::make_shared<Derived>();
    result.m_time = m_time;
    result.m_format = MediaPixelFormat::yuv420p;
    result.m_tags = {MediaColorMatrix::bt709, MediaColorRange::video, MediaColorPrimaries::bt709,
                     MediaColorTransfer::bt709};
    return result;
}

// Gives planes of the full picture size with `area` converted and the rest black, or m_frame
// itself when it can serve. A pair of rows goes through one sequence: samples to steps, colour
// conversion if needed, clipping and luma, then chroma means. `area` must be aligned as
// planesAreaFor makes it, because the code halves its edges and starts its blocks of eight there.
std::shared_ptr<const AVFrame> MediaVideoFrame::makeRec709Planes(const QRect& area) const
{
    // Planes of BT.709 already serve as they are unless some pixels lie past white or black:
    // those are clipped here, once, as every conversion to R'G'B' clips them.
    if (isRec709Planes() && !readsPastGamut(m_frame.get()))
        return m_frame;
    const AVFrame* source = m_frame.get();
    const int width = source->width, height = source->height;
    // The columns and chroma rows made.
    const int left = area.left(), right = area.left() + area.width();
    // Counts chroma rows, each standing for two luma rows. Rows 4 to 16 are pairs 2 to 8; a height
    // of 5 gives (5 + 1) / 2 = 3 pairs, the last with one row.
    const int firstPair = area.top() / 2, endPair = (area.top() + area.height() + 1) / 2;
    OwnedFrame planes(av_frame_alloc());
    if (!planes)
        throw std::bad_alloc();
    planes->format = AV_PIX_FMT_YUV420P;
    planes->width = width;
    planes->height = height;
    if (av_frame_get_buffer(planes.get(), 0) < 0 || av_frame_copy_props(planes.get(), source) < 0)
        throw MediaError(QStringLiteral("A video frame could not be converted."));
    planes->colorspace = AVCOL_SPC_BT709;
    planes->color_range = AVCOL_RANGE_MPEG;
    planes->color_primaries = AVCOL_PRI_BT709;
    planes->color_trc = AVCOL_TRC_BT709;
    const auto [kr, kb] = lumaWeights(MediaColorMatrix::bt709);
    const float wr = float(kr), wb = float(kb), wg = 1 - wr - wb;
    const float cbScale = float(0.5 / (1 - kb)), crScale = float(0.5 / (1 - kr));
    const Layout layout = layoutOf(m_format);
    const MatrixTables& tables = matrixTables(matrix(), m_tags.range, layout.bits);
    const MediaColorConversion* conversion = MediaColorConversion::forTags(m_tags);
    AVFrame* target = planes.get();
    // Planar 4:2:0 rows eight pixels at a time where the processor has AVX2, the rest one by one.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    const bool planar = m_format == MediaPixelFormat::yuv420p || m_format == MediaPixelFormat::yuv420p10;
    // The columns up to the last whole eight of the picture: 1920 of 1923. It is 0 without AVX2 or
    // for other layouts, and then the one-pixel code does everything.
    const int wideEnd = avx2 && planar ? width / 8 * 8 : 0;
    // Of the part's columns, those eight at a time (from a multiple of 8) and the rest.
    const int blocks = std::max(0, std::min(right, wideEnd) - left) / 8;
    // In a picture 35 wide, a part with columns 8 to 35 has (32 - 8) / 8 = 3 blocks and does
    // columns 32 to 34 singly. A part ending at column 32 gets 32 here, which is not below its
    // right edge, so the one-pixel loops do not run.
    const int narrowFrom = std::max(left, wideEnd);
    const PlanesScale scale{wr, wg, wb, cbScale, crScale};
    if (area.width() < width || area.height() < height)
        fillOutside(planes.get(), area);
    // Two rows at a time, the pair of one chroma row: their steps converted together, then
    // each chroma sample the mean of its (up to) 2 × 2 pixels.
    PixelPass::forRows(endPair - firstPair, 2 * (right - left), [&](int firstRow, int endRow) {
        const int begin = firstPair + firstRow, end = firstPair + endRow;
        // Made per block of rows, so blocks worked on at the same time do not share it. A channel
        // takes two rows of `width` steps, the upper at 0 and the lower at `width`, indexed by the
        // column in the whole picture, not in the part.
        std::vector<int> steps(6 * size_t(width));
        int* const reds = steps.data();
        int* const greens = reds + 2 * width;
        int* const blues = greens + 2 * width;
        std::vector<float> chroma(4 * size_t(width));
        float* const cbs = chroma.data();
        float* const crs = cbs + 2 * width;
        for (int cy = begin; cy < end; ++cy) {
            const int y0 = 2 * cy, rows = std::min(2, height - y0);
            const auto store = [&](int row) {
                // Turns the frame row into the first or second row of the buffers; convertRows
                // passes frame rows and knows nothing of pairs.
                const int at = (row - y0) * width;
                return [r = reds + at, g = greens + at, b = blues + at](int x, int red, int green, int blue) {
                    r[x] = red;
                    g[x] = green;
                    b[x] = blue;
                };
            };
            // Both rows of a pair read the same chroma row cy. `left` is a multiple of 8, so left
            // / 2 lands on the sample of the first pixel.
            for (int k = 0; blocks && k < rows; ++k) {
                const auto row = [&](int p, int r) { return source->data[p] + ptrdiff_t(r) * source->linesize[p]; };
                const int at = k * width + left, mask = (1 << layout.bits) - 1;
                if (layout.bits > 8)
                    matrixRowWide(tables, mask, reinterpret_cast<const std::uint16_t*>(row(0, y0 + k)) + left,
                                  reinterpret_cast<const std::uint16_t*>(row(1, cy)) + left / 2,
                                  reinterpret_cast<const std::uint16_t*>(row(2, cy)) + left / 2, reds + at,
                                  greens + at, blues + at, blocks);
                else
                    matrixRowWide(tables, mask, row(0, y0 + k) + left, row(1, cy) + left / 2,
                                  row(2, cy) + left / 2, reds + at, greens + at, blues + at, blocks);
            }
            // Fills the columns the blocks left out, or the whole part for layouts without a
            // vector path, into the same buffers.
            if (narrowFrom < right) {
                if (layout.bits > 8)
                    convertRows<std::uint16_t>(source, layout, tables, y0, y0 + rows, narrowFrom, right, store);
                else
                    convertRows<std::uint8_t>(source, layout, tables, y0, y0 + rows, narrowFrom, right, store);
            }
            // Has to come after both fills and before the clipping: conversion works on unclipped
            // steps, and the chroma means are to be taken from BT.709 values.
            if (conversion) {
                // With full-width rows the two lie back to back and go in one call. For a part,
                // the columns between them were not filled in this pass and are skipped.
                if (left == 0 && right == width) {
                    conversion->convertSteps(reds, greens, blues, rows * width);
                } else {
                    for (int k = 0; k < rows; ++k)
                        conversion->convertSteps(reds + k * width + left, greens + k * width + left,
                                                 blues + k * width + left, right - left);
                }
            }
            if (blocks) {
                // A pair with a single row passes that row twice and no second luma row, the case
                // planesRowWide is prepared for.
                const int* const first[3] = {reds + left, greens + left, blues + left};
                const int* const second[3] = {reds + (rows - 1) * width + left, greens + (rows - 1) * width + left,
                                              blues + (rows - 1) * width + left};
                std::uint8_t* luma = target->data[0] + ptrdiff_t(y0) * target->linesize[0] + left;
                planesRowWide(scale, first, second, luma, rows > 1 ? luma + target->linesize[0] : nullptr,
                              target->data[1] + ptrdiff_t(cy) * target->linesize[1] + left / 2,
                              target->data[2] + ptrdiff_t(cy) * target->linesize[2] + left / 2, blocks);
            }
            // The one-pixel counterpart of planesRowWide. Its sums, their order and the rounding
            // must match, or a line would show at the column where the two meet.
            for (int k = 0; k < rows; ++k) {
                std::uint8_t* y = target->data[0] + ptrdiff_t(y0 + k) * target->linesize[0];
                for (int x = narrowFrom, i = k * width + narrowFrom; x < right; ++x, ++i) {
                    // Clipped to 0 to 1, as the general path writes its pixels.
                    const auto encoded = [](int step) {
                        return float(std::clamp(step + lowestStep, 0, unitSteps)) * (1.0f / unitSteps);
                    };
                    const float re = encoded(reds[i]), ge = encoded(greens[i]), be = encoded(blues[i]);
                    const float luma = wr * re + wg * ge + wb * be;
                    // White gives 16 + 219 + 0.5, cut to 235, and black 16.5, cut to 16, as
                    // codeWide does.
                    y[x] = std::uint8_t(std::clamp(int(16 + 219 * luma + 0.5f), 0, 255));
                    cbs[i] = cbScale * (be - luma);
                    crs[i] = crScale * (re - luma);
                }
            }
            std::uint8_t* u = target->data[1] + ptrdiff_t(cy) * target->linesize[1];
            std::uint8_t* v = target->data[2] + ptrdiff_t(cy) * target->linesize[2];
            // Offsets of the upper and lower row in cbs and crs. With a single row both are 0, so
            // that row counts twice and the factor of a quarter still gives a true mean.
            const size_t a = 0, c = rows > 1 ? size_t(width) : 0;
            // narrowFrom is even, so the first sample here follows the last one of the blocks
            // without a gap or an overlap.
            for (int cx = narrowFrom / 2; cx < (right + 1) / 2; ++cx) {
                // With an odd width the last sample covers one column, which is taken twice: at
                // width 5, sample 2 uses column 4 for both.
                const size_t x0 = size_t(2 * cx), x1 = size_t(std::min(2 * cx + 1, width - 1));
                const float meanB = 0.25f * (cbs[a + x0] + cbs[a + x1] + cbs[c + x0] + cbs[c + x1]);
                const float meanR = 0.25f * (crs[a + x0] + crs[a + x1] + crs[c + x0] + crs[c + x1]);
                u[cx] = std::uint8_t(std::clamp(int(128 + 224 * meanB + 0.5f), 0, 255));
                v[cx] = std::uint8_t(std::clamp(int(128 + 224 * meanR + 0.5f), 0, 255));
            }
        }
    });
    // The deleter passes to the shared pointer, so the planes are freed when neither Derived nor a
    // frame made from them holds them any longer.
    return std::shared_ptr<const AVFrame>(planes.release(), FrameDeleter());
}
