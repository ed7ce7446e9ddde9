#include "ColorCube.h"

#include "platform/image/PixelPass.h"
#include "platform/image/SrgbTransfer.h"

#include <immintrin.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

static_assert(std::endian::native == std::endian::little, "cube entries are stored little-endian");

ColorCube::ColorCube(int dimension, QByteArray entries) : m_dimension(dimension), m_entries(std::move(entries))
{
    const qint64 expected = static_cast<qint64>(dimension) * dimension * dimension * 4 * sizeof(float);
    if (dimension < 2 || m_entries.size() != expected)
        throw std::invalid_argument("A colour cube needs dimension³ × 4 floats");
    m_data = reinterpret_cast<const float*>(m_entries.constData());
}

namespace {

// The lower grid index of a coordinate and its fraction within the cell; the coordinate is
// clamped to 0 to 1.
inline void locate(float v, int last, int& index, float& fraction)
{
    const float position = ColorMath::clamp01(v) * static_cast<float>(last);
    // Not a number reads the first cell (and gives not a number).
    index = position >= 0 ? std::min(static_cast<int>(position), last - 1) : 0;
    fraction = position - static_cast<float>(index);
}

} // namespace

Rgb ColorCube::lookup(Rgb encoded) const
{
    const int last = m_dimension - 1;
    int ri, gi, bi;
    float rf, gf, bf;
    locate(encoded.r, last, ri, rf);
    locate(encoded.g, last, gi, gf);
    locate(encoded.b, last, bi, bf);
    const std::size_t n = static_cast<std::size_t>(m_dimension);
    return interpolate((static_cast<std::size_t>(bi) * n + gi) * n + ri, rf, gf, bf);
}

template <typename Isa>
VT_VECTOR_INLINE VectorMath::RgbLanes<Isa::width> ColorCube::lookup(const VectorMath::RgbLanes<Isa::width>& encoded, Isa) const
{
    using namespace VectorMath;
    constexpr int w = Isa::width;
    const int last = m_dimension - 1, n = m_dimension;
    const auto locate = [last](const Floats<w>& v, Ints<w>& index, Floats<w>& fraction) VT_VECTOR_LAMBDA {
        const Floats<w> position = ColorMath::clamp01(v) * static_cast<float>(last);
        // Not a number reads the first cell (and gives not a number).
        index = select(position >= 0.0f, min(truncated(position), last - 1), Ints<w>::splat(0));
        fraction = position - toFloats(index);
    };
    Ints<w> ri, gi, bi;
    Floats<w> rf, gf, bf;
    locate(encoded.r, ri, rf);
    locate(encoded.g, gi, gf);
    locate(encoded.b, bi, bf);
    const Ints<w> corner = (bi * n + gi) * n + ri;
    RgbLanes<w> out;
    if constexpr (std::is_same_v<Isa, Wide>) {
        alignas(32) std::int32_t corners[w];
        alignas(32) float fractions[3][w], values[3][w];
        rf.store(fractions[0]), gf.store(fractions[1]), bf.store(fractions[2]);
        std::memcpy(corners, &corner.v, sizeof corners);
        interpolateWide(corners, fractions[0], fractions[1], fractions[2], values[0], values[1], values[2]);
        out = {Floats<w>::load(values[0]), Floats<w>::load(values[1]), Floats<w>::load(values[2])};
    } else {
        // Each cell read as whole entries, as in the scalar lookup.
        for (int i = 0; i < w; ++i) {
            const Rgb c = interpolate(static_cast<std::size_t>(corner.v[i]), rf.v[i], gf.v[i], bf.v[i]);
            out.r.v[i] = c.r, out.g.v[i] = c.g, out.b.v[i] = c.b;
        }
    }
    return out;
}

namespace {

// Two cube entries as one vector.
[[gnu::target("avx2")]] __m256 entryPair(const float* low, const float* high)
{
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_loadu_ps(low)), _mm_loadu_ps(high), 1);
}

// a * (1 - f) + b * f, as in interpolate().
[[gnu::target("avx2")]] __m256 blend(__m256 a, __m256 b, float f)
{
    return _mm256_add_ps(_mm256_mul_ps(a, _mm256_set1_ps(1.0f - f)), _mm256_mul_ps(b, _mm256_set1_ps(f)));
}

} // namespace

