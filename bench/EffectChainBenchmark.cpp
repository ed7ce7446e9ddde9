// 300 frames of 1920 × 1080 through five common effect slots and the golden look, against ffmpeg's
// own float filter chain on the same frame size and count, run in the same process. Prints both
// frame rates and their ratio. A plain copy of the frame and the stages' baseline x86-64 build
// (for processors without AVX2) are measured too.

#include "effects/VideoEffectPipeline.h"
#include "effects/VideoEffectRenderer.h"
#include "effects/VideoLookRenderer.h"
#include "model/VideoCubeLUT.h"

#include "platform/image/ImageConversion.h"
#include "platform/image/PixelPass.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>

namespace {

// Times one frame's worth of effect work in several forms and sets each against a memory copy of
// the same frame. Each in-process benchmark hands a lambda that returns one finished picture to
// measure(), which loops it and derives the fps and x_copy counters. The fused run and the ffmpeg
// run also leave their rates in two globals, which main() reads once all benchmarks have ended.
// This count is both the iterations of the chain benchmarks and the frames asked of ffmpeg, so the
// two rates cover equal work.
constexpr int frameCount = 300;
// sourceFrame() spells out the same 1920 × 1080 itself, so a change of size has to be made in both
// places. ffmpeg's test source takes its size from here.
const Geometry::Size renderSize{1920, 1080};

// The peer: ffmpeg's filters doing comparable stages in 32-bit float planar RGB.
const char* const ffmpegChain = "format=gbrpf32le,eq=brightness=0.03:contrast=1.1:saturation=1.15,"
                                "colortemperature=temperature=5600,colorbalance=rs=-0.2:bs=0.1:rh=0.15,"
                                "lut3d=warm.cube,vignette,curves=preset=lighter";

// Both rates stay 0 until their benchmark succeeds, and main() reads 0 as not measured. With
// repetitions the last run's value stands.
double ourFps = 0;
double ffmpegFps = 0;

const FrameImage& sourceFrame()
{
    // Built on the first call and shared from then on. measure() reaches it through copySeconds()
    // before starting its clock, so filling the pattern is not part of a result.
    static const FrameImage frame = [] {
        FrameImage image = FrameImage::uninitialized({0, 0, 1920, 1080});
        for (int row = 0; row < image.height(); ++row) {
            Rgba* out = image.mutableRow(row);
            for (int x = 0; x < image.width(); ++x) {
                const float u = x / 1920.0f, v = row / 1080.0f;
                // Smooth gradients with a wave in blue, so pixels differ across the frame. At x =
                // 960, row = 540 both u and v are 0.5, which gives red 0.25, green 0.4 and blue
                // 0.5 + 0.4 · sin(10), about 0.28. Blue stays within 0.1 to 0.9.
                out[x] = {u * u, v * 0.8f, 0.5f + 0.4f * std::sin(u * 20.0f), 1};
            }
        }
        return image;
    }();
    return frame;
}

// A warm 33-point cube as .cube text, read by both sides.
const QByteArray& warmCubeText()
{
    static const QByteArray text = [] {
        constexpr int n = 33;
        QByteArray cube = "LUT_3D_SIZE 33\n";
        // Red has to run fastest and blue slowest, as the .cube format orders its 33³ = 35937
        // entries. Swapping the loops would exchange the channels' roles.
        for (int b = 0; b < n; ++b)
            for (int g = 0; g < n; ++g)
                for (int r = 0; r < n; ++r) {
                    // Indices 0 to 32 map onto 0 to 1, so the divisor is n - 1 and has to follow
                    // n.
                    const double rr = r / 32.0, gg = g / 32.0, bb = b / 32.0;
                    // The red gain passes 1 near the top and is capped: r = 30 gives 0.984375,
                    // while r = 31 would give 1.017 and becomes 1. Blue ends at 0.92.
                    cube += QByteArray::number(std::min(1.0, rr * 1.05), 'f', 6) + ' ' + QByteArray::number(gg, 'f', 6)
                        + ' ' + QByteArray::number(bb * 0.92, 'f', 6) + '\n';
                }
        return cube;
    }();
    return text;
}

// The slots mirror ffmpegChain step by step, in the same order and with matching numbers where the
// filters have them: 0.03, 1.1 and 1.15 are eq's brightness, contrast and saturation, and 5600 is
// the colour temperature. Change one side and the other has to follow, or the ratio compares
// different work.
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
    VideoEffectSlot lut(VideoCubeLUT::parse(warmCubeText(), QStringLiteral("warm")));
    lut.amount = 0.8;
    VideoEffectSlot vignette(VideoEffectKind::vignette);
    VideoVisualEffects chain;
    chain.effectSlots = {controls, whiteBalance, wheels, lut, vignette};
    return chain;
}

