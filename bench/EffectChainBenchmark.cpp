// A 1920 × 1080 frame through five common effect slots and a look, against a plain copy of the
// frame measured in the same run.

#include "effects/VideoEffectRenderer.h"
#include "effects/VideoLookRenderer.h"
#include "model/VideoCubeLUT.h"

#include "platform/image/ImageConversion.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

const Geometry::Size renderSize{1920, 1080};

const FrameImage& sourceFrame()
{
    static const FrameImage frame = [] {
        FrameImage image = FrameImage::uninitialized({0, 0, 1920, 1080});
        for (int row = 0; row < image.height(); ++row) {
            Rgba* out = image.mutableRow(row);
            for (int x = 0; x < image.width(); ++x) {
                const float u = x / 1920.0f, v = row / 1080.0f;
                out[x] = {u * u, v * 0.8f, 0.5f + 0.4f * std::sin(u * 20.0f), 1};
            }
        }
        return image;
    }();
    return frame;
}

VideoCubeLUT warmCube()
{
    constexpr int n = 33;
    QByteArray text = "LUT_3D_SIZE 33\n";
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                const double rr = r / 32.0, gg = g / 32.0, bb = b / 32.0;
                text += QByteArray::number(std::min(1.0, rr * 1.05), 'f', 6) + ' ' + QByteArray::number(gg, 'f', 6) + ' '
                    + QByteArray::number(bb * 0.92, 'f', 6) + '\n';
            }
    return VideoCubeLUT::parse(text, QStringLiteral("warm"));
}

VideoVisualEffects commonChain()
{
    VideoEffectSlot controls(VideoEffectKind::colorControls);
    controls.amount = 0.03;
    controls.secondary = 1.1;
    controls.tertiary = 1.15;
    VideoEffectSlot whiteBalance(VideoEffectKind::whiteBalance);
    whiteBalance.amount = 5600;
    VideoEffectSlot wheels(VideoEffectKind::colorWheels);
    wheels.wheels.shadows.setTint(-0.2, 0.1);
    wheels.wheels.highlights.setTint(0.15, 0);
    wheels.wheels.contrast = 1.2;
    VideoEffectSlot lut(warmCube());
    lut.amount = 0.8;
    VideoEffectSlot vignette(VideoEffectKind::vignette);
    VideoVisualEffects chain;
    chain.effectSlots = {controls, whiteBalance, wheels, lut, vignette};
    return chain;
}

// Seconds for one plain copy of the frame, the best of several.
double copySeconds()
{
    double best = 1e9;
    for (int i = 0; i < 15; ++i) {
        const auto start = std::chrono::steady_clock::now();
        cv::Mat copy = sourceFrame().mat().clone();
        benchmark::DoNotOptimize(copy.data);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

template <typename F>
void measure(benchmark::State& state, F frameWork)
{
    const double copy = copySeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto result = frameWork();
        benchmark::DoNotOptimize(result);
    }
    const double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
        / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x_copy"] = perFrame / copy;
}

void FrameCopy(benchmark::State& state)
{
    measure(state, [] { return sourceFrame().mat().clone(); });
}

void FiveSlotsAndLook(benchmark::State& state)
{
    const VideoVisualEffects chain = commonChain();
    const VideoLookSettings look{VideoLook::golden, 0.8, true};
    measure(state, [&] {
        return VideoLookRenderer::apply(look, VideoEffectRenderer::apply(chain, sourceFrame(), renderSize, 1.0), renderSize);
    });
}

void InactiveChainAndLook(benchmark::State& state)
{
    const VideoVisualEffects chain;
    const VideoLookSettings look;
    measure(state, [&] {
        return VideoLookRenderer::apply(look, VideoEffectRenderer::apply(chain, sourceFrame(), renderSize, 1.0), renderSize);
    });
}

void ToViewImage(benchmark::State& state)
{
    measure(state, [] { return ImageConversion::toQImage(sourceFrame()); });
}

} // namespace

BENCHMARK(FrameCopy)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FiveSlotsAndLook)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(InactiveChainAndLook)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ToViewImage)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
