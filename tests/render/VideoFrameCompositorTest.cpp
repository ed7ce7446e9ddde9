/*
 * Drives VideoFrameCompositor with small 32 × 18 requests, without video files, to check its
 * frames, errors, cancellation, overlays and snapshot cache. frozenLayer and slice build an
 * instruction from flat colours; compose sends it as a request, blocks until the callback delivers
 * a result and returns that. The requests carry no render context, so a test that expects a frame
 * must first give the compositor one through renderContextChanged.
 */
#include "render/compositor/VideoFrameCompositor.h"

#include "platform/media/VideoCompositionRequest.h"
#include "platform/media/VideoRenderContext.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>

#include <condition_variable>
#include <future>
#include <mutex>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

const MediaColorTags bt709{MediaColorMatrix::bt709, MediaColorRange::video, MediaColorPrimaries::bt709,
                           MediaColorTransfer::bt709};

// The image has the size of the canvas and of the output, so one flat colour covers the frame and
// any pixel can be sampled.
VideoFrameLayer frozenLayer(qint32 trackID, Rgba colour = {0.5f, 0.5f, 0.5f, 1})
{
    VideoFrameLayer layer;
    layer.trackID = trackID;
    layer.frozenImage = FrameImage::filled({0, 0, 32, 18}, colour);
    return layer;
}

// An empty title list is passed because leaving it out would make the instruction draw the
// design's titles. The interactive flag decides whether the compositor caches the frame.
std::shared_ptr<const VideoFrameInstruction> slice(QList<VideoFrameLayer> layers, bool interactive = true,
                                                   MediaTimeRange range = {MediaTime{0}, MediaTime{600000}})
{
    return std::make_shared<VideoFrameInstruction>(range, std::move(layers), VideoDesign(), Geometry::Size{32, 18},
                                                   QStringLiteral("p"), interactive, QList<VideoRenderedTitle>{});
}

// Runs one request through the compositor and waits (bounded) for its one result.
VideoCompositionRequest::Result compose(VideoFrameCompositor& compositor,
                                        std::shared_ptr<const VideoCompositionInstruction> instruction, double seconds,
                                        const std::shared_ptr<VideoRenderContext>& context,
                                        QHash<qint32, MediaVideoFrame> sources = {})
{
    // The callback shares ownership of the promise, so a result that comes after the timeout still
    // finds it alive. A second result for the same request would make set_value throw.
    auto promise = std::make_shared<std::promise<VideoCompositionRequest::Result>>();
    auto future = promise->get_future();
    compositor.startRequest(std::make_shared<VideoCompositionRequest>(
        MediaTime::fromSeconds(seconds), std::move(instruction), std::move(sources), context,
        [promise](VideoCompositionRequest::Result result) { promise->set_value(std::move(result)); }));
    // A request that never ends becomes an error with a text of its own, so the caller's check
    // fails instead of hanging the run.
    if (future.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
        return {VideoCompositionRequest::Result::Kind::error, {}, QStringLiteral("<timed out>")};
    return future.get();
}

// A complete instruction that is not a VideoFrameInstruction, used to reach the compositor's error
// for types it cannot compose.
struct UnknownInstruction : VideoCompositionInstruction {
    MediaTimeRange timeRange() const override { return {MediaTime{0}, MediaTime{60000}}; }
    QList<qint32> requiredSourceTrackIDs() const override { return {}; }
};

} // namespace

// In the rows without scrubbing, the result is the largest power of two that still leaves the
// decoded edge as long as the zoomed viewport: 4096 / 1280 = 3.2 gives 2, 4096 / 200 = 20.48 gives
// 16, and zoom 4 wants 5120 pixels, which gives 1. The baseline is a lower limit: 4 stays 4
// although the viewport asks for 2.
TEST(VideoFrameCompositorTest, PreviewDecodeDivisor)
{
    // The edge cases: scrubbing gives 8 even with an empty viewport; an edge of 0 returns the
    // baseline, 3, scrubbing or not; a NaN zoom counts as 1; and zoom 0.25 gives the same 2 as
    // zoom 1, so zooming out does not coarsen the decode.
    const struct {
        qint64 edge;
        int baseline;
        Geometry::Size viewport;
        double zoom;
        bool scrubbing;
        int expected;
    } cases[] = {
        {4096, 1, {1280, 720}, 1, false, 2}, {4096, 1, {1280, 720}, 1, true, 8},  {4096, 1, {0, 0}, 1, false, 1},
        {4096, 1, {0, 0}, 1, true, 8},       {4096, 4, {1280, 720}, 1, false, 4}, {4096, 1, {200, 100}, 1, false, 16},
        {4096, 1, {1280, 720}, 4, false, 1}, {4096, 1, {1280, 720}, NAN, false, 2}, {0, 3, {1280, 720}, 1, true, 3},
        {4096, 1, {1280, 720}, 0.25, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edge << " " << c.viewport.width << " zoom " << c.zoom);
        EXPECT_EQ(VideoFrameCompositor::previewDecodeDivisor(c.edge, c.baseline, c.viewport, c.zoom, c.scrubbing),
                  c.expected);
    }
}

