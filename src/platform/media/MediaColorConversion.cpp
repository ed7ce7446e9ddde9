/*
 * Converts encoded RGB with other primaries or transfer curves to encoded BT.709. zimg supplies
 * the curves and the primaries matrix once, and tables carry the work per pixel. The constructor
 * fills a linearising table and the matrix, then runs convertIndices, which ends in fromLinear, at
 * every grid point to bake a colour cube. The batch convertSteps works from that cube on integer
 * step indices, eight pixels at a time where AVX2 is present, while convert computes a single
 * colour in full. forTags shares one finished object per pair of primaries and transfer.
 */
#include "MediaColorConversion.h"

#include "MediaError.h"

#include <zimg.h>

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace {

// HDR reference white (BT.2408), in cd/m², is SDR white.
constexpr double referenceWhite = 203;
// HLG's nominal display peak, for its OOTF (system gamma 1.2).
constexpr double hlgPeak = 1000;
constexpr float hlgGamma = 1.2f;
// Light above this share of SDR white is rolled off, in PQ's perceptual scale, so that the top of
// PQ (10,000 cd/m²) lands on SDR white.
constexpr double rollOffStart = 0.85;
// In units of SDR white, about 49.26.
constexpr double rollOffTop = 10000 / referenceWhite;
constexpr int rollOffSteps = 4096;
constexpr int encodeSteps = 4096;

// Unspecified and other transfers count as BT.709. forTags compares this result, so a change to
// the fallback also changes which tags need no conversion.
zimg_transfer_characteristics_e zimgTransfer(MediaColorTransfer transfer)
{
    switch (transfer) {
    case MediaColorTransfer::srgb: return ZIMG_TRANSFER_IEC_61966_2_1;
    case MediaColorTransfer::pq: return ZIMG_TRANSFER_ST2084;
    case MediaColorTransfer::hlg: return ZIMG_TRANSFER_ARIB_B67;
    case MediaColorTransfer::bt709:
    case MediaColorTransfer::unspecified:
    case MediaColorTransfer::other: break;
    }
    return ZIMG_TRANSFER_BT709;
}

// The same fallback as for transfers: primaries that are not named here are treated as BT.709.
zimg_color_primaries_e zimgPrimaries(MediaColorPrimaries primaries)
{
    switch (primaries) {
    case MediaColorPrimaries::bt601: return ZIMG_PRIMARIES_ST170_M;
    case MediaColorPrimaries::bt470bg: return ZIMG_PRIMARIES_BT470_BG;
    case MediaColorPrimaries::bt2020: return ZIMG_PRIMARIES_BT2020;
    case MediaColorPrimaries::dciP3: return ZIMG_PRIMARIES_ST431_2;
    case MediaColorPrimaries::displayP3: return ZIMG_PRIMARIES_ST432_1;
    case MediaColorPrimaries::bt709:
    case MediaColorPrimaries::unspecified:
    case MediaColorPrimaries::other: break;
    }
    return ZIMG_PRIMARIES_BT709;
}

// Deleter for memory from std::aligned_alloc, which has to be released with free and not delete.
struct Aligned {
    void operator()(float* p) const { std::free(p); }
};

// Three planes of `values` float pixels each (one row) through zimg, RGB to RGB, in place.
void zimgConvert(std::array<std::vector<float>, 3>& planes, zimg_transfer_characteristics_e fromTransfer,
                 zimg_color_primaries_e fromPrimaries, zimg_transfer_characteristics_e toTransfer,
                 zimg_color_primaries_e toPrimaries)
{
    // The first plane sets the row width, so all three must have the same size.
    const size_t count = planes[0].size();
    zimg_image_format from, to;
    zimg_image_format_default(&from, ZIMG_API_VERSION);
    zimg_image_format_default(&to, ZIMG_API_VERSION);
    for (zimg_image_format* f : {&from, &to}) {
        f->width = unsigned(count);
        f->height = 1;
        f->pixel_type = ZIMG_PIXEL_FLOAT;
        f->color_family = ZIMG_COLOR_RGB;
        f->matrix_coefficients = ZIMG_MATRIX_RGB;
    }
    from.transfer_characteristics = fromTransfer;
    from.color_primaries = fromPrimaries;
    to.transfer_characteristics = toTransfer;
    to.color_primaries = toPrimaries;
    zimg_graph_builder_params params;
    zimg_graph_builder_params_default(&params, ZIMG_API_VERSION);
    // Ties linear 1.0 to 203 cd/m² in the PQ curve, so 10,000 cd/m² comes out as about 49.26.
    // rollOffTop depends on this scale.
    params.nominal_peak_luminance = referenceWhite;

    const auto fail = [] { return MediaError(QStringLiteral("A video frame's colours could not be converted.")); };
    const std::unique_ptr<zimg_filter_graph, void (*)(zimg_filter_graph*)> graph(
        zimg_filter_graph_build(&from, &to, &params), zimg_filter_graph_free);
    size_t tmpSize = 0;
    if (!graph || zimg_filter_graph_get_tmp_size(graph.get(), &tmpSize) != ZIMG_ERROR_SUCCESS)
        throw fail();
    // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding up to 64;
    // a size of zero still gets 64 bytes, so a null result means failure.
    const auto aligned = [](size_t bytes) {
        float* p = static_cast<float*>(std::aligned_alloc(64, std::max<size_t>(64, (bytes + 63) / 64 * 64)));
        if (!p)
            throw std::bad_alloc();
        return std::unique_ptr<float, Aligned>(p);
    };
    // Bytes per plane, rounded up so that each plane starts on a 64-byte boundary. Three values
    // take 12 bytes and get a stride of 64, which is 16 floats.
    const size_t stride = (count * sizeof(float) + 63) / 64 * 64;
    const auto in = aligned(3 * stride), out = aligned(3 * stride), tmp = aligned(tmpSize);
    zimg_image_buffer_const source{};
    zimg_image_buffer target{};
    source.version = target.version = ZIMG_API_VERSION;
    for (int p = 0; p < 3; ++p) {
        float* plane = in.get() + p * stride / sizeof(float);
        std::copy(planes[size_t(p)].begin(), planes[size_t(p)].end(), plane);
        source.plane[p].data = plane;
        source.plane[p].stride = ptrdiff_t(stride);
        // This mask marks the buffer as holding the whole plane and not a rolling window of lines.
        source.plane[p].mask = ZIMG_BUFFER_MAX;
        target.plane[p].data = out.get() + p * stride / sizeof(float);
        target.plane[p].stride = ptrdiff_t(stride);
        target.plane[p].mask = ZIMG_BUFFER_MAX;
    }
    if (zimg_filter_graph_process(graph.get(), &source, &target, tmp.get(), nullptr, nullptr, nullptr, nullptr)
        != ZIMG_ERROR_SUCCESS)
        throw fail();
    for (int p = 0; p < 3; ++p) {
        const float* plane = out.get() + p * stride / sizeof(float);
        // NaN and infinity become 0, so that they cannot enter a table and spread through
        // interpolation.
        std::transform(plane, plane + count, planes[size_t(p)].begin(),
                       [](float v) { return std::isfinite(v) ? v : 0.0f; });
    }
}

// One curve of zimg over `values` (the same in each plane).
std::vector<float> zimgCurve(const std::vector<float>& values, zimg_transfer_characteristics_e fromTransfer,
                             zimg_transfer_characteristics_e toTransfer)
{
    // Equal primaries on both sides leave the curve alone at work, and three equal planes make
    // every pixel grey, so one plane holds the full answer.
    std::array<std::vector<float>, 3> planes{values, values, values};
    zimgConvert(planes, fromTransfer, ZIMG_PRIMARIES_BT709, toTransfer, ZIMG_PRIMARIES_BT709);
    return planes[0];
}

// Linear BT.709 light in 0 to 1, indexed by its square root, to encoded BT.709.
const std::vector<float>& encodeTable()
{
    static const std::vector<float> table = [] {
        // Two entries beyond encodeSteps: the first is the one for exactly 1.0, the second repeats
        // it so that interpolated can read a right-hand neighbour at position 4096.
        std::vector<float> roots(encodeSteps + 2);
        for (int i = 0; i < int(roots.size()); ++i) {
            // Spacing by the square root puts more entries near black, where the encoding curve is
            // steep. Light of 0.01 has the root 0.1 and lands at position 409.6, not 40.96.
            const double root = std::min(1.0, double(i) / encodeSteps);
            roots[size_t(i)] = float(root * root);
        }
        return zimgCurve(roots, ZIMG_TRANSFER_LINEAR, ZIMG_TRANSFER_BT709);
    }();
    return table;
}

// The roll-off's factor for the largest component m ≥ rollOffStart, indexed by the square root of
// its place between rollOffStart and rollOffTop. In PQ's scale u (from zimg), from the start u0 to
// the top u1, the curve ends on white w with the slope 1 where it starts:
// u' = u0 + (w − u0) · t (1 + c) / (t + c), with t = (u − u0) / (u1 − u0) and c = (w − u0) / (u1 − w).
const std::vector<float>& rollOffTable()
{
    static const std::vector<float> table = [] {
        std::vector<float> light(rollOffSteps + 2);
        for (int i = 0; i < int(light.size()); ++i) {
            // The squared place spreads the entries as in encodeTable, finely near the start of
            // the roll-off; fromLinear must take the matching square root when it looks a factor
            // up.
            const double place = std::min(1.0, double(i) / rollOffSteps);
            light[size_t(i)] = float(rollOffStart + (rollOffTop - rollOffStart) * place * place);
        }
        std::vector<float> marks = {float(rollOffStart), 1.0f, float(rollOffTop)};
        marks = zimgCurve(marks, ZIMG_TRANSFER_LINEAR, ZIMG_TRANSFER_ST2084);
        const double u0 = marks[0], w = marks[1], u1 = marks[2];
        // With this c, (1 + c) / c equals (u1 − u0) / (w − u0), which cancels both spans and
        // leaves the slope 1 at t = 0, so there is no kink where the roll-off begins. At t = 1 the
        // fraction is 1 and the curve sits on w.
        const double c = (w - u0) / (u1 - w);
        std::vector<float> u = zimgCurve(light, ZIMG_TRANSFER_LINEAR, ZIMG_TRANSFER_ST2084);
        for (float& value : u) {
            // Rounding in zimg can put the first value a hair below u0; the floor keeps t from
            // going negative.
            const double t = std::max(0.0, (value - u0) / (u1 - u0));
            value = float(u0 + (w - u0) * t * (1 + c) / (t + c));
        }
        const std::vector<float> rolled = zimgCurve(u, ZIMG_TRANSFER_ST2084, ZIMG_TRANSFER_LINEAR);
        // Stored as rolled light over original light, so that one factor can scale all three
        // components and keep their ratios. The last factor is about 1 / 49.26, or 0.0203. The cap
        // at 1 stops rounding from ending above white.
        std::vector<float> factors(light.size());
        for (size_t i = 0; i < light.size(); ++i)
            factors[i] = std::min(rolled[i], 1.0f) / light[i];
        return factors;
    }();
    return table;
}

// Encoded BT.709 in 0 to 1, in encodeSteps, to linear light.
const std::vector<float>& decodeTable()
{
    static const std::vector<float> table = [] {
        // Evenly spaced in the encoded value, without the square root of encodeTable, and with the
        // same extra entry at the end.
        std::vector<float> encoded(encodeSteps + 2);
        for (int i = 0; i < int(encoded.size()); ++i)
            encoded[size_t(i)] = float(std::min(1.0, double(i) / encodeSteps));
        return zimgCurve(encoded, ZIMG_TRANSFER_BT709, ZIMG_TRANSFER_LINEAR);
    }();
    return table;
}

// Straight line between two neighbours: position 10.25 gives entry 10 plus a quarter of the way to
// entry 11. Clamping the index to size − 2 keeps the neighbour inside the table, and clamping the
// fraction holds positions outside the table at its end values.
inline float interpolated(const std::vector<float>& table, float position)
{
    const int i = std::clamp(int(position), 0, int(table.size()) - 2);
    const float f = std::clamp(position - float(i), 0.0f, 1.0f);
    return table[size_t(i)] + (table[size_t(i) + 1] - table[size_t(i)]) * f;
}

} // namespace

