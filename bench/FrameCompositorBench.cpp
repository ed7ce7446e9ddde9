// One 1080 × 1920 frame from a 1920 × 1080 source with fill framing, an exposure slot and two
// titles, through a compositor request into a YUV 4:2:0 buffer, against a plain copy of a
// 1080 × 1920 float frame.
#include "render/compositor/VideoFrameCompositor.h"

#include "platform/image/FramePool.h"
#include "platform/media/VideoCompositionRequest.h"
#include "platform/media/VideoRenderContext.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <future>

namespace {

// Drives the compositor the way a player or exporter would, one request at a time, and times each
// until its callback delivers the frame. The instruction built here is made once and shared by all
// requests. Its layer carries its own still picture, so no decoder takes part and the requests can
// pass an empty set of source frames. A copy of a float frame of the output's size, timed
// separately, gives the scale for the result.
std::shared_ptr<const VideoFrameInstruction> benchSlice()
{
    VideoDesign design;
    design.masterVideoEffects.effectSlots.append(VideoEffectSlot(VideoEffectKind::exposure));
    design.masterVideoEffects.effectSlots.last().amount = 0.5;
    VideoTitle still;
    still.text = QStringLiteral("A still title");
    still.font = QStringLiteral("DejaVu Sans");
    still.size = 72;
    still.start = 0;
    still.end = 10;
    // A copy of the first title, so font, size and times are the same and just the text differs.
    // Both run from 0 to 10, which covers the requested time of 1 s.
    VideoTitle caption = still;
    caption.text = QStringLiteral("word by word caption");
    design.titles = {still, caption};
    VideoFrameLayer layer;
    layer.trackID = -1;
    layer.frozenImage = FrameImage::filled({0, 0, 1920, 1080}, Rgba{0.3f, 0.2f, 0.1f, 1});
    return std::make_shared<VideoFrameInstruction>(MediaTimeRange{MediaTime{0}, MediaTime{600000}},
                                                   QList<VideoFrameLayer>{layer}, design, Geometry::Size{1080, 1920},
                                                   QStringLiteral("p"));
}

void BM_ComposeFrame(benchmark::State& state)
{
    VideoFrameCompositor compositor;
    // The output size and pixel format are set once before the first request, and the size matches
    // the one in the instruction.
    compositor.renderContextChanged(std::make_shared<VideoRenderContext>(
        QSize(1080, 1920), MediaPixelFormat::yuv420p,
        MediaColorTags{MediaColorMatrix::bt709, MediaColorRange::video, MediaColorPrimaries::bt709,
                       MediaColorTransfer::bt709}));
    const auto instruction = benchSlice();
    for (auto _ : state) {
        // A promise can be fulfilled once, so each round needs a new one.
        std::promise<void> done;
        compositor.startRequest(std::make_shared<VideoCompositionRequest>(
            MediaTime::fromSeconds(1), instruction, QHash<qint32, MediaVideoFrame>{}, nullptr,
            [&](VideoCompositionRequest::Result result) {
                benchmark::DoNotOptimize(result.frame);
                done.set_value();
            }));
        // The callback refers to this round's promise, so the round must not end before it has
        // been called. Waiting also means requests do not overlap, and fps is therefore the rate
        // of single frames in sequence.
        done.get_future().wait();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyFloatFrame(benchmark::State& state)
{
    // cv::Mat takes rows before columns, so this is 1080 wide and 1920 high. Four floats per pixel
    // make 16 bytes, about 33 MB in all.
    const cv::Mat frame(1920, 1080, CV_32FC4, cv::Scalar(0.5, 0.5, 0.5, 1));
    for (auto _ : state) {
        cv::Mat copy = FramePool::copy(frame);
        benchmark::DoNotOptimize(copy.data);
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CopyFloatFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the application object is constructed, which is when Qt picks its
    // platform plugin. With offscreen no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's font handling needs a QGuiApplication, so it is created before the benchmarks and
    // outlives them.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
