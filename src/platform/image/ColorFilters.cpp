/*
 * Turns filter settings into per-pixel stages. Each stage function returns null when its settings
 * compare exactly equal to the neutral ones; otherwise it works out its constants once and
 * captures them in a lambda that the pass applies to the pixels. Filters that only multiply the
 * channels run on premultiplied values, and the others divide alpha out first. The functions that
 * take an image hand it with the matching stage to PixelPass::apply.
 */
#include "ColorFilters.h"

#include "platform/image/PixelPass.h"
#include "platform/image/ToneTable.h"

#include <cmath>

namespace ColorFilters {

using namespace ColorMath;
using VectorMath::RgbaLanes;
using VectorMath::RgbLanes;

PixelPass::StagePtr colorControlsStage(double brightness, double contrast, double saturation)
{
    if (brightness == 0 && contrast == 1 && saturation == 1)
        return nullptr;
    const float b = static_cast<float>(brightness), k = static_cast<float>(contrast),
                s = static_cast<float>(saturation);
    return PixelPass::unpremultipliedStage([=](const auto& c) {
        const auto y = luma(c);
        const auto saturated = (c - y) * s + y;
        // Brightness is added before the contrast, so contrast scales it too: with saturated 0.6,
        // brightness 0.1 and contrast 2 the result is (0.6 + 0.1 - 0.5) * 2 + 0.5 = 0.9.
        return (saturated + (b - 0.5f)) * k + 0.5f;
    });
}

FrameImage colorControls(FrameImage image, double brightness, double contrast, double saturation)
{
    return PixelPass::apply(std::move(image), colorControlsStage(brightness, contrast, saturation));
}

PixelPass::StagePtr exposureStage(double ev)
{
    if (ev == 0)
        return nullptr;
    // One stop doubles the light: ev 1 gives a gain of 2, ev -1 a gain of 0.5.
    const float gain = static_cast<float>(std::exp2(ev));
    // A gain commutes with premultiplication, so alpha needs no division here.
    return PixelPass::premultipliedStage([=](const auto& p) { return RgbaLanes{p.r * gain, p.g * gain, p.b * gain, p.a}; });
}

FrameImage exposure(FrameImage image, double ev)
{
    return PixelPass::apply(std::move(image), exposureStage(ev));
}

namespace {

// Linear sRGB of the white of a black body at the temperature, with luminance 1.
Rgb planckianWhite(double kelvin)
{
    // The fits below hold only in this range, so a temperature outside it gives the white of the
    // nearer end: 30000 counts as 25000.
    const double t = std::clamp(kelvin, 1667.0, 25000.0);
    const double t2 = t * t, t3 = t2 * t;
    const double x = t <= 4000 ? -0.2661239e9 / t3 - 0.2343589e6 / t2 + 0.8776956e3 / t + 0.179910
                               : -3.0258469e9 / t3 + 2.1070379e6 / t2 + 0.2226347e3 / t + 0.240390;
    const double x2 = x * x, x3 = x2 * x;
    double y;
    if (t <= 2222)
        y = -1.1063814 * x3 - 1.34811020 * x2 + 2.18555832 * x - 0.20219683;
    else if (t <= 4000)
        y = -0.9549476 * x3 - 1.37418593 * x2 + 2.09137015 * x - 0.16748867;
    else
        y = 3.0817580 * x3 - 5.87338670 * x2 + 3.75112997 * x - 0.37001483;
    // Scales the chromaticity to Y = 1, which is what gives the white luminance 1; x = y = 1/3
    // would give X = Y = Z = 1.
    const double bigX = x / y, bigY = 1.0, bigZ = (1.0 - x - y) / y;
    const double r = 3.2406 * bigX - 1.5372 * bigY - 0.4986 * bigZ;
    const double g = -0.9689 * bigX + 1.8758 * bigY + 0.0415 * bigZ;
    const double b = 0.0557 * bigX - 0.2040 * bigY + 1.0570 * bigZ;
    // Very warm whites lie outside sRGB: at 1667 K the blue sum is about -0.04. The floor keeps
    // every channel positive, because temperatureAndTintGains divides by them.
    constexpr double floor = 1e-3;
    return {static_cast<float>(std::max(r, floor)), static_cast<float>(std::max(g, floor)),
            static_cast<float>(std::max(b, floor))};
}

} // namespace

Rgb temperatureAndTintGains(double neutralKelvin, double neutralTint, double targetKelvin, double targetTint)
{
    const Rgb from = planckianWhite(neutralKelvin), to = planckianWhite(targetKelvin);
    Rgb gains{to.r / from.r, to.g / from.g, to.b / from.b};
    // A tint 250 above the neutral one gives exp2(-1), which halves green.
    gains.g *= static_cast<float>(std::exp2(-(targetTint - neutralTint) * 0.004));
    // Comes after the tint so that the change in green is evened out as well. The luma of the
    // gains is the luma that white would have after them.
    return gains * (1.0f / luma(gains));
}

PixelPass::StagePtr temperatureAndTintStage(double neutralKelvin, double neutralTint, double targetKelvin, double targetTint)
{
    if (neutralKelvin == targetKelvin && neutralTint == targetTint)
        return nullptr;
    const Rgb gains = temperatureAndTintGains(neutralKelvin, neutralTint, targetKelvin, targetTint);
    return PixelPass::premultipliedStage(
        [=](const auto& p) { return RgbaLanes{p.r * gains.r, p.g * gains.g, p.b * gains.b, p.a}; });
}

FrameImage temperatureAndTint(FrameImage image, double neutralKelvin, double neutralTint, double targetKelvin,
                              double targetTint)
{
    return PixelPass::apply(std::move(image), temperatureAndTintStage(neutralKelvin, neutralTint, targetKelvin, targetTint));
}

PixelPass::StagePtr highlightShadowStage(double highlights, double shadows)
{
    if (highlights == 1 && shadows == 0)
        return nullptr;
    // Both strengths are 0 at neutral, so each term of the curve drops out on its own.
    const double h = highlights - 1, s = shadows;
    ToneTable curve([=](float l) {
        const double p = std::pow(std::clamp<double>(l, 0, 1), 1 / 2.2);
        const double q = 1 - p;
        // Both terms vanish at p = 0 and p = 1. The shadow term peaks at p = 1/3 and the highlight
        // term at p = 2/3. At p = 0.5, shadows 1 alone gives 0.5 + 0.125 = 0.625, and highlights 0
        // alone gives 0.375.
        const double shaped = std::clamp(p + s * p * q * q + h * p * p * q, 0.0, 1.0);
        // The shaping covers 0 to 1 and the part above 1 is added back unchanged: a luminance of
        // 1.5 shapes to 1 and returns 1.5.
        return static_cast<float>(std::pow(shaped, 2.2) + std::max(0.0, double(l) - 1));
    });
    // Black and lanes without a luminance above 0 keep their colour.
    return PixelPass::laneStage([curve = std::move(curve)](PixelPass::Lanes& lanes, int count, int, int, auto isa) {
        constexpr int n = decltype(isa)::width;
        using VectorMath::select;
        for (int i = 0; i < count; i += n) {
            const auto p = PixelPass::loadPixels<n>(lanes, i);
            const auto c = PixelPass::unpremultiplied(p);
            const auto l = luma(c);
            const auto lit = l > 0.0f;
            // This runs for every lane, lit or not. Unlit lanes feed 0 to the curve, and whatever
            // their division by l gives is thrown away by the selects below.
            const auto factor = curve(select(lit, l, 0.0f)) / l;
            const RgbLanes shaped{select(lit, c.r * factor, c.r), select(lit, c.g * factor, c.g), select(lit, c.b * factor, c.b)};
            PixelPass::storePixels(lanes, i, PixelPass::premultiplied(shaped, p));
        }
    });
}

FrameImage highlightShadow(FrameImage image, double highlights, double shadows)
{
    return PixelPass::apply(std::move(image), highlightShadowStage(highlights, shadows));
}

PixelPass::StagePtr sepiaStage(double intensity)
{
    if (intensity == 0)
        return nullptr;
    // A warm brown, scaled so its luma is 1.
    constexpr Rgb rawTone{1.0f, 0.78f, 0.52f};
    // With the BT.709 weights the raw luma is about 0.808, so the tone becomes roughly (1.238,
    // 0.965, 0.644). A grey of 0.5 at full intensity turns into about (0.62, 0.48, 0.32), still
    // with luma 0.5.
    const Rgb tone = rawTone * (1.0f / luma(rawTone));
    const float t = static_cast<float>(intensity);
    return PixelPass::unpremultipliedStage([=](const auto& c) { return mix(c, tone * luma(c), t); });
}

FrameImage sepia(FrameImage image, double intensity)
{
    return PixelPass::apply(std::move(image), sepiaStage(intensity));
}

bool ColorMatrix::isIdentity() const
{
    // The member defaults are the identity, so changing them also changes what counts as neutral
    // here.
    const ColorMatrix identity;
    for (int i = 0; i < 4; ++i) {
        if (red[i] != identity.red[i] || green[i] != identity.green[i] || blue[i] != identity.blue[i]
            || alpha[i] != identity.alpha[i] || bias[i] != identity.bias[i])
            return false;
    }
    return true;
}

PixelPass::StagePtr colorMatrixStage(const ColorMatrix& m)
{
    if (m.isIdentity())
        return nullptr;
    // Takes premultiplied pixels although the matrix works on unpremultiplied colour, because it
    // needs alpha as an input and writes a new one.
    return PixelPass::premultipliedStage([m](const auto& p) {
        const auto inverse = PixelPass::inverseAlpha(p.a);
        const auto r = p.r * inverse, g = p.g * inverse, b = p.b * inverse;
        const auto dot = [&](const float* v) { return r * v[0] + g * v[1] + b * v[2] + p.a * v[3]; };
        // The new alpha is clamped before it premultiplies the colours, which stay unclamped
        // themselves. An opaque pixel whose alpha comes out as 0.5 stores a red of 0.8 as 0.4.
        const auto a = clamp01(dot(m.alpha) + m.bias[3]);
        return RgbaLanes{(dot(m.red) + m.bias[0]) * a, (dot(m.green) + m.bias[1]) * a, (dot(m.blue) + m.bias[2]) * a, a};
    });
}

FrameImage colorMatrix(FrameImage image, const ColorMatrix& matrix)
{
    return PixelPass::apply(std::move(image), colorMatrixStage(matrix));
}

PixelPass::StagePtr vignetteStage(double centerX, double centerY, double radius, double intensity)
{
    if (intensity == 0)
        return nullptr;
    const float cx = static_cast<float>(centerX), cy = static_cast<float>(centerY);
    // For a radius of 100 the falloff runs from 50 to 150; at distance 100 smoothstep is 0.5, so
    // intensity 1 leaves half the light.
    const float inner = static_cast<float>(radius * 0.5), outer = static_cast<float>(radius * 1.5);
    const float k = static_cast<float>(intensity);
    return PixelPass::positionedStage([=](const auto& p, const auto& x, const auto& y) {
        // Distances are measured from pixel centres: a centre of 0.5 falls exactly on the middle
        // of pixel 0.
        const auto dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        const auto d = VectorMath::sqrt(dx * dx + dy * dy);
        // Inside the inner radius the pixel is kept as it is.
        const auto factor = VectorMath::select(d <= inner, 1.0f, VectorMath::max(0.0f, 1.0f - k * smoothstep(inner, outer, d)));
        return RgbaLanes{p.r * factor, p.g * factor, p.b * factor, p.a};
    });
}

FrameImage vignette(FrameImage image, double centerX, double centerY, double radius, double intensity)
{
    return PixelPass::apply(std::move(image), vignetteStage(centerX, centerY, radius, intensity));
}

} // namespace ColorFilters