MediaColorConversion::MediaColorConversion(MediaColorPrimaries primaries, MediaColorTransfer transfer)
    : m_transfer(transfer), m_highRange(transfer == MediaColorTransfer::pq || transfer == MediaColorTransfer::hlg)
{
    const zimg_color_primaries_e from = zimgPrimaries(primaries);
    if (from != ZIMG_PRIMARIES_BT709) {
        // Three pixels, pure red, green and blue, stored by plane. After the conversion, plane
        // `row` at pixel `column` tells how much of that input channel reaches that output
        // channel, which is the matrix coefficient itself.
        std::array<std::vector<float>, 3> unit{std::vector<float>{1, 0, 0}, std::vector<float>{0, 1, 0},
                                               std::vector<float>{0, 0, 1}};
        zimgConvert(unit, ZIMG_TRANSFER_LINEAR, from, ZIMG_TRANSFER_LINEAR, ZIMG_PRIMARIES_BT709);
        // Row: output channel; column: input channel.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                m_matrix[size_t(row * 3 + column)] = unit[size_t(row)][size_t(column)];
        m_identityMatrix = false;
    }

    // Entry i stands for the encoded value (i + lowestStep) / unitSteps. Steps outside 0 to 1 take
    // the light of the nearer end.
    std::vector<float> encoded(stepCount);
    for (int i = 0; i < stepCount; ++i)
        encoded[size_t(i)] = std::clamp(float(i + lowestStep) / unitSteps, 0.0f, 1.0f);
    m_linear = zimgCurve(encoded, zimgTransfer(transfer), ZIMG_TRANSFER_LINEAR);
    if (transfer == MediaColorTransfer::hlg) {
        // zimg gives display light for greys, (peak / white) · E^1.2; the scene light E per channel
        // is taken back out of it, and the OOTF is applied per pixel on its luminance.
        for (float& value : m_linear)
            value = std::pow(std::max(0.0f, value) * float(referenceWhite / hlgPeak), 1.0f / hlgGamma);
    }

    // One more grid point than cells along each axis, so that the last cell has a far corner too.
    constexpr int side = cubeCells + 1;
    m_cube.resize(size_t(side * side * side));
    std::uint32_t* at = m_cube.data();
    // Rounds to the nearest code of the given width: 0.5 in 11 bits is 1023.5 and becomes 1024.
    const auto packed = [](float encoded, int bits) {
        return std::uint32_t(std::lround(std::clamp(encoded, 0.0f, 1.0f) * float((1 << bits) - 1)));
    };
    // Red runs fastest, then green, then blue, so a grid point sits at (b · side + g) · side + r;
    // convertStepsWide computes the same index. This has to come last in the constructor, because
    // convertIndices reads m_linear and the matrix.
    for (int b = 0; b < side; ++b)
        for (int g = 0; g < side; ++g)
            for (int r = 0; r < side; ++r) {
                // Subtracting lowestStep turns a grid position into a step index, the reverse of
                // the addition in placeWide.
                const std::array<float, 3> e = convertIndices(r * cellSteps - lowestStep, g * cellSteps - lowestStep,
                                                              b * cellSteps - lowestStep);
                *at++ = packed(e[0], redBits) | packed(e[1], greenBits) << redBits
                        | packed(e[2], blueBits) << (redBits + greenBits);
            }
}

