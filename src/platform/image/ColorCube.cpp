#include "ColorCube.h"

#include "platform/image/PixelPass.h"
#include "platform/image/SrgbTransfer.h"

#include <bit>
#include <cmath>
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
    index = std::min(static_cast<int>(position), last - 1);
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

void ColorCube::lookup(float* red, float* green, float* blue, int count) const
{
    constexpr int batch = PixelPass::runLength;
    const int last = m_dimension - 1, n = m_dimension;
    int corner[batch];
    float rf[batch], gf[batch], bf[batch];
    for (int start = 0; start < count; start += batch) {
        const int length = std::min(batch, count - start);
        float* r = red + start;
        float* g = green + start;
        float* b = blue + start;
        // Cells for the whole batch first (vector arithmetic), then the scattered reads.
#pragma GCC ivdep
        for (int i = 0; i < length; ++i) {
            int ri, gi, bi;
            locate(r[i], last, ri, rf[i]);
            locate(g[i], last, gi, gf[i]);
            locate(b[i], last, bi, bf[i]);
            corner[i] = (bi * n + gi) * n + ri;
        }
        for (int i = 0; i < length; ++i) {
            const Rgb c = interpolate(static_cast<std::size_t>(corner[i]), rf[i], gf[i], bf[i]);
            r[i] = c.r, g[i] = c.g, b[i] = c.b;
        }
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

// The cube over one run of pixels in sweeps (unpremultiply, encode, look up, decode, mix), so
// the arithmetic runs as vector operations and the lookups of neighbouring pixels overlap.
struct CubeRun {
    ColorCube cube; // its entries are shared, not copied
    float mix;

    void operator()(PixelPass::Lanes& l, int count, int, int) const
    {
        const ToneTable& encode = SrgbTransfer::encodeCurve();
        const ToneTable& decode = SrgbTransfer::decodeCurve();
        // Lookups clamp to 0 to 1, so only that part of the curve is needed going in.
        const auto encoded = [&encode](float v) { return v > 0 ? (v < 1 ? encode(v) : 1.0f) : 0.0f; };
        const auto decoded = [&decode](float v) { return v < 0 ? -decode(-v) : decode(v); };
        constexpr int n = PixelPass::runLength;
        float r[n], g[n], b[n];
        PixelPass::unpremultiplyLanes(l, count, r, g, b);
        PixelPass::mapChannels(r, g, b, count, encoded);
        cube.lookup(r, g, b, count);
        PixelPass::mapChannels(r, g, b, count, decoded);
        if (mix == 1) {
            PixelPass::premultiplyIntoLanes(r, g, b, count, l);
            return;
        }
        const float keep = 1.0f - mix;
#pragma GCC ivdep
        for (int i = 0; i < count; ++i) {
            const float a = l.a[i];
            const bool live = a > 0;
            const float take = mix * a;
            l.r[i] = live ? l.r[i] * keep + r[i] * take : l.r[i];
            l.g[i] = live ? l.g[i] * keep + g[i] * take : l.g[i];
            l.b[i] = live ? l.b[i] * keep + b[i] * take : l.b[i];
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
