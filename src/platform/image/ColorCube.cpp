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

    const std::size_t n = static_cast<std::size_t>(m_dimension);
    const auto entry = [&](int r, int g, int b) {
        const float* e = m_data + ((static_cast<std::size_t>(b) * n + g) * n + r) * 4;
        return Rgb{e[0], e[1], e[2]};
    };
    // a * (1 - f) + b * f keeps the end values exact at f = 0 and f = 1.
    const auto lerp = [](Rgb a, Rgb b, float f) { return a * (1.0f - f) + b * f; };
    const Rgb c00 = lerp(entry(ri, gi, bi), entry(ri + 1, gi, bi), rf);
    const Rgb c10 = lerp(entry(ri, gi + 1, bi), entry(ri + 1, gi + 1, bi), rf);
    const Rgb c01 = lerp(entry(ri, gi, bi + 1), entry(ri + 1, gi, bi + 1), rf);
    const Rgb c11 = lerp(entry(ri, gi + 1, bi + 1), entry(ri + 1, gi + 1, bi + 1), rf);
    return lerp(lerp(c00, c10, gf), lerp(c01, c11, gf), bf);
}

FrameImage ColorCube::apply(FrameImage image, double mix) const
{
    if (mix == 0)
        return image;
    const float m = static_cast<float>(mix);
    return PixelPass::mapPremultiplied(std::move(image), [this, m](Rgba p) {
        if (!(p.a > 0))
            return p;
        const float inverse = 1.0f / p.a;
        const Rgb encoded{SrgbTransfer::toEncoded(p.r * inverse), SrgbTransfer::toEncoded(p.g * inverse),
                          SrgbTransfer::toEncoded(p.b * inverse)};
        const Rgb looked = lookup(encoded);
        const Rgb linear{SrgbTransfer::toLinear(looked.r), SrgbTransfer::toLinear(looked.g),
                         SrgbTransfer::toLinear(looked.b)};
        if (m == 1)
            return Rgba{linear.r * p.a, linear.g * p.a, linear.b * p.a, p.a};
        const float keep = 1.0f - m, take = m * p.a;
        return Rgba{p.r * keep + linear.r * take, p.g * keep + linear.g * take, p.b * keep + linear.b * take, p.a};
    });
}