const MediaColorConversion* MediaColorConversion::forTags(const MediaColorTags& tags)
{
    const bool plainPrimaries = zimgPrimaries(tags.primaries) == ZIMG_PRIMARIES_BT709;
    const bool plainTransfer = zimgTransfer(tags.transfer) == ZIMG_TRANSFER_BT709;
    // Null tells the caller that the pixels are BT.709 already, or are to be taken as such.
    if (plainPrimaries && plainTransfer)
        return nullptr;
    static std::mutex mutex;
    static std::map<std::pair<int, int>, std::unique_ptr<const MediaColorConversion>> made;
    // Tags that mean BT.709 are folded into one key, so that unspecified and bt709 primaries with
    // the same transfer share an object.
    const auto primaries = plainPrimaries ? MediaColorPrimaries::bt709 : tags.primaries;
    const auto transfer = plainTransfer ? MediaColorTransfer::bt709 : tags.transfer;
    // Held while an object is built, so a second thread asking for the same tags waits for it and
    // does not build another.
    const std::lock_guard lock(mutex);
    // Entries are not removed, so the returned pointer stays good until the program's statics are
    // destroyed. If the constructor throws, the slot stays null and the next call tries again.
    auto& slot = made[{int(primaries), int(transfer)}];
    if (!slot)
        slot = std::make_unique<const MediaColorConversion>(primaries, transfer);
    return slot.get();
}

