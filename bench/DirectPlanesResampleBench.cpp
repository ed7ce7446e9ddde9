// The short way's resample of one 1920 × 1080 4:2:0 frame on one thread: enlarged to a 1080 × 1920
// portrait crop, reduced to 1280 × 720, and copied at its own size. Two pictures: smooth footage
// with grain, and the same with coloured hard edges (bars of saturated colours over a tenth of it).
// Prints "direct planes resample <size> <picture>: X ms", the least CPU time of the thread over 60
// runs. Graded, the benches' grade (colour wheels with saturation 2 and a midtones tint, then a
// 33³ LUT) drawn the short way, enlarged and reduced, on those two pictures and on noisy footage
// (noise on every plane, so that neighbouring Cb samples often part by more than 8 codes):
// "direct planes graded <size> <picture>: X ms". Reduced and spread over the cores, as a seek's
// first frames are drawn, alone and four at once: "… spread over the cores, N at once: X ms on the
// clock". And the clipped planes a frame with pixels past white is drawn from, made on one thread:
// "direct planes clipped planes 1920x1080: X ms".
#include "render/compositor/VideoDirectPlanes.h"

#include "GradedProjectSupport.h"

#include "platform/image/FramePlanes.h"
#include "platform/image/PixelPass.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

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

enum class Picture { footage, edges, noisy };

const char* pictureName(Picture picture)
{
    return picture == Picture::footage ? "footage" : picture == Picture::edges ? "coloured edges" : "noisy";
}

MediaVideoFrame sourceFrame(Picture picture)
{
    const bool edges = picture == Picture::edges;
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
    // Noisy footage: up to 3 codes more on luma, 5 on Cb and 4 on Cr (about 30 % of the pixels are
    // made again).
    if (picture == Picture::noisy) {
        for (int plane = 0; plane < 3; ++plane) {
            const int w = plane == 0 ? width : width / 2, h = plane == 0 ? height : height / 2;
            const int spread = plane == 0 ? 7 : plane == 1 ? 11 : 9;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    std::uint8_t& code = planes.mutablePlane(plane)[std::ptrdiff_t(y) * planes.bytesPerLine(plane) + x];
                    code = std::uint8_t(std::clamp(int(code) + int((seed >> 8) % unsigned(spread)) - spread / 2, 16,
                                                   plane == 0 ? 235 : 240));
                }
        }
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
    const auto picture = Picture(state.range(1));
    const MediaVideoFrame frame = sourceFrame(picture);
    MediaPixelBuffer buffer = MediaPixelBuffer::create(target.size, MediaPixelFormat::yuv420p, bt709);
    const PixelPass::SerialRows serial;
    double best = 1e9;
    for (auto _ : state) {
        const double start = threadMilliseconds();
        VideoDirectPlanes::resample(frame, target.scaling, buffer);
        best = std::min(best, threadMilliseconds() - start);
        benchmark::DoNotOptimize(buffer.plane(0));
    }
    std::printf("direct planes resample %s %s: %.2f ms\n", target.name, pictureName(picture), best);
    state.counters["best_ms"] = best;
}
BENCHMARK(Resample)->ArgsProduct({{0, 1, 2}, {0, 1}})->Iterations(60)->Unit(benchmark::kMillisecond);

// The benches' grade on one layer filling a canvas of the target's size, as the compositor draws it.
VideoFrameSnapshot gradedSnapshot(const MediaVideoFrame& frame, QSize size, const QString& cube)
{
    VideoEffectSlot wheels(VideoEffectKind::colorWheels);
    wheels.wheels.master.saturation = 2;
    wheels.wheels.midtones.setTint(GradedProjectSupport::tintX, GradedProjectSupport::tintY);
    VideoEffectSlot lut(VideoCubeLUT::importFile(QUrl::fromLocalFile(cube)));
    lut.amount = 1;
    VideoFrameLayer layer;
    layer.trackID = 1;
    layer.timelineTrackID = QUuid::createUuid();
    layer.videoEffects.effectSlots = {wheels, lut};
    const MediaTimeRange whole{MediaTime{0}, MediaTime{600000}};
    const auto slice = std::make_shared<VideoFrameInstruction>(
        whole, QList<VideoFrameLayer>{layer}, VideoDesign(),
        Geometry::Size{double(size.width()), double(size.height())},
        QStringLiteral("p"), false, QList<VideoRenderedTitle>{}, QList<VideoFrameInstruction::GraphicImage>{},
        std::nullopt, std::nullopt);
    return VideoFrameSnapshot{0, slice, {}, {}, {{1, frame}}};
}

