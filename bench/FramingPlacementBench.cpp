// A 1920 × 1080 frame placed with fill on a 1080 × 1920 canvas through its framing, and a guided
// canvas cut to a vertical output, against a plain copy of a 1080 × 1920 frame in the same run.

#include "effects/CreatorGuidedGeometry.h"
#include "effects/VideoFramingRenderer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

// Times three placements of a picture on a vertical canvas and expresses each as a multiple of
// copying a frame of the output's size. The source pictures are generated on first use and kept in
// statics, and each benchmark passes measure() a lambda that returns one placed frame. The pattern
// depends on relative position, so both orientations show the same gradients stretched to their
// own shape.
FrameImage pattern(int width, int height)
{
    FrameImage image = FrameImage::uninitialized({0, 0, width, height});
    for (int row = 0; row < height; ++row) {
        Rgba* out = image.mutableRow(row);
        for (int x = 0; x < width; ++x) {
            const float u = float(x) / float(width), v = float(row) / float(height);
            out[x] = {u * u, v * 0.8f, 0.5f + 0.4f * std::sin(u * 20.0f), 1};
        }
    }
    return image;
}

const FrameImage& landscapeFrame()
{
    static const FrameImage frame = pattern(1920, 1080);
    return frame;
}

const FrameImage& verticalFrame()
{
    static const FrameImage frame = pattern(1080, 1920);
    return frame;
}

// Seconds for one plain copy of the 1080 × 1920 frame, the best of several.
double copySeconds()
{
    double best = 1e9;
    for (int i = 0; i < 15; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // The output's size is the yardstick, also where the source is landscape. Both have
        // 2073600 pixels.
        cv::Mat copy = verticalFrame().mat().clone();
        benchmark::DoNotOptimize(copy.data);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

template <typename F>
void measure(benchmark::State& state, F frameWork)
{
    // Runs before the clock starts, which also builds the vertical frame outside the timing.
    const double copy = copySeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto result = frameWork();
        benchmark::DoNotOptimize(result);
    }
    // The mean over all rounds, set against the best single copy: 12 ms per frame with a 4 ms copy
    // gives an x_copy of 3.
    const double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
        / static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x_copy"] = perFrame / copy;
}

void VerticalFrameCopy(benchmark::State& state)
{
    measure(state, [] { return verticalFrame().mat().clone(); });
}

void FillLandscapeOnVerticalCanvas(benchmark::State& state)
{
    // Left at its defaults. To fill the canvas, the 1080 source rows grow to 1920, a scale of
    // about 1.78, so roughly 607 of the 1920 source columns remain visible.
    const VideoFraming framing;
    measure(state, [&] { return VideoFramingRenderer::image(landscapeFrame(), framing, {1080, 1920}); });
}

void DistortedAndCroppedOnVerticalCanvas(benchmark::State& state)
{
    VideoFraming framing;
    // Four corners in units of the frame, three of them moved off the unit square by different
    // amounts, so the outline is no longer a rectangle. Crop and rotation are added so that one
    // figure covers all three together.
    framing.distortion.points = {{0.05, 0.02}, {0.97, 0}, {1, 1}, {0, 0.95}};
    framing.crop = VideoCrop{0.05, 0.05, 0, 0.1};
    framing.rotation = 5;
    measure(state, [&] { return VideoFramingRenderer::image(landscapeFrame(), framing, {1080, 1920}); });
}

void GuidedCanvasToVerticalOutput(benchmark::State& state)
{
    // The size is worked out once, outside the timing, and passed on to render() so that it agrees
    // with the picture.
    const Geometry::Size canvas = CreatorGuidedGeometry::workingCanvasSize({1080, 1920});
    // Static, so repeated calls by the library reuse the picture. That holds because the output
    // size it derives from is fixed here.
    static const FrameImage canvasFrame = pattern(int(canvas.width), int(canvas.height));
    measure(state, [&] { return CreatorGuidedGeometry::render(canvasFrame, canvas, {1080, 1920}); });
}

} // namespace

// The library picks the number of iterations for these four, and wall time decides the rates.
BENCHMARK(VerticalFrameCopy)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FillLandscapeOnVerticalCanvas)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DistortedAndCroppedOnVerticalCanvas)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(GuidedCanvasToVerticalOutput)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
