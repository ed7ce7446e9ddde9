// Three 1080 × 1920 player surfaces each taking a new 1080 × 1920 BGRA frame and repainting, against
// a plain copy of the three frames; prints the ratio and the rate against 30 and 60 fps.
#include "viewer/ui/TimelinePlayerSurface.h"

#include "support/FakeMediaPlayer.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times two benchmarks over the same prepared frames: player surfaces that receive and paint them,
// and a bare memory copy as the yardstick. Both pick the frames by the same index rule, so they
// handle the same pictures in the same order. A console reporter keeps each benchmark's time as it
// passes through, and main divides one by the other after the run. The summary needs both results,
// so it is left out when either is missing.
constexpr QSize frameSize(1080, 1920);
constexpr int surfaceCount = 3;

MediaCompositedFrame frame(int shade)
{
    // Every byte of a pixel gets the shade, alpha included. Rows are filled one by one, since the
    // buffer's line may be longer than 1080 × 4 = 4320 bytes.
    MediaCompositedFrame result;
    result.buffer = MediaPixelBuffer::create(frameSize, MediaPixelFormat::bgra, {});
    for (int y = 0; y < frameSize.height(); ++y)
        std::memset(result.buffer.mutablePlane(0) + qsizetype(y) * result.buffer.bytesPerLine(0), shade,
                    size_t(frameSize.width()) * 4);
    return result;
}

// Two frames per surface, shown in turn so that every iteration hands over a different buffer.
std::vector<MediaCompositedFrame>& frames()
{
    static std::vector<MediaCompositedFrame> made = [] {
        std::vector<MediaCompositedFrame> list;
        // Surface i owns entries 2i and 2i + 1, so surface 2 alternates between 4 and 5. The
        // shades run from 40 to 190 and must stay within a byte.
        for (int i = 0; i < surfaceCount * 2; ++i)
            list.push_back(frame(40 + 30 * i));
        return list;
    }();
    return made;
}

void BM_ThreeSurfaces(benchmark::State& state)
{
    std::array<std::unique_ptr<TimelinePlayerSurface>, surfaceCount> surfaces;
    std::array<std::shared_ptr<FakeMediaPlayer>, surfaceCount> players;
    for (int i = 0; i < surfaceCount; ++i) {
        players[i] = std::make_shared<FakeMediaPlayer>();
        surfaces[i] = std::make_unique<TimelinePlayerSurface>();
        // Widget sizes are in logical pixels: at a device pixel ratio of 2 the surface becomes 540
        // × 960, which still covers 1080 × 1920 device pixels.
        surfaces[i]->resize(frameSize / surfaces[i]->devicePixelRatioF());
        surfaces[i]->show();
        if (!QTest::qWaitForWindowExposed(surfaces[i].get())) {
            state.SkipWithError("surface not exposed");
            return;
        }
        surfaces[i]->setPlayer(players[i]);
    }
    qsizetype turn = 0;
    for (auto _ : state) {
        for (int i = 0; i < surfaceCount; ++i) {
            players[i]->show(frames()[size_t(i * 2 + (turn & 1))]);
            // Unlike update(), repaint() paints before it returns, which keeps the painting inside
            // the timed iteration.
            surfaces[i]->repaint();
        }
        ++turn;
    }
    // One iteration serves all three surfaces, so this rate counts rounds, not single frames.
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThreeSurfaces)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainCopy(benchmark::State& state)
{
    const qsizetype bytes = qsizetype(frameSize.width()) * frameSize.height() * 4;
    // Allocated and zeroed before the loop, so the copy is not charged for first touching
    // 8,294,400 bytes per target.
    std::vector<std::vector<std::uint8_t>> targets(surfaceCount, std::vector<std::uint8_t>(size_t(bytes)));
    qsizetype turn = 0;
    for (auto _ : state) {
        for (int i = 0; i < surfaceCount; ++i) {
            const MediaPixelBuffer& source = frames()[size_t(i * 2 + (turn & 1))].buffer;
            for (int y = 0; y < frameSize.height(); ++y)
                std::memcpy(targets[size_t(i)].data() + qsizetype(y) * frameSize.width() * 4,
                            source.plane(0) + qsizetype(y) * source.bytesPerLine(0), size_t(frameSize.width()) * 4);
            // Keeps the compiler from dropping a copy whose result is never read.
            benchmark::DoNotOptimize(targets[size_t(i)].data());
        }
        ++turn;
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's real time per iteration in milliseconds.
class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> milliseconds;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Leaves out aggregate rows and runs without iterations. The function name is the key
            // because the full name also carries suffixes such as the real-time mark. The time
            // comes in the benchmark's own unit, so both must stay registered in milliseconds.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                milliseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is created, which picks the platform then; a value already
    // in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Recorder recorder;
    benchmark::RunSpecifiedBenchmarks(&recorder);
    benchmark::Shutdown();
    const auto surfaces = recorder.milliseconds.find("BM_ThreeSurfaces");
    const auto copy = recorder.milliseconds.find("BM_PlainCopy");
    // A filter or a skipped benchmark can leave a result out, and the copy time is a divisor
    // below.
    if (surfaces == recorder.milliseconds.end() || copy == recorder.milliseconds.end() || copy->second <= 0)
        return 0;
    const double ms = surfaces->second;
    std::printf("three 1080x1920 surfaces: %.2f ms per frame (%.1f fps), %.2fx the plain copy (%.2f ms)\n", ms,
                1000 / ms, ms / copy->second, copy->second);
    // At 10 ms per round this prints 0.30 of a 30 fps period and 0.60 of a 60 fps one; above 1 the
    // rate is not reached.
    std::printf("against 30 fps (33.3 ms): %.2f of a frame period; against 60 fps (16.7 ms): %.2f\n", ms / (1000.0 / 30),
                ms / (1000.0 / 60));
    return 0;
}