// Drawn after the chain, in the place where ffmpegChain ends with its curves filter.
const VideoLookSettings goldenLook{VideoLook::golden, 0.8, true};

// Seconds for one plain copy of the frame, the best of several.
double copySeconds()
{
    // Starts far above any real copy time, so the first round replaces it.
    double best = 1e9;
    for (int i = 0; i < 15; ++i) {
        const auto start = std::chrono::steady_clock::now();
        // A clone allocates its memory anew, so the allocation is timed along with the copy. Its
        // release falls after the clock is read, at the end of the round.
        cv::Mat copy = sourceFrame().mat().clone();
        benchmark::DoNotOptimize(copy.data);
        // The minimum is kept because interruptions can lengthen a round but not shorten it.
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Runs the frame work and returns frames per second.
template <typename F>
double measure(benchmark::State& state, F frameWork)
{
    // Taken before the clock starts, so the reference copies do not count towards the frame work.
    const double copy = copySeconds();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The result lives for one round, so freeing it is part of the time per frame.
        auto result = frameWork();
        benchmark::DoNotOptimize(result);
    }
    // A clock of its own is needed because x_copy and the returned rate are worked out here,
    // before the library reports. For example, 300 frames in 6 s are 0.02 s each: 50 fps, and with
    // a copy of 0.005 s an x_copy of 4.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double perFrame = seconds / static_cast<double>(state.iterations());
    // The library divides a rate counter by the elapsed time, which is wall time here since the
    // benchmarks are registered with UseRealTime().
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x_copy"] = perFrame / copy;
    return 1 / perFrame;
}

void FrameCopy(benchmark::State& state)
{
    // The mean of these copies is divided by the best of copySeconds(), so x_copy shows how far an
    // average copy lies from the best one.
    measure(state, [] { return sourceFrame().mat().clone(); });
}

// The chain and the look made ready per frame, as the compositor does, and drawn in one fused pass.
void ChainAndLookFused(benchmark::State& state)
{
    // Built outside the lambda, so parsing the cube text is not timed.
    const VideoVisualEffects chain = commonChain();
    ourFps = measure(state, [&] {
        VideoEffectPipeline pipeline;
        // The order of the two appends is the order of the stages: the effects first, then the
        // look on their result.
        pipeline.append(chain, renderSize, 1.0);
        pipeline.append(goldenLook, renderSize);
        return pipeline.run(sourceFrame());
    });
}

// The same on processors without AVX2: every stage's baseline x86-64 build.
void ChainAndLookFusedBaselineBuild(benchmark::State& state)
{
    const VideoVisualEffects chain = commonChain();
    // The former setting is kept and put back rather than set to true, so the benchmarks that run
    // later get the build they would have had without this one.
    const bool wide = PixelPass::wideVectors();
    PixelPass::setWideVectors(false);
    // The returned rate is dropped, so the ratio printed at the end stays that of the normal fused
    // run.
    measure(state, [&] {
        VideoEffectPipeline pipeline;
        pipeline.append(chain, renderSize, 1.0);
        pipeline.append(goldenLook, renderSize);
        return pipeline.run(sourceFrame());
    });
    PixelPass::setWideVectors(wide);
}

// The two public calls one after the other: two fused passes.
void ChainThenLook(benchmark::State& state)
{
    const VideoVisualEffects chain = commonChain();
    measure(state, [&] {
        return VideoLookRenderer::apply(goldenLook, VideoEffectRenderer::apply(chain, sourceFrame(), renderSize, 1.0),
                                        renderSize);
    });
}

// Every stage in a pass of its own, for comparison.
void ChainAndLookStageByStage(benchmark::State& state)
{
    const VideoVisualEffects chain = commonChain();
    measure(state, [&] {
        VideoEffectPipeline pipeline;
        pipeline.append(chain, renderSize, 1.0);
        pipeline.append(goldenLook, renderSize);
        return pipeline.runStageByStage(sourceFrame());
    });
}

void InactiveChainAndLook(benchmark::State& state)
{
    // Both are left as default constructed and go through the same two calls as ChainThenLook,
    // which shows what the calls cost when nothing is set.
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

// ffmpeg generating the same number of test frames of the same size and filtering them to nothing.
void FfmpegFloatChain(benchmark::State& state)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // Returning here leaves ffmpegFps at 0, so main() prints no ratio.
    if (ffmpeg.isEmpty()) {
        state.SkipWithError("ffmpeg is not on PATH; the peer is skipped");
        return;
    }
    QTemporaryDir folder;
    QFile cube(folder.filePath(QStringLiteral("warm.cube")));
    // Comparing the written size with the text's size catches a short write as well as a failed
    // one.
    if (!folder.isValid() || !cube.open(QIODevice::WriteOnly) || cube.write(warmCubeText()) != warmCubeText().size()) {
        state.SkipWithError("could not write the cube file for ffmpeg");
        return;
    }
    // Closing flushes QFile's buffer, so ffmpeg finds the whole table when it opens the file.
    cube.close();
    // testsrc2 has no end by default, so the frame limit is what stops the run. The null output
    // discards the filtered frames, which keeps encoding out of the time.
    const QStringList arguments{
        QStringLiteral("-hide_banner"), QStringLiteral("-nostdin"), QStringLiteral("-loglevel"), QStringLiteral("error"),
        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
        QStringLiteral("testsrc2=size=%1x%2").arg(renderSize.width).arg(renderSize.height), QStringLiteral("-frames:v"),
        QString::number(frameCount), QStringLiteral("-vf"), QString::fromLatin1(ffmpegChain), QStringLiteral("-f"),
        QStringLiteral("null"), QStringLiteral("-")};
    double seconds = 0;
    for (auto _ : state) {
        QProcess process;
        // The filter chain names warm.cube without a path, so ffmpeg has to run in the folder that
        // holds it.
        process.setWorkingDirectory(folder.path());
        QElapsedTimer timer;
        timer.start();
        process.start(ffmpeg, arguments);
        // -1 waits without a time limit. The measured time also takes in starting the process and
        // generating the frames.
        const bool finished = process.waitForFinished(-1);
        seconds = static_cast<double>(timer.nsecsElapsed()) * 1e-9;
        if (!finished || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            state.SkipWithError(("ffmpeg failed: " + process.readAllStandardError().trimmed()).constData());
            return;
        }
    }
    // One iteration is a whole run of 300 frames, so the rate comes from frameCount: 6 s would
    // give 50 fps.
    ffmpegFps = frameCount / seconds;
    state.counters["fps"] = ffmpegFps;
}

} // namespace