// The square root matches the spacing of encodeTable. Light outside 0 to 1 is clamped to the ends.
float MediaColorConversion::encodeRec709(float linear)
{
    return interpolated(encodeTable(), std::sqrt(std::clamp(linear, 0.0f, 1.0f)) * encodeSteps);
}

// Converts the three arrays in place.
void MediaColorConversion::convertSteps(int* r, int* g, int* b, int count) const
{
    static const bool wide = __builtin_cpu_supports("avx2");
    int done = 0;
    if (wide) {
        // Whole groups of eight go to the wide path and the rest to the scalar one: of 19 pixels,
        // 16 and 3.
        done = count / 8 * 8;
        convertStepsWide(r, g, b, done);
    }
    for (int i = done; i < count; ++i)
        convertSteps(r[i], g[i], b[i]);
}

namespace {

// A step index's cell of the table and its place in it, as convertSteps finds them.
[[gnu::target("avx2")]] inline void placeWide(__m256i index, __m256i& cell, __m256i& fraction)
{
    // Moves the index to the scale where encoded 0 is 0, and holds it between 0 and unitSteps.
    const __m256i clamped =
        _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(index, _mm256_set1_epi32(MediaColorConversion::lowestStep)),
                                          _mm256_setzero_si256()),
                         _mm256_set1_epi32(MediaColorConversion::unitSteps));
    // The shift by 6 divides by the 64 steps of a cell: 200 is cell 3 with fraction 8. A value of
    // 4096 would start a cell 64 that does not exist; held at 63, it leaves the fraction 64, which
    // is the far corner of the last cell.
    cell = _mm256_min_epi32(_mm256_srli_epi32(clamped, 6), _mm256_set1_epi32(63));
    fraction = _mm256_sub_epi32(clamped, _mm256_slli_epi32(cell, 6));
}