void Graded(benchmark::State& state)
{
    const Target& target = targets[state.range(0)];
    const auto picture = Picture(state.range(1));
    QTemporaryDir dir;
    const QString cube = dir.filePath(QStringLiteral("warm.cube"));
    GradedProjectSupport::writeCube(cube);
    const VideoFrameSnapshot snapshot = gradedSnapshot(sourceFrame(picture), target.size, cube);
    MediaPixelBuffer buffer = MediaPixelBuffer::create(target.size, MediaPixelFormat::yuv420p, bt709);
    // The grade's table holds the rows of the chroma pairs seen: the first frame makes them.
    if (!VideoDirectPlanes::draw(snapshot, buffer)) {
        state.SkipWithError("the short way did not take the frame");
        return;
    }
    double best = 1e9;
    for (auto _ : state) {
        const double start = threadMilliseconds();
        VideoDirectPlanes::draw(snapshot, buffer);
        best = std::min(best, threadMilliseconds() - start);
        benchmark::DoNotOptimize(buffer.plane(0));
    }
    std::printf("direct planes graded %s %s: %.2f ms\n", target.name, pictureName(picture), best);
    state.counters["best_ms"] = best;
}
BENCHMARK(Graded)->ArgsProduct({{0, 1}, {0, 1, 2}})->Iterations(40)->Unit(benchmark::kMillisecond);

// A seek's first frames: the graded draw spread over the cores (as a run's first frame is), alone
// and four at once (four previews sought together), each on its own thread; the least time on the
// clock until the last of them is done.
void GradedSpread(benchmark::State& state)
{
    const Target& target = targets[state.range(0)];
    const auto picture = Picture(state.range(1));
    const int together = int(state.range(2));
    QTemporaryDir dir;
    const QString cube = dir.filePath(QStringLiteral("warm.cube"));
    GradedProjectSupport::writeCube(cube);
    const VideoFrameSnapshot snapshot = gradedSnapshot(sourceFrame(picture), target.size, cube);
    std::vector<MediaPixelBuffer> buffers;
    for (int i = 0; i < together; ++i)
        buffers.push_back(MediaPixelBuffer::create(target.size, MediaPixelFormat::yuv420p, bt709));
    if (!VideoDirectPlanes::draw(snapshot, buffers[0])) {
        state.SkipWithError("the short way did not take the frame");
        return;
    }
    double best = 1e9;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> draws;
        for (MediaPixelBuffer& buffer : buffers)
            draws.emplace_back([&] {
                VideoDirectPlanes::draw(snapshot, buffer, VideoDirectPlanes::Ways::graded, {},
                                        VideoDirectPlanes::Rows::spread);
            });
        for (std::thread& draw : draws)
            draw.join();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::printf("direct planes graded %s %s spread over the cores, %d at once: %.2f ms on the clock\n", target.name,
                pictureName(picture), together, best);
    state.counters["best_ms"] = best;
}
BENCHMARK(GradedSpread)->ArgsProduct({{1}, {0, 2}, {1, 4}})->Iterations(40)->Unit(benchmark::kMillisecond);

// The planes a frame with pixels past white is drawn from, clipped as the general way clips them,
// made for the whole 1920 × 1080 frame (a fresh handle each time, so that none is kept): the
// footage with a highlight of super-whites. "direct planes clipped planes 1920x1080: X ms".
void ClippedPlanes(benchmark::State& state)
{
    const MediaVideoFrame frame = sourceFrame(Picture::noisy);
    // A highlight past white, as phones record.
    AVFrame* copy = av_frame_clone(frame.avFrame());
    if (!copy || av_frame_make_writable(copy) < 0) {
        av_frame_free(&copy);
        state.SkipWithError("the frame could not be copied");
        return;
    }
    for (int y = 500; y < 540; ++y)
        std::fill_n(copy->data[0] + std::ptrdiff_t(y) * copy->linesize[0] + 900, 80, std::uint8_t(245));
    const PixelPass::SerialRows serial;
    double best = 1e9;
    for (auto _ : state) {
        AVFrame* reference = av_frame_clone(copy);
        const MediaVideoFrame fresh = MediaVideoFrame::adopt(reference, {});
        av_frame_free(&reference);
        const double start = threadMilliseconds();
        const MediaVideoFrame planes = fresh.toRec709Planes();
        best = std::min(best, threadMilliseconds() - start);
        if (planes.plane(0) == fresh.plane(0)) {
            state.SkipWithError("the frame was not clipped");
            break;
        }
    }
    av_frame_free(&copy);
    std::printf("direct planes clipped planes 1920x1080: %.2f ms\n", best);
    state.counters["best_ms"] = best;
}
BENCHMARK(ClippedPlanes)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