TEST(VideoFrameCompositorTest, FramesAreComposedIntoTheContextsBuffers)
{
    VideoFrameCompositor compositor;
    const auto instruction = slice({frozenLayer(-1, {0.21404114f, 0.21404114f, 0.21404114f, 1})}); // sRGB 0.5
    for (const MediaPixelFormat format : {MediaPixelFormat::bgra, MediaPixelFormat::yuv420p}) {
        // One compositor serves both formats: a new context replaces the former one, and the next
        // frame takes its size, format and colour tags from it.
        compositor.renderContextChanged(std::make_shared<VideoRenderContext>(QSize(32, 18), format, bt709));
        const auto result = compose(compositor, instruction, 0.5, nullptr);
        ASSERT_EQ(result.kind, VideoCompositionRequest::Result::Kind::frame) << result.error.toStdString();
        EXPECT_EQ(result.frame.size(), QSize(32, 18));
        EXPECT_EQ(result.frame.colorTags().primaries, MediaColorPrimaries::bt709);
        if (format == MediaPixelFormat::bgra) {
            // 0.5 × 255 = 127.5, so either rounding passes.
            EXPECT_NEAR(result.frame.plane(0)[0], 128, 1);
        } else {
            EXPECT_NEAR(result.frame.plane(0)[0], 126, 1); // 16 + 219 × 0.5
            // Grey has no colour difference, so chroma sits at its middle value.
            EXPECT_NEAR(result.frame.plane(1)[0], 128, 1);
        }
    }
}

TEST(VideoFrameCompositorTest, FailuresEndTheRequestWithTheirSentence)
{
    VideoFrameCompositor compositor;
    const auto error = [&](std::shared_ptr<const VideoCompositionInstruction> instruction) {
        const auto result = compose(compositor, std::move(instruction), 0, nullptr);
        return result.kind == VideoCompositionRequest::Result::Kind::error ? result.error : QStringLiteral("<none>");
    };
    // Has to stay ahead of renderContextChanged, as the missing context is the failure under test.
    EXPECT_EQ(error(slice({})), QStringLiteral("A video frame could not be rendered.")); // no render context
    compositor.renderContextChanged(std::make_shared<VideoRenderContext>(QSize(32, 18), MediaPixelFormat::bgra, bt709));
    EXPECT_EQ(error(std::make_shared<UnknownInstruction>()), QStringLiteral("A video frame could not be rendered."));
    VideoFrameLayer composed;
    // With neither a frozen image nor RED, this layer depends on a source frame for track 4, and
    // compose passes none.
    composed.trackID = 4;
    EXPECT_EQ(error(slice({composed})), QStringLiteral("A video layer could not be decoded."));
    // Failed requests leave nothing in the cache.
    EXPECT_TRUE(compositor.snapshots().isEmpty());
}