BENCHMARK(FrameCopy)->UseRealTime()->Unit(benchmark::kMillisecond);
// A fixed count makes the library skip its search for a suitable number of iterations.
BENCHMARK(ChainAndLookFused)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(frameCount);
BENCHMARK(ChainAndLookFusedBaselineBuild)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(frameCount);
BENCHMARK(ChainThenLook)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(frameCount);
BENCHMARK(ChainAndLookStageByStage)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(frameCount);
BENCHMARK(InactiveChainAndLook)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ToViewImage)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(FfmpegFloatChain)->UseRealTime()->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize() has taken out the flags it knows, so whatever is left is a mistyped or foreign
    // argument and ends the program.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Filtering out either benchmark leaves its rate at 0, so this check also guards the division.
    // A ratio above 1 means our chain is the faster one.
    if (ourFps > 0 && ffmpegFps > 0)
        std::printf("effect chain and look, %d frames of %gx%g: ours %.1f fps, ffmpeg float chain %.1f fps, ratio %.2f\n",
                    frameCount, renderSize.width, renderSize.height, ourFps, ffmpegFps, ourFps / ffmpegFps);
    else if (ourFps > 0)
        std::printf("effect chain and look: ours %.1f fps; ffmpeg not measured (not on PATH, failed or filtered out), no ratio\n",
                    ourFps);
    return 0;
}
