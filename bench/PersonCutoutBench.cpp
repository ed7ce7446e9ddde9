// A 1920 × 1080 frame through the person cutout (shrink, segment with the learned model, enlarge
// the mask, composite), and the segmentation alone, against a plain copy of the frame measured in
// the same run. The goal is at most 15 ms per 1080p frame.

#include "effects/VideoBackgroundEffects.h"

#include "platform/vision/ModelPersonSegmenter.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <opencv2/imgproc.hpp>

#include <chrono>
#include <cmath>

namespace {

// A frame with a figure-like shape on a graded backdrop; the model's cost does not depend on it.
FrameImage makeFrame(int width, int height)
{
    FrameImage image = FrameImage::uninitialized({0, 0, width, height});
    for (int row = 0; row < height; ++row) {
        Rgba* out = image.mutableRow(row);
        for (int x = 0; x < width; ++x) {
            const float u = static_cast<float>(x) / width, v = static_cast<float>(row) / height;
            const float dx = u - 0.5f, dy = v - 0.45f;
            const bool figure = dx * dx * 4 + dy * dy < 0.06f;
            out[x] = figure ? Rgba{0.6f, 0.35f, 0.25f, 1} : Rgba{u * 0.3f, 0.4f + v * 0.3f, 0.6f, 1};
        }
    }
    return image;
}

const FrameImage& landscapeFrame()
{
    static const FrameImage frame = makeFrame(1920, 1080);
    return frame;
}

double copySeconds(const FrameImage& frame)
{
    double best = 1e9;
    for (int i = 0; i < 15; ++i) {
        const auto start = std::chrono::steady_clock::now();
        cv::Mat copy = frame.mat().clone();
        benchmark::DoNotOptimize(copy.data);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

template <typename F>
void measure(benchmark::State& state, const FrameImage& frame, F work)
{
    const double copy = copySeconds(frame);
    work(); // loads the model
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto result = work();
        benchmark::DoNotOptimize(result);
    }
    const double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
        / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = perFrame * 1000;
    state.counters["copy_ms"] = copy * 1000;
    state.counters["x_copy"] = perFrame / copy;
}

void FrameCopy1080p(benchmark::State& state)
{
    measure(state, landscapeFrame(), [] { return landscapeFrame().mat().clone(); });
}

void PersonCutout1080p(benchmark::State& state)
{
    measure(state, landscapeFrame(), [] { return VideoBackgroundEffects::personCutout(landscapeFrame(), {1920, 1080}); });
}

void PersonCutoutPortrait1080p(benchmark::State& state)
{
    static const FrameImage frame = makeFrame(1080, 1920);
    measure(state, frame, [] { return VideoBackgroundEffects::personCutout(frame, {1080, 1920}); });
}

// The model alone on the picture the cutout hands it (1024 × 576).
void SegmentationOnly(benchmark::State& state)
{
    ModelPersonSegmenter segmenter;
    cv::Mat picture(576, 1024, CV_8UC4);
    cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(255));
    measure(state, landscapeFrame(), [&] { return segmenter.segment(picture); });
}

} // namespace

BENCHMARK(FrameCopy1080p)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PersonCutout1080p)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PersonCutoutPortrait1080p)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SegmentationOnly)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // The models are found beside the program's bin/ folder.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