TEST(VideoFrameCompositorTest, TheSnapshotCache)
{
    VideoFrameCompositor compositor;
    compositor.renderContextChanged(std::make_shared<VideoRenderContext>(QSize(32, 18), MediaPixelFormat::bgra, bt709));
    const auto preview = slice({frozenLayer(-1)});
    compose(compositor, preview, 1.0, nullptr);
    // Times 0.00005 s apart count as one frame: the later result replaces the earlier entry
    // instead of adding a second.
    compose(compositor, preview, 1.00005, nullptr);
    ASSERT_EQ(compositor.snapshots().size(), 1);
    EXPECT_EQ(compositor.snapshots()[0].time, 1.00005);

    // Export frames never cache.
    compose(compositor, slice({frozenLayer(-1)}, false), 2, nullptr);
    EXPECT_EQ(compositor.snapshots().size(), 1);

    // Times 3 to 15 make 14 cacheable frames with the one at 1.00005. The cache holds 12, so the
    // two oldest, 1.00005 and 3, are dropped and 4 becomes the first.
    for (int i = 0; i < 13; ++i)
        compose(compositor, preview, 3 + i, nullptr);
    const auto cached = compositor.snapshots();
    ASSERT_EQ(cached.size(), 12);
    EXPECT_EQ(cached.first().time, 4);

    // Near a cached frame, or anywhere in a slice of stand-in layers only.
    EXPECT_EQ(compositor.snapshot(14.039)->time, 14);
    // 14.039 is 0.039 s from a cached frame and finds it; 5.96 is 0.04 s from the frame at 6 and
    // does not. As this slice needs no decoded footage, a snapshot is made for the very time
    // asked, with no images in it yet.
    const auto sourceless = compositor.snapshot(5.96);
    ASSERT_TRUE(sourceless);
    EXPECT_EQ(sourceless->time, 5.96);
    EXPECT_TRUE(sourceless->sources.isEmpty());
    // 5 s past the last cached frame, at 15, there is no frame nearby and no snapshot is made up
    // either.
    EXPECT_FALSE(compositor.snapshot(20.0));
}

TEST(VideoFrameCompositorTest, ALargeSnapshotStaysAlone)
{
    VideoFrameCompositor compositor;
    compositor.renderContextChanged(std::make_shared<VideoRenderContext>(QSize(32, 18), MediaPixelFormat::bgra, bt709));
    VideoFrameLayer big = frozenLayer(-1);
    big.frozenImage = FrameImage({0, 0, 4096, 3100}); // 101,580,800 bytes
    // The small frame goes in first so that the big one has something to push out. At 8 bytes a
    // pixel, 4096 × 3100 pixels are enough to drop the older entry, yet the newest is kept in
    // spite of its size.
    compose(compositor, slice({frozenLayer(-2)}), 0, nullptr);
    compose(compositor, slice({big}), 1, nullptr);
    ASSERT_EQ(compositor.snapshots().size(), 1);
    EXPECT_EQ(compositor.snapshots()[0].time, 1);
}

TEST(VideoFrameCompositorTest, ACancellationDuringTheLayersEndsTheRequest)
{
    VideoFrameCompositor compositor;
    compositor.renderContextChanged(std::make_shared<VideoRenderContext>(QSize(32, 18), MediaPixelFormat::bgra, bt709));
    // The observer gets the index of the layer being composed, so the cancellation arrives partway
    // through a frame of two layers. It calls back into the compositor, which therefore must not
    // hold a lock here that cancelAllPendingRequests needs.
    compositor.setLayerObserver([&](qsizetype index) {
        if (index == 1)
            compositor.cancelAllPendingRequests();
    });
    const auto result = compose(compositor, slice({frozenLayer(-1), frozenLayer(-2)}), 0, nullptr);
    EXPECT_EQ(result.kind, VideoCompositionRequest::Result::Kind::cancelled);
    EXPECT_TRUE(compositor.snapshots().isEmpty());
    compositor.setLayerObserver({});
    // A cancellation ends the requests pending at that moment only; the same compositor goes on to
    // serve new ones.
    EXPECT_EQ(compose(compositor, slice({frozenLayer(-1)}), 0, nullptr).kind, VideoCompositionRequest::Result::Kind::frame);
}

