#include "VideoColorWheelKernel.h"

#include "platform/image/ColorMath.h"
#include "platform/image/PixelPass.h"

#include <algorithm>
#include <cmath>

using namespace ColorMath;

VideoColorWheelKernel::VideoColorWheelKernel(const VideoColorWheels& wheels)
{
    const auto wheel = [](const VideoColorWheel& w) {
        return Wheel{static_cast<float>(w.x), static_cast<float>(w.y), static_cast<float>(w.exposure),
                     static_cast<float>(w.saturation)};
    };
    m_master = wheel(wheels.master);
    m_shadows = wheel(wheels.shadows);
    m_midtones = wheel(wheels.midtones);
    m_highlights = wheel(wheels.highlights);
    const double temperature = wheels.temperature, tint = wheels.tint;
    m_gainRed = static_cast<float>(wheels.whiteBalance.red * std::exp2(temperature * 0.35 - tint * 0.12));
    m_gainGreen = static_cast<float>(wheels.whiteBalance.green * std::exp2(tint * 0.24));
    m_gainBlue = static_cast<float>(wheels.whiteBalance.blue * std::exp2(-temperature * 0.35 - tint * 0.12));
    const float brightness = static_cast<float>(wheels.brightness);
    if (std::abs(brightness) > 0.000001f) {
        const double power = std::exp2(-wheels.brightness);
        m_brightnessCurve.emplace([power](float l) {
            return static_cast<float>(std::pow(std::clamp<double>(l, 0, 1), power) + std::max(0.0, double(l) - 1));
        });
    }
    const float contrast = static_cast<float>(wheels.contrast);
    if (std::abs(contrast - 1) > 0.000001f) {
        // A bounded S-curve on perceptual luminance.
        const double k = contrast;
        m_contrastCurve.emplace([k](float l) {
            const double p = std::pow(std::clamp<double>(l, 0, 1), 1 / 2.2);
            const double lo = std::pow(p, k), hi = std::pow(1 - p, k);
            const double curved = std::pow(lo / std::max(lo + hi, 0.000001), 2.2);
            return static_cast<float>(curved + std::max(0.0, double(l) - 1));
        });
    }
    m_blackPoint = static_cast<float>(wheels.blackPoint);
    m_mix = static_cast<float>(wheels.mix);
    m_exposes = m_master.exposure != 0 || m_shadows.exposure != 0 || m_midtones.exposure != 0 || m_highlights.exposure != 0;
}

Rgba VideoColorWheelKernel::operator()(Rgba pixel) const
{
    PixelPass::Lanes lanes;
    PixelPass::loadLanes(&pixel, 1, lanes);
    run(lanes, 1);
    Rgba graded;
    PixelPass::storeLanes(lanes, 1, &graded);
    return graded;
}

void VideoColorWheelKernel::run(PixelPass::Lanes& l, int count) const
{
    // Sweeps over the run: vector arithmetic, with the curve tables read in scalar loops between.
    constexpr int n = PixelPass::runLength;
    float sr[n], sg[n], sb[n]; // the unpremultiplied input
    float r[n], g[n], b[n], stops[n], scale[n];
    const Wheel master = m_master, shadows = m_shadows, midtones = m_midtones, highlights = m_highlights;
    const float gainRed = m_gainRed, gainGreen = m_gainGreen, gainBlue = m_gainBlue;
#pragma GCC ivdep
    for (int i = 0; i < count; ++i) {
        const float inverse = PixelPass::inverseAlpha(l.a[i]);
        const Rgb source{l.r[i] * inverse, l.g[i] * inverse, l.b[i] * inverse};
        sr[i] = source.r, sg[i] = source.g, sb[i] = source.b;

        // White balance, temperature and tint as one set of gains.
        Rgb rgb = source * Rgb{gainRed, gainGreen, gainBlue};

        // Tonal weights that always add up to 1.
        const float y = clamp01(luma(rgb));
        const float ws = 1 - smoothstep(0.02f, 0.35f, y);
        const float wh = smoothstep(0.35f, 0.9f, y);
        const float wm = std::max(0.0f, 1 - ws - wh);
        const auto local = [&](float s, float m, float h) { return s * ws + m * wm + h * wh; };

        // Tint without luma: red at angle 0, the other primaries 120 degrees apart.
        const float tx = master.x + local(shadows.x, midtones.x, highlights.x);
        const float ty = master.y + local(shadows.y, midtones.y, highlights.y);
        Rgb tintColor{tx, -0.5f * tx + 0.8660254f * ty, -0.5f * tx - 0.8660254f * ty};
        tintColor = tintColor - luma(tintColor);
        rgb = rgb + tintColor * (std::max(y, 0.02f) * 0.45f);

        const float grey = luma(rgb);
        rgb = (rgb - grey) * (master.saturation * local(shadows.saturation, midtones.saturation, highlights.saturation))
            + grey;
        stops[i] = master.exposure + local(shadows.exposure, midtones.exposure, highlights.exposure);
        r[i] = rgb.r, g[i] = rgb.g, b[i] = rgb.b;
    }

    // exp2(0) is 1, so lanes without exposure keep their values exactly.
    if (m_exposes) {
        for (int i = 0; i < count; ++i) {
            const float gain = std::exp2(stops[i]);
            r[i] *= gain, g[i] *= gain, b[i] *= gain;
        }
    }

    // The channels scale together by curve(l) / l, so hue holds.
    const auto scaleByCurve = [&](const ToneTable& curve) {
#pragma GCC ivdep
        for (int i = 0; i < count; ++i)
            stops[i] = std::max(luma(Rgb{r[i], g[i], b[i]}), 0.0f);
        for (int i = 0; i < count; ++i)
            scale[i] = curve(stops[i]);
#pragma GCC ivdep
        for (int i = 0; i < count; ++i) {
            const float factor = scale[i] / std::max(stops[i], 0.000001f);
            r[i] *= factor, g[i] *= factor, b[i] *= factor;
        }
    };

    // Lifts or lowers the mid-tones, keeping black and white.
    if (m_brightnessCurve)
        scaleByCurve(*m_brightnessCurve);

    if (std::abs(m_blackPoint) > 0.000001f) {
        const float black = m_blackPoint * 0.12f, stretch = 1 / (1 - black);
#pragma GCC ivdep
        for (int i = 0; i < count; ++i) {
            r[i] = std::max((r[i] - black) * stretch, 0.0f);
            g[i] = std::max((g[i] - black) * stretch, 0.0f);
            b[i] = std::max((b[i] - black) * stretch, 0.0f);
        }
    }

    if (m_contrastCurve)
        scaleByCurve(*m_contrastCurve);

    const float mix = m_mix, keep = 1 - mix;
#pragma GCC ivdep
    for (int i = 0; i < count; ++i) {
        const float a = l.a[i];
        l.r[i] = (sr[i] * keep + std::max(r[i], 0.0f) * mix) * a;
        l.g[i] = (sg[i] * keep + std::max(g[i], 0.0f) * mix) * a;
        l.b[i] = (sb[i] * keep + std::max(b[i], 0.0f) * mix) * a;
    }
}

PixelPass::StagePtr VideoColorWheelKernel::stage() const
{
    return PixelPass::laneStage([kernel = *this](PixelPass::Lanes& lanes, int count, int, int) { kernel.run(lanes, count); });
}

FrameImage VideoColorWheelKernel::apply(FrameImage image) const
{
    return PixelPass::apply(std::move(image), stage());
}
