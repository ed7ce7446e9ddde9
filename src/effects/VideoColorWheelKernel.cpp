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
}

Rgba VideoColorWheelKernel::operator()(Rgba pixel) const
{
    const float alpha = pixel.a;
    const float inverse = alpha > 0 ? PixelPass::reciprocalAlpha(alpha) : 0;
    const Rgb source{pixel.r * inverse, pixel.g * inverse, pixel.b * inverse};

    // White balance, temperature and tint as one set of gains.
    Rgb rgb = source * Rgb{m_gainRed, m_gainGreen, m_gainBlue};

    // Tonal weights that always add up to 1.
    const float y = clamp01(luma(rgb));
    const float ws = 1 - smoothstep(0.02f, 0.35f, y);
    const float wh = smoothstep(0.35f, 0.9f, y);
    const float wm = std::max(0.0f, 1 - ws - wh);
    const auto local = [&](float Wheel::*field) {
        return m_shadows.*field * ws + m_midtones.*field * wm + m_highlights.*field * wh;
    };

    // Tint without luma: red at angle 0, the other primaries 120 degrees apart.
    const float tx = m_master.x + local(&Wheel::x), ty = m_master.y + local(&Wheel::y);
    Rgb tintColor{tx, -0.5f * tx + 0.8660254f * ty, -0.5f * tx - 0.8660254f * ty};
    tintColor = tintColor - luma(tintColor);
    rgb = rgb + tintColor * (std::max(y, 0.02f) * 0.45f);

    const float grey = luma(rgb);
    rgb = (rgb - grey) * (m_master.saturation * local(&Wheel::saturation)) + grey;

    const float stops = m_master.exposure + local(&Wheel::exposure);
    if (stops != 0)
        rgb = rgb * std::exp2(stops);

    if (m_brightnessCurve) {
        // Lifts or lowers the mid-tones, keeping black and white.
        const float l = std::max(luma(rgb), 0.0f);
        rgb = rgb * ((*m_brightnessCurve)(l) / std::max(l, 0.000001f));
    }

    if (std::abs(m_blackPoint) > 0.000001f) {
        const float b = m_blackPoint * 0.12f;
        rgb = max((rgb - b) * (1 / (1 - b)), 0.0f);
    }

    if (m_contrastCurve) {
        // The channels scale together, so hue holds.
        const float l = std::max(luma(rgb), 0.0f);
        rgb = rgb * ((*m_contrastCurve)(l) / std::max(l, 0.000001f));
    }

    const Rgb graded = source * (1 - m_mix) + max(rgb, 0.0f) * m_mix;
    return {graded.r * alpha, graded.g * alpha, graded.b * alpha, alpha};
}

PixelPass::StagePtr VideoColorWheelKernel::stage() const
{
    return PixelPass::premultipliedStage([kernel = *this](Rgba p) { return kernel(p); });
}

FrameImage VideoColorWheelKernel::apply(FrameImage image) const
{
    return PixelPass::apply(std::move(image), stage());
}