TEST(VideoFrameCompositorTest, SettingTheSameOverlayProjectAgainRebuildsItsRenderer)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("graphic.png");
    // ASSERT_TRUE leaves only this lambda, not the test, and requires it to return void. Each call
    // writes to the same path, so the picture changes while the design that refers to it stays
    // equal.
    const auto paint = [&](QColor colour) {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(file, "PNG"));
    };
    paint(Qt::blue);
    VideoGraphic graphic;
    graphic.kind = VideoGraphicKind::image;
    graphic.source = VideoMediaReference(QUrl::fromLocalFile(file));
    graphic.start = 0;
    graphic.end = 4;
    VideoDesign design;
    design.graphics = {graphic};

    // Pixels of the frame near an opaque colour.
    const auto count = [](const MediaPixelBuffer& frame, QColor colour) {
        // Each channel may be up to 29 off, which allows for rounding and still keeps blue, red
        // and black apart.
        int found = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const std::uint8_t* p = frame.plane(0) + y * frame.bytesPerLine(0) + 4 * x;
                found += std::abs(p[0] - colour.blue()) < 30 && std::abs(p[1] - colour.green()) < 30
                         && std::abs(p[2] - colour.red()) < 30;
            }
        return found;
    };
    VideoFrameCompositor compositor;
    compositor.renderContextChanged(std::make_shared<VideoRenderContext>(QSize(32, 18), MediaPixelFormat::bgra, bt709));
    // A black layer, so that blue or red pixels can come only from the overlay.
    const auto instruction = slice({frozenLayer(-1, {0, 0, 0, 1})});
    compositor.setPlaybackOverlays(design);
    const auto first = compose(compositor, instruction, 0.5, nullptr);
    ASSERT_EQ(first.kind, VideoCompositionRequest::Result::Kind::frame) << first.error.toStdString();
    EXPECT_GT(count(first.frame, Qt::blue), 0);

    // The renderer keeps the still graphic it drew until the project is set again.
    paint(Qt::red);
    EXPECT_GT(count(compose(compositor, instruction, 0.6, nullptr).frame, Qt::blue), 0);
    // The design equals the one already set, so skipping the call for equal projects would leave
    // the old picture on screen.
    compositor.setPlaybackOverlays(design);
    const auto again = compose(compositor, instruction, 0.7, nullptr);
    EXPECT_EQ(count(again.frame, Qt::blue), 0);
    EXPECT_GT(count(again.frame, Qt::red), 0);

    // Over decoded footage too, which is drawn from its planes.
    MediaPixelBuffer planes = MediaPixelBuffer::create(QSize(32, 18), MediaPixelFormat::yuv420p, bt709);
    planes.fillBlack();
    // av_frame_clone makes a new AVFrame that refers to the same reference-counted planes without
    // copying pixels. The test frees this AVFrame itself once adopt has returned.
    AVFrame* reference = av_frame_clone(planes.avFrame());
    const MediaVideoFrame decoded = MediaVideoFrame::adopt(reference, {});
    av_frame_free(&reference);
    VideoFrameLayer footage;
    footage.trackID = 1;
    // The decoded frame is handed in under the layer's track id, 1; without that entry the layer
    // could not be decoded.
    const auto over = compose(compositor, slice({footage}), 0.8, nullptr, {{1, decoded}});
    ASSERT_EQ(over.kind, VideoCompositionRequest::Result::Kind::frame) << over.error.toStdString();
    EXPECT_GT(count(over.frame, Qt::red), 0);
    // Black beside red shows that the graphic covers only part of the footage.
    EXPECT_GT(count(over.frame, Qt::black), 0);
}

// A preview's compositor composes two frames at once, each with live overlays of its own; both
// come out whole.
TEST(VideoFrameCompositorTest, ComposesTwoFramesAtOnceWhenAsked)
{
    VideoFrameCompositor compositor(2);
    compositor.renderContextChanged(std::make_shared<VideoRenderContext>(QSize(32, 18), MediaPixelFormat::bgra, bt709));
    compositor.setPlaybackOverlays(VideoDesign());
    std::mutex mutex;
    std::condition_variable arrived;
    int inside = 0;
    bool together = false;
    compositor.setLayerObserver([&](qsizetype) {
        // Each request has one layer, so the observer runs once for each. wait_for releases the
        // mutex while it waits, which lets the other request enter, count itself and notify.
        std::unique_lock lock(mutex);
        ++inside;
        arrived.notify_all();
        // The first waits (bounded) for the second to be composed beside it.
        together = arrived.wait_for(lock, std::chrono::seconds(10), [&] { return inside >= 2; }) || together;
    });
    // compose blocks until its result is there, so each request needs a thread of its own.
    auto first = std::async(std::launch::async, [&] { return compose(compositor, slice({frozenLayer(-1)}), 0.5, nullptr); });
    auto second = std::async(std::launch::async, [&] { return compose(compositor, slice({frozenLayer(-1)}), 0.6, nullptr); });
    const auto a = first.get(), b = second.get();
    EXPECT_TRUE(together);
    for (const auto& result : {a, b})
        EXPECT_EQ(result.kind, VideoCompositionRequest::Result::Kind::frame) << result.error.toStdString();
    // The observer refers to the mutex and the counters, which are declared after the compositor
    // and so destroyed before it. It is removed once both requests have ended.
    compositor.setLayerObserver({});
}