void ColorCube::interpolateWide(const std::int32_t* corner, const float* rf, const float* gf, const float* bf, float* red,
                                float* green, float* blue) const
{
    // The blends of interpolate() two entries at a time: [000 | 010] with [100 | 110] and
    // [001 | 011] with [101 | 111] along red, then the pairs along green, then the halves along blue.
    const std::size_t greenStep = 4 * static_cast<std::size_t>(m_dimension), blueStep = greenStep * m_dimension;
    for (int i = 0; i < VectorMath::Wide::width; ++i) {
        const float* e = m_data + 4 * static_cast<std::size_t>(corner[i]);
        const float* f = e + blueStep;
        const __m256 alongRed0 = blend(entryPair(e, e + greenStep), entryPair(e + 4, e + greenStep + 4), rf[i]);
        const __m256 alongRed1 = blend(entryPair(f, f + greenStep), entryPair(f + 4, f + greenStep + 4), rf[i]);
        const __m256 alongGreen = blend(_mm256_permute2f128_ps(alongRed0, alongRed1, 0x20),
                                        _mm256_permute2f128_ps(alongRed0, alongRed1, 0x31), gf[i]);
        const __m128 low = _mm256_castps256_ps128(alongGreen), high = _mm256_extractf128_ps(alongGreen, 1);
        alignas(16) float c[4];
        _mm_store_ps(c, _mm_add_ps(_mm_mul_ps(low, _mm_set1_ps(1.0f - bf[i])), _mm_mul_ps(high, _mm_set1_ps(bf[i]))));
        red[i] = c[0], green[i] = c[1], blue[i] = c[2];
    }
}

Rgb ColorCube::interpolate(std::size_t corner, float rf, float gf, float bf) const
{
    // Entries are four floats wide, so each blend below is one vector operation.
    struct Entry {
        float v[4];
    };
    const auto lerp = [](const Entry& a, const Entry& b, float f) {
        // a * (1 - f) + b * f keeps the end values exact at f = 0 and f = 1.
        Entry out;
        for (int i = 0; i < 4; ++i)
            out.v[i] = a.v[i] * (1.0f - f) + b.v[i] * f;
        return out;
    };
    const std::size_t n = static_cast<std::size_t>(m_dimension);
    const auto* base = reinterpret_cast<const Entry*>(m_data) + corner;
    const std::size_t greenStep = n, blueStep = n * n;
    const Entry c00 = lerp(base[0], base[1], rf);
    const Entry c10 = lerp(base[greenStep], base[greenStep + 1], rf);
    const Entry c01 = lerp(base[blueStep], base[blueStep + 1], rf);
    const Entry c11 = lerp(base[blueStep + greenStep], base[blueStep + greenStep + 1], rf);
    const Entry c = lerp(lerp(c00, c10, gf), lerp(c01, c11, gf), bf);
    return {c.v[0], c.v[1], c.v[2]};
}

FrameImage ColorCube::apply(FrameImage image, double mix) const
{
    return PixelPass::apply(std::move(image), stage(mix));
}

namespace {

// The cube over one run of pixels, eight at a time: unpremultiply, encode, look up, decode, mix.
struct CubeRun {
    ColorCube cube; // its entries are shared, not copied
    float mix;

    template <typename Isa>
    void operator()(PixelPass::Lanes& l, int count, int, int, Isa isa) const
    {
        using namespace VectorMath;
        constexpr int w = Isa::width;
        const ToneTable& encode = SrgbTransfer::encodeCurve();
        const ToneTable& decode = SrgbTransfer::decodeCurve();
        // Lookups clamp to 0 to 1, so only that part of the curve is needed going in.
        const auto encoded = [&](const Floats<w>& v) VT_VECTOR_LAMBDA {
            const Mask<w> inside = (v > 0.0f) & (v < 1.0f);
            return select(inside, encode(select(inside, v, 0.0f)), select(v > 0.0f, Floats<w>::splat(1.0f), 0.0f));
        };
        const auto decoded = [&](const Floats<w>& v) VT_VECTOR_LAMBDA {
            const Mask<w> negative = v < 0.0f;
            const Floats<w> magnitude = decode(select(negative, -v, v));
            return select(negative, -magnitude, magnitude);
        };
        const float keep = 1.0f - mix;
        for (int i = 0; i < count; i += w) {
            const RgbaLanes<w> p = PixelPass::loadPixels<w>(l, i);
            const RgbLanes<w> c = PixelPass::unpremultiplied(p);
            const RgbLanes<w> looked = cube.lookup(RgbLanes<w>{encoded(c.r), encoded(c.g), encoded(c.b)}, isa);
            const RgbLanes<w> linear{decoded(looked.r), decoded(looked.g), decoded(looked.b)};
            if (mix == 1) {
                PixelPass::storePixels(l, i, PixelPass::premultiplied(linear, p));
                continue;
            }
            const Mask<w> live = p.a > 0.0f;
            const Floats<w> take = mix * p.a;
            PixelPass::storePixels(l, i, RgbaLanes<w>{select(live, p.r * keep + linear.r * take, p.r),
                                                      select(live, p.g * keep + linear.g * take, p.g),
                                                      select(live, p.b * keep + linear.b * take, p.b), p.a});
        }
    }
};

} // namespace

PixelPass::StagePtr ColorCube::stage(double mix) const
{
    if (mix == 0)
        return nullptr;
    return PixelPass::laneStage(CubeRun{*this, static_cast<float>(mix)});
}
