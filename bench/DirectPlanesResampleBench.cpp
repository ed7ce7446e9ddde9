// The short way's resample of one 1920 × 1080 4:2:0 frame on one thread: enlarged to a 1080 × 1920
// portrait crop, reduced to 1280 × 720, and copied at its own size. Two pictures: smooth footage
// with grain, and the same with coloured hard edges (bars of saturated colours over a tenth of it). Prints "direct planes resample <size> <picture>: X ms", the least CPU time of the
// thread over 60 runs.
#include "render/compositor/VideoDirectPlanes.h"

#include "platform/image/FramePlanes.h"
#include "platform/image/PixelPass.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// The calling thread's CPU time in milliseconds: on a busy machine, closer to the work done than
// the time on the clock.
double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

const MediaColorTags bt709{MediaColorMatrix::bt709, MediaColorRange::video, MediaColorPrimaries::bt709,
                           MediaColorTransfer::bt709};

MediaVideoFrame sourceFrame(bool edges)
{
    constexpr int width = 1920, height = 1080;
    // Smooth colours inside the gamut; with `edges`, saturated bars of red, green, blue and yellow
    // 48 pixels wide in every fifth column and every other band of 48 rows.
    const Rgba bars[4] = {{0.6f, 0.04f, 0.03f, 1}, {0.05f, 0.5f, 0.06f, 1}, {0.04f, 0.06f, 0.6f, 1},
                          {0.6f, 0.55f, 0.04f, 1}};
    FrameImage image = FrameImage::uninitialized({0, 0, width, height});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = float(x) / width, v = float(y) / height;
            Rgba p{0.05f + 0.6f * u, 0.08f + 0.5f * v + 0.05f * std::sin(9 * u), 0.4f - 0.3f * (u + v) / 2, 1};
            if (edges && (x / 48) % 5 == 0 && (y / 48) % 2 == 0)
                p = bars[(x / 240) % 4];
            image.mutableRow(y)[x] = p;
        }
    MediaPixelBuffer planes = MediaPixelBuffer::create(QSize(width, height), MediaPixelFormat::yuv420p, bt709);
    FramePlanes::writeYuv420(image, width, height,
                             {planes.mutablePlane(0), planes.bytesPerLine(0), planes.mutablePlane(1),
                              planes.bytesPerLine(1), planes.mutablePlane(2), planes.bytesPerLine(2)});
    // Grain of a code or two on luma.
    std::uint32_t seed = 7;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            std::uint8_t& luma = planes.mutablePlane(0)[std::ptrdiff_t(y) * planes.bytesPerLine(0) + x];
            luma = std::uint8_t(std::clamp(int(luma) + int(seed >> 30) - 2, 16, 235));
        }
    AVFrame* reference = av_frame_clone(planes.avFrame());
    const MediaVideoFrame frame = MediaVideoFrame::adopt(reference, {});
    av_frame_free(&reference);
    return frame;
}

struct Target {
    const char* name;
    QSize size;
    VideoDirectPlanes::Scaling scaling;
};

const Target targets[] = {
    {"enlarged 1080x1920", {1080, 1920}, {0.5625, 0.5625, 656.25, 0}},
    {"reduced 1280x720", {1280, 720}, {1.5, 1.5, 0, 0}},
    {"same size", {1920, 1080}, {1, 1, 0, 0}},
};

void Resample(benchmark::State& state)
{
    const Target& target = targets[state.range(0)];
    const bool edges = state.range(1) != 0;
    const MediaVideoFrame frame = sourceFrame(edges);
    MediaPixelBuffer buffer = MediaPixelBuffer::create(target.size, MediaPixelFormat::yuv420p, bt709);
    const PixelPass::SerialRows serial;
    double best = 1e9;
    for (auto _ : state) {
        const double start = threadMilliseconds();
        VideoDirectPlanes::resample(frame, target.scaling, buffer);
        best = std::min(best, threadMilliseconds() - start);
        benchmark::DoNotOptimize(buffer.plane(0));
    }
    std::printf("direct planes resample %s %s: %.2f ms\n", target.name, edges ? "coloured edges" : "footage", best);
    state.counters["best_ms"] = best;
}
BENCHMARK(Resample)->ArgsProduct({{0, 1, 2}, {0, 1}})->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