// One order of the fractions: where `mask` is set, its corners' offsets and the fractions in order.
struct Order {
    __m256i first, second, f0, f1, f2;

    // Lanes outside the mask keep what they had. `a` is the offset after stepping along the axis
    // with the largest fraction, `ab` after the second largest as well, and x0 to x2 are the
    // fractions from largest to smallest.
    [[gnu::target("avx2")]] void take(__m256i mask, int a, int ab, __m256i x0, __m256i x1, __m256i x2)
    {
        first = _mm256_blendv_epi8(first, _mm256_set1_epi32(a), mask);
        second = _mm256_blendv_epi8(second, _mm256_set1_epi32(ab), mask);
        f0 = _mm256_blendv_epi8(f0, x0, mask);
        f1 = _mm256_blendv_epi8(f1, x1, mask);
        f2 = _mm256_blendv_epi8(f2, x2, mask);
    }
};

// The table's entries at eight indices as red, green and blue values, as entry() reads them.
[[gnu::target("avx2")]] inline void entriesWide(const int* cube, __m256i index, __m256* rgb)
{
    // The gather scale of 4 is the size of an entry in bytes. Red fills the low 11 bits and green
    // the next 11.
    const __m256i entries = _mm256_i32gather_epi32(cube, index, 4), low11 = _mm256_set1_epi32(0x7ff);
    rgb[0] = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(entries, low11)), _mm256_set1_ps(1.0f / 2047));
    rgb[1] = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(_mm256_srli_epi32(entries, 11), low11)),
                           _mm256_set1_ps(1.0f / 2047));
    // The logical shift brings in zeros, so the top 10 bits need no mask.
    rgb[2] = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_srli_epi32(entries, 22)), _mm256_set1_ps(1.0f / 1023));
}

} // namespace

