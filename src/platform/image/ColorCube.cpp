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

PixelPass::StagePtr ColorCube::stage(double mix) const
{
    if (mix == 0)
        return nullptr;
    const float m = static_cast<float>(mix);
    const ToneTable& encode = SrgbTransfer::encodeCurve();
    const ToneTable& decode = SrgbTransfer::decodeCurve();
    // Lookups clamp to 0 to 1, so only that part of the curve is needed going in.
    const auto encoded = [&encode](float v) { return v > 0 ? (v < 1 ? encode(v) : 1.0f) : 0.0f; };
    const auto decoded = [&decode](float v) { return v < 0 ? -decode(-v) : decode(v); };
    // The stage keeps its own copy of the cube (the entries are shared, not copied).
    return PixelPass::premultipliedStage([encoded, decoded, cube = *this, m](Rgba p) {
        if (!(p.a > 0))
            return p;
        const float inverse = 1.0f / p.a;
        const Rgb looked = cube.lookup({encoded(p.r * inverse), encoded(p.g * inverse), encoded(p.b * inverse)});
        const Rgb linear{decoded(looked.r), decoded(looked.g), decoded(looked.b)};
        if (m == 1)
            return Rgba{linear.r * p.a, linear.g * p.a, linear.b * p.a, p.a};
        const float keep = 1.0f - m, take = m * p.a;
        return Rgba{p.r * keep + linear.r * take, p.g * keep + linear.g * take, p.b * keep + linear.b * take, p.a};
    });
}
