// The short way's resample of one 1920 × 1080 4:2:0 frame on one thread: enlarged to a 1080 × 1920
// portrait crop, reduced to 1280 × 720, and copied at its own size. Two pictures: smooth footage
// with grain, and the same with coloured hard edges (bars of saturated colours, a tenth of it at
// an edge). Prints "direct planes resample <size> <picture>: X ms", the least CPU time of the
// thread over 60 runs.
#include "render/compositor/VideoDirectPlanes.h"

#include "platform/image/PixelPass.h"

#include <benchmark/benchmark.h>

extern "C" {
#include <libavutil/frame.h>
}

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
    MediaPixelBuffer planes = MediaPixelBuffer::create(QSize(width, height), MediaPixelFormat::yuv420p, bt709);
    std::uint32_t seed = 7;
    const auto grain = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return int(seed >> 29) - 4;
    };
    // Coloured bars 48 pixels wide in every fifth band: Cb, Cr of red, green, blue, yellow.
    const int bars[4][2] = {{102, 240}, {54, 34}, {240, 118}, {16, 146}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int luma = 40 + 150 * x / width + 20 * y / height + grain();
            planes.mutablePlane(0)[std::ptrdiff_t(y) * planes.bytesPerLine(0) + x] = std::uint8_t(luma);
        }
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x) {
            int cb = 110 + 30 * x / width, cr = 140 - 25 * y / height;
            if (edges && (x / 24) % 5 == 0 && (y / 24) % 2 == 0) {
                cb = bars[(x / 120) % 4][0];
                cr = bars[(x / 120) % 4][1];
            }
            planes.mutablePlane(1)[std::ptrdiff_t(y) * planes.bytesPerLine(1) + x] = std::uint8_t(cb);
            planes.mutablePlane(2)[std::ptrdiff_t(y) * planes.bytesPerLine(2) + x] = std::uint8_t(cr);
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
