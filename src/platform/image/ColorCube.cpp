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

Rgb ColorCube::lookup(Rgb encoded) const
{
    const int last = m_dimension - 1;
    const auto locate = [last](float v, int& index, float& fraction) {
        const float position = ColorMath::clamp01(v) * static_cast<float>(last);
        index = std::min(static_cast<int>(position), last - 1);
        fraction = position - static_cast<float>(index);
    };
    int ri, gi, bi;
    float rf, gf, bf;
    locate(encoded.r, ri, rf);
    locate(encoded.g, gi, gf);
    locate(encoded.b, bi, bf);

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
    const auto* base = reinterpret_cast<const Entry*>(m_data) + (static_cast<std::size_t>(bi) * n + gi) * n + ri;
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

// The cube over one run of pixels in three sweeps (encode, look up, decode and mix), so the
// lookups of neighbouring pixels overlap instead of waiting on one another.
struct CubeRun {
    ColorCube cube; // its entries are shared, not copied
    float mix;

    void operator()(Rgba* pixels, int count, int, int) const
    {
        const ToneTable& encode = SrgbTransfer::encodeCurve();
        const ToneTable& decode = SrgbTransfer::decodeCurve();
        // Lookups clamp to 0 to 1, so only that part of the curve is needed going in.
        const auto encoded = [&encode](float v) { return v > 0 ? (v < 1 ? encode(v) : 1.0f) : 0.0f; };
        const auto decoded = [&decode](float v) { return v < 0 ? -decode(-v) : decode(v); };
        Rgb colors[PixelPass::runLength];
        for (int i = 0; i < count; ++i) {
            const Rgba p = pixels[i];
            const float inverse = p.a > 0 ? PixelPass::reciprocalAlpha(p.a) : 0.0f;
            colors[i] = {encoded(p.r * inverse), encoded(p.g * inverse), encoded(p.b * inverse)};
        }
        for (int i = 0; i < count; ++i)
            colors[i] = cube.lookup(colors[i]);
        for (int i = 0; i < count; ++i) {
            const Rgba p = pixels[i];
            if (!(p.a > 0))
                continue;
            const Rgb linear{decoded(colors[i].r), decoded(colors[i].g), decoded(colors[i].b)};
            if (mix == 1) {
                pixels[i] = Rgba{linear.r * p.a, linear.g * p.a, linear.b * p.a, p.a};
                continue;
            }
            const float keep = 1.0f - mix, take = mix * p.a;
            pixels[i] = Rgba{p.r * keep + linear.r * take, p.g * keep + linear.g * take, p.b * keep + linear.b * take, p.a};
        }
    }
};

} // namespace

PixelPass::StagePtr ColorCube::stage(double mix) const
{
    if (mix == 0)
        return nullptr;
    return std::make_shared<PixelPass::RunStage<CubeRun>>(CubeRun{*this, static_cast<float>(mix)});
}