// convertSteps(int&, int&, int&) on eight pixels at a time: the same corners, weights and sums in
// the same order, so the same results.
[[gnu::target("avx2")]] void MediaColorConversion::convertStepsWide(int* r, int* g, int* b, int count) const
{
    // The shift by 6 and the limit 63 in placeWide are written out as numbers and hold for these
    // sizes alone.
    static_assert(cubeCells == 64 && cellSteps == 64);
    static_assert(redBits == 11 && greenBits == 11 && blueBits == 10, "the layout entriesWide reads");
    constexpr int side = cubeCells + 1;
    // Distance in entries to the next grid point along red, green and blue: 1, 65 and 4225.
    constexpr int dr = 1, dg = side, db = side * side;
    const __m256i cellCount = _mm256_set1_epi32(side), full = _mm256_set1_epi32(cellSteps),
                  lowest = _mm256_set1_epi32(lowestStep);
    const __m256 unit = _mm256_set1_ps(1.0f / cellSteps), scale = _mm256_set1_ps(float(unitSteps)),
                 half = _mm256_set1_ps(0.5f);
    const int* cube = reinterpret_cast<const int*>(m_cube.data());
    for (int i = 0; i + 8 <= count; i += 8) {
        __m256i ri, gi, bi, rf, gf, bf;
        placeWide(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + i)), ri, rf);
        placeWide(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(g + i)), gi, gf);
        placeWide(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i)), bi, bf);
        // The near corner of the cell, (b · 65 + g) · 65 + r: cell r 2, g 1, b 0 is entry 67.
        const __m256i base = _mm256_add_epi32(
            _mm256_mullo_epi32(_mm256_add_epi32(_mm256_mullo_epi32(bi, cellCount), gi), cellCount), ri);
        // Strict comparisons decide how ties fall. In a tie the two possible orders differ in one
        // corner, and its weight is zero.
        const __m256i rg = _mm256_cmpgt_epi32(rf, gf), gb = _mm256_cmpgt_epi32(gf, bf),
                      rb = _mm256_cmpgt_epi32(rf, bf), bg = _mm256_cmpgt_epi32(bf, gf),
                      br = _mm256_cmpgt_epi32(bf, rf);
        const __m256i notRg = _mm256_andnot_si256(rg, _mm256_set1_epi32(-1));
        // The six orders as the scalar branches take them, the last one to begin with.
        Order o{_mm256_set1_epi32(dg), _mm256_set1_epi32(dg + dr), gf, rf, bf};
        // The masks exclude one another, so a lane is replaced at most once, and lanes with g ≥ r
        // ≥ b keep the starting order. This one takes g ≥ b > r.
        o.take(_mm256_andnot_si256(bg, _mm256_and_si256(notRg, br)), dg, dg + db, gf, bf, rf);
        o.take(_mm256_and_si256(notRg, bg), db, db + dg, bf, gf, rf);
        o.take(_mm256_andnot_si256(rb, _mm256_andnot_si256(gb, rg)), db, db + dr, bf, rf, gf);
        o.take(_mm256_and_si256(rb, _mm256_andnot_si256(gb, rg)), dr, dr + db, rf, bf, gf);
        o.take(_mm256_and_si256(rg, gb), dr, dr + dg, rf, gf, bf);
        // The four corners of the tetrahedron that holds the colour: the near corner, one step
        // along the largest fraction, a second step along the middle one, and the far corner.
        __m256 c000[3], first[3], second[3], c111[3];
        entriesWide(cube, base, c000);
        entriesWide(cube, _mm256_add_epi32(base, o.first), first);
        entriesWide(cube, _mm256_add_epi32(base, o.second), second);
        entriesWide(cube, _mm256_add_epi32(base, _mm256_set1_epi32(dr + dg + db)), c111);
        // Differences of the sorted fractions, which add up to 1. Fractions r 40, g 8, b 24 are
        // ordered r, b, g and give 24/64, 16/64, 16/64 and 8/64.
        const __m256 w0 = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(full, o.f0)), unit),
                     w1 = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(o.f0, o.f1)), unit),
                     w2 = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_sub_epi32(o.f1, o.f2)), unit),
                     w3 = _mm256_mul_ps(_mm256_cvtepi32_ps(o.f2), unit);
        int* const out[3] = {r, g, b};
        for (int c = 0; c < 3; ++c) {
            // Multiplications and additions stay separate, since a fused or regrouped sum could
            // round differently from the scalar path.
            __m256 sum = _mm256_add_ps(_mm256_mul_ps(w0, c000[c]), _mm256_mul_ps(w1, first[c]));
            sum = _mm256_add_ps(sum, _mm256_mul_ps(w2, second[c]));
            sum = _mm256_add_ps(sum, _mm256_mul_ps(w3, c111[c]));
            // Adding a half before truncation rounds to the nearest step, which works because the
            // sum is not negative. Subtracting lowestStep returns to the index scale the input
            // came in.
            const __m256i index =
                _mm256_sub_epi32(_mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(sum, scale), half)), lowest);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out[c] + i), index);
        }
    }
}

// Position grows with the encoded value itself, as decodeTable is spaced; input outside 0 to 1 is
// clamped.
float MediaColorConversion::decodeRec709(float encoded)
{
    return interpolated(decodeTable(), std::clamp(encoded, 0.0f, 1.0f) * encodeSteps);
}

