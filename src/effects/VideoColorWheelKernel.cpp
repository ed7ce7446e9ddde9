/*
 * Grades pixels through a fixed chain: white balance gains, wheel tint, saturation, exposure,
 * brightness curve, black point, contrast curve, then a mix with the ungraded colour. The
 * constructor turns the grade into floats and lookup tables once, and run does the arithmetic on N
 * pixels at a time without changing the kernel. The single-pixel call and the stage both go
 * through run. The curve tables sit in a small cache that kernels share across threads behind a
 * mutex.
 */
#include "VideoColorWheelKernel.h"

#include "platform/image/ColorMath.h"
#include "platform/image/PixelPass.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>

using namespace ColorMath;

namespace {

enum class Curve { brightness, contrast };

// The sampled curve for a setting. A grade is made ready for every frame, so the tables of the
// last few settings are kept and shared instead of being sampled again.
std::shared_ptr<const ToneTable> curveTable(Curve curve, double setting, const std::function<float(float)>& function)
{
    struct Entry {
        Curve curve;
        double setting;
        std::shared_ptr<const ToneTable> table;
    };
    constexpr std::size_t kept = 8;
    static std::mutex mutex;
    static std::deque<Entry> recent;
    // Has to be called with the mutex held. Settings are compared exactly, so a tiny difference
    // makes a new table.
    const auto find = [&]() -> std::shared_ptr<const ToneTable> {
        for (const Entry& entry : recent) {
            if (entry.curve == curve && entry.setting == setting)
                return entry.table;
        }
        return nullptr;
    };
    {
        const std::lock_guard lock(mutex);
        if (auto table = find())
            return table;
    }
    // Sampled outside the lock so other threads aren't held up; the second search below then
    // catches a table another thread stored meanwhile, and both share that one.
    auto table = std::make_shared<const ToneTable>(function);
    const std::lock_guard lock(mutex);
    if (auto other = find())
        return other;
    // New tables go in front and hits don't move them, so the ninth setting drops the oldest one
    // added. Kernels still holding that table keep it alive.
    recent.push_front({curve, setting, table});
    if (recent.size() > kept)
        recent.pop_back();
    return table;
}

} // namespace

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
    // Temperature trades red against blue and tint trades green against both, with exponents that
    // add up to 0. Temperature 1 and tint 0 give red x 1.27, green x 1 and blue x 0.78.
    m_gainRed = static_cast<float>(wheels.whiteBalance.red * std::exp2(temperature * 0.35 - tint * 0.12));
    m_gainGreen = static_cast<float>(wheels.whiteBalance.green * std::exp2(tint * 0.24));
    m_gainBlue = static_cast<float>(wheels.whiteBalance.blue * std::exp2(-temperature * 0.35 - tint * 0.12));
    const float brightness = static_cast<float>(wheels.brightness);
    if (std::abs(brightness) > 0.000001f) {
        const double power = std::exp2(-wheels.brightness);
        // Brightness 1 gives a power of 0.5, which moves 0.25 to 0.5. The part above 1 is added
        // back unchanged, so 1.5 stays 1.5.
        m_brightnessCurve = curveTable(Curve::brightness, power, [power](float l) {
            return static_cast<float>(std::pow(std::clamp<double>(l, 0, 1), power) + std::max(0.0, double(l) - 1));
        });
    }
    const float contrast = static_cast<float>(wheels.contrast);
    if (std::abs(contrast - 1) > 0.000001f) {
        // A bounded S-curve on perceptual luminance.
        const double k = contrast;
        // For contrast above 0, the perceptual values 0, 0.5 and 1 stay put. At contrast 2 a
        // perceptual 0.25 gives lo 0.0625 and hi 0.5625, so it darkens to 0.1.
        m_contrastCurve = curveTable(Curve::contrast, k, [k](float l) {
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

template <int N>
VT_VECTOR_INLINE void VideoColorWheelKernel::run(PixelPass::Lanes& l, int count) const
{
    using namespace VectorMath;
    using Floats = VectorMath::Floats<N>;
    using RgbLanes = VectorMath::RgbLanes<N>;
    const Wheel master = m_master, shadows = m_shadows, midtones = m_midtones, highlights = m_highlights;
    const Rgb gains{m_gainRed, m_gainGreen, m_gainBlue};
    const bool blackPoint = std::abs(m_blackPoint) > 0.000001f;
    // A black point of 0.5 gives 0.06: that level goes to 0 while 1 stays 1. A negative one lifts
    // black instead.
    const float black = m_blackPoint * 0.12f, stretch = 1 / (1 - black);
    const float mix = m_mix, keep = 1 - mix;
    // The channels scale together by curve(l) / l, so hue holds.
    const auto scaleByCurve = [](const ToneTable& curve, const RgbLanes& c) VT_VECTOR_LAMBDA {
        const Floats l = VectorMath::max(luma(c), 0.0f);
        return c * (curve(l) / VectorMath::max(l, 0.000001f));
    };
    // The last step can reach past count, so the lanes need room up to a multiple of N.
    for (int i = 0; i < count; i += N) {
        const RgbaLanes<N> p = PixelPass::loadPixels<N>(l, i);
        const RgbLanes source = PixelPass::unpremultiplied(p);

        // White balance, temperature and tint as one set of gains.
        RgbLanes rgb = source * gains;

        // Tonal weights that always add up to 1.
        const Floats y = clamp01(luma(rgb));
        // Luminance up to 0.02 is all shadows, 0.35 all mid-tones and 0.9 upwards all highlights.
        // At 0.1 the split is about 0.85 shadows and 0.15 mid-tones.
        const Floats ws = 1.0f - smoothstep(0.02f, 0.35f, y);
        const Floats wh = smoothstep(0.35f, 0.9f, y);
        const Floats wm = VectorMath::max(0.0f, 1.0f - ws - wh);
        const auto local = [&](float s, float m, float h) VT_VECTOR_LAMBDA { return s * ws + m * wm + h * wh; };

        // Tint without luma: red at angle 0, the other primaries 120 degrees apart.
        const Floats tx = master.x + local(shadows.x, midtones.x, highlights.x);
        const Floats ty = master.y + local(shadows.y, midtones.y, highlights.y);
        RgbLanes tintColor{tx, -0.5f * tx + 0.8660254f * ty, -0.5f * tx - 0.8660254f * ty};
        tintColor = tintColor - luma(tintColor);
        rgb = rgb + tintColor * (VectorMath::max(y, 0.02f) * 0.45f);

        const Floats grey = luma(rgb);
        // Scales the distance from grey: 0 gives grey, 1 leaves the colour as it is.
        rgb = (rgb - grey) * (master.saturation * local(shadows.saturation, midtones.saturation, highlights.saturation))
            + grey;

        // exp2(0) is 1, so pixels without exposure keep their values exactly.
        if (m_exposes) {
            const Floats stops = master.exposure + local(shadows.exposure, midtones.exposure, highlights.exposure);
            Floats gain;
            for (int k = 0; k < N; ++k)
                gain.v[k] = std::exp2(stops.v[k]);
            rgb = rgb * gain;
        }

        // Lifts or lowers the mid-tones, keeping black and white.
        if (m_brightnessCurve)
            rgb = scaleByCurve(*m_brightnessCurve, rgb);

        if (blackPoint)
            rgb = ColorMath::max((rgb - black) * stretch, 0.0f);

        if (m_contrastCurve)
            rgb = scaleByCurve(*m_contrastCurve, rgb);

        const RgbLanes graded = ColorMath::max(rgb, 0.0f);
        // Mixed before alpha goes back on, and alpha itself stays: at mix 0.25, a 0.4 graded to
        // 0.8 gives 0.5.
        PixelPass::storePixels(l, i, RgbaLanes<N>{(source.r * keep + graded.r * mix) * p.a, (source.g * keep + graded.g * mix) * p.a,
                                               (source.b * keep + graded.b * mix) * p.a, p.a});
    }
}

Rgba VideoColorWheelKernel::operator()(Rgba pixel) const
{
    PixelPass::Lanes lanes;
    PixelPass::loadLanes(&pixel, 1, lanes);
    run<VectorMath::Baseline::width>(lanes, 1);
    Rgba graded;
    PixelPass::storeLanes(lanes, 1, &graded);
    return graded;
}

PixelPass::StagePtr VideoColorWheelKernel::stage() const
{
    // The copied kernel shares the curve tables through its pointers. The isa tag carries the
    // vector width, which picks the instance of run.
    return PixelPass::laneStage([kernel = *this](PixelPass::Lanes& lanes, int count, int, int, auto isa) {
        kernel.run<decltype(isa)::width>(lanes, count);
    });
}

FrameImage VideoColorWheelKernel::apply(FrameImage image) const
{
    return PixelPass::apply(std::move(image), stage());
}