std::array<float, 3> MediaColorConversion::convert(float r, float g, float b) const
{
    // The clamp keeps the rounded product within a small range. convertIndices then holds the
    // index inside the table.
    const auto index = [](float encoded) {
        return int(std::lround(std::clamp(encoded, -1.0f, 2.0f) * unitSteps)) - lowestStep;
    };
    return convertIndices(index(r), index(g), index(b));
}

std::array<float, 3> MediaColorConversion::convertIndices(int r, int g, int b) const
{
    // An index outside the table takes the entry at the nearer end.
    const auto linear = [this](int i) { return m_linear[size_t(std::clamp(i, 0, stepCount - 1))]; };
    float red = linear(r), green = linear(g), blue = linear(b);
    if (m_transfer == MediaColorTransfer::hlg) {
        // OOTF for the nominal display, on the luminance of the source's primaries.
        const float* m = m_matrix.data();
        // Each bracket is the BT.709 luminance of one source primary, read down a column of the
        // matrix. The sum is therefore the luminance the colour will have after the matrix, found
        // while the components are still in the source's primaries.
        const float luma = (0.2126f * m[0] + 0.7152f * m[3] + 0.0722f * m[6]) * red
                           + (0.2126f * m[1] + 0.7152f * m[4] + 0.0722f * m[7]) * green
                           + (0.2126f * m[2] + 0.7152f * m[5] + 0.0722f * m[8]) * blue;
        // One gain for all three components keeps their ratios. A grey of scene light 0.5 gets
        // 4.93 · 0.5^0.2, about 4.29, and ends at 2.14 times SDR white. The test on luma avoids
        // raising zero or a negative value to a power.
        const float gain = luma > 0 ? float(hlgPeak / referenceWhite) * std::pow(luma, hlgGamma - 1) : 0.0f;
        red *= gain;
        green *= gain;
        blue *= gain;
    }
    if (!m_identityMatrix) {
        const float* m = m_matrix.data();
        // Each output needs all three inputs, so the results wait in temporaries until the last
        // one is computed.
        const float r2 = m[0] * red + m[1] * green + m[2] * blue;
        const float g2 = m[3] * red + m[4] * green + m[5] * blue;
        const float b2 = m[6] * red + m[7] * green + m[8] * blue;
        red = r2;
        green = g2;
        blue = b2;
    }
    return fromLinear(red, green, blue);
}

std::array<float, 3> MediaColorConversion::fromLinear(float r, float g, float b) const
{
    // Outside BT.709: towards the grey of the same luminance, just far enough.
    const float luma = 0.2126f * r + 0.7152f * g + 0.0722f * b;
    // A negative component means that the colour lies outside what BT.709 primaries can mix.
    const float lowest = std::min({r, g, b});
    if (lowest < 0) {
        // Without positive luminance there is no grey to move towards, so the result is black.
        if (luma <= 0)
            return {0, 0, 0};
        // Chosen so that the lowest component lands on zero: with luma 0.3 and lowest −0.1, keep
        // is 0.75 and 0.3 − 0.4 · 0.75 = 0. The luminance stays as it was, because its weights add
        // up to 1.
        const float keep = luma / (luma - lowest);
        r = luma + (r - luma) * keep;
        g = luma + (g - luma) * keep;
        b = luma + (b - luma) * keep;
    }
    // Above white: all components scaled alike.
    const float highest = std::max({r, g, b});
    float scale = 1;
    // PQ and HLG alone are rolled off. For the other transfers, light between 0.85 and 1 passes
    // unchanged and anything brighter is scaled until its largest component is 1.
    if (m_highRange && highest > float(rollOffStart)) {
        // The inverse of the spacing in rollOffTable: a largest component of about 12.95 is a
        // quarter of the way up, so its place is 0.5 and it reads position 2048.
        const float place = std::sqrt((highest - float(rollOffStart)) / float(rollOffTop - rollOffStart));
        // At or beyond the top of the table, dividing by the largest component puts it exactly on
        // white.
        scale = place < 1 ? interpolated(rollOffTable(), place * rollOffSteps) : 1 / highest;
    } else if (highest > 1) {
        scale = 1 / highest;
    }
    return {encodeRec709(r * scale), encodeRec709(g * scale), encodeRec709(b * scale)};
}
