#include "editor/VideoPreviewPlanner.h"

#include "render/compositor/VideoFrameInstruction.h"

#include "platform/image/ProjectiveTransform.h"
#include "platform/media/MediaDecodedFrameBroker.h"
#include "platform/media/MediaVideoReader.h"

#include "support/MediaFixtures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>
#include <functional>
#include <stop_token>
#include <thread>
#include <vector>

using namespace MediaFixtures;

namespace {

// Footage small enough for the previews' decoders to run many frame threads on it, a key frame
// every two seconds, with B-frames.
struct Footage {
    QTemporaryDir folder;
    QString path = folder.filePath("footage.mp4");

    Footage(int frameRate, int bFrames, bool fixedBFrames, const char* encoder = "libx264")
    {
        VideoSpec spec;
        spec.encoder = encoder;
        spec.width = 320;
        spec.height = 180;
        spec.frameRate = frameRate;
        spec.frames = 4 * frameRate;
        spec.keyInterval = 2 * frameRate;
        spec.bFrames = bFrames;
        spec.fixedBFrames = fixedBFrames;
        writeVideo(path, spec);
    }
};

// 60 fps, every other picture a B-frame no other picture refers to (x264's pyramid of three).
const Footage& footage60()
{
    static const Footage shared(60, 3, true);
    return shared;
}

// The same as phones record it: HEVC coded as wavefronts (x265's default), which the previews'
// decoders read on slice threads after a seek and on frame threads once playing.
const Footage& wavefronts60()
{
    static const Footage shared(60, 3, false, "libx265");
    return shared;
}

MediaTime frame60(int index)
{
    return MediaTime::fromSeconds(index / 60.0);
}

// Whether two frames hold the same pixels, byte for byte.
bool sameBytes(const MediaVideoFrame& a, const MediaVideoFrame& b)
{
    const AVFrame* x = a.avFrame();
    const AVFrame* y = b.avFrame();
    if (!x || !y || x->format != y->format || x->width != y->width || x->height != y->height)
        return false;
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(AVPixelFormat(x->format));
    for (int plane = 0; plane < av_pix_fmt_count_planes(AVPixelFormat(x->format)); ++plane) {
        const int bytes = av_image_get_linesize(AVPixelFormat(x->format), x->width, plane);
        const int rows = plane == 1 || plane == 2 ? AV_CEIL_RSHIFT(x->height, format->log2_chroma_h) : x->height;
        for (int row = 0; row < rows; ++row)
            if (std::memcmp(x->data[plane] + qsizetype(row) * x->linesize[plane],
                            y->data[plane] + qsizetype(row) * y->linesize[plane], size_t(bytes))
                != 0)
                return false;
    }
    return true;
}

// One request of a schedule: lease `lease` asks for frame `index`; with `stopAfter`, the request
// is stopped that many microseconds after it starts (a scrub moving on), and may answer nothing.
struct Request {
    int lease = 0;
    int index = 0;
    int stopAfter = -1;
    bool endsLease = false; // the lease goes after this request (its player's run ended)
};

// A 30 fps preview plays on; a 60 fps one of the same footage starts behind it, decodes on a
// decoder of its own, takes the 30 fps one's frames where it meets them, and asks for the frame
// after the latest of them on the decoder that decoded them. Twice, each 60 fps preview ending
// before the 30 fps one plays on.
std::vector<Request> thirtyBesideSixty()
{
    std::vector<Request> schedule;
    int sixty = 1;
    for (const auto& [from, to] : {std::pair{0, 80}, std::pair{82, 160}}) {
        for (int index = from; index <= to; index += 2)
            schedule.push_back({0, index});
        for (int index = from; index <= to + 1; ++index)
            schedule.push_back({sixty, index, -1, index == to + 1});
        ++sixty;
    }
    return schedule;
}

// A 30 fps lane through cuts within one file, each jumping `jump` frames of 60 fps ahead of
// where the lane would go on, the lane keeping its lease.
std::vector<Request> cutsJumping(int jump)
{
    std::vector<Request> schedule;
    int index = 0;
    for (int k = 0; index < 235; ++k) {
        schedule.push_back({0, index});
        index += k % 6 == 5 ? 2 + jump : 2;
    }
    return schedule;
}

// Two previews playing at 30 fps together; a scrub takes the second far ahead and stops before
// its frame comes, and an exact seek brings it back into the span that decode had decided. The
// first stays (paused at its frame), keeping the decoder.
std::vector<Request> scrubStoppedThenExactSeek(int stopAfter, int back)
{
    std::vector<Request> schedule;
    for (int k = 0; k <= 10; ++k) {
        schedule.push_back({0, 2 * k});
        schedule.push_back({1, 2 * k});
    }
    schedule.push_back({1, 235, stopAfter, true});
    schedule.push_back({2, back});
    for (int k = 1; k <= 4; ++k)
        schedule.push_back({2, back + 2 * k});
    return schedule;
}

struct Answer {
    int index = 0;
    MediaVideoFrame frame;
};

// Runs `schedule` on the previews' broker, on one thread, in order; `paced`: each lease asks as
// a preview that plays.
std::vector<Answer> run(const std::vector<Request>& schedule, const Footage& footage, bool paced)
{
    const std::shared_ptr<MediaDecodedFrameBroker> broker = VideoPreviewPlanner::previewFrameBroker();
    std::vector<std::unique_ptr<MediaDecodedFrameBroker::Lease>> leases;
    std::vector<Answer> answers;
    for (const Request& request : schedule) {
        if (size_t(request.lease) >= leases.size())
            leases.resize(size_t(request.lease) + 1);
        std::unique_ptr<MediaDecodedFrameBroker::Lease>& lease = leases[size_t(request.lease)];
        if (!lease)
            lease = broker->lease(footage.path, 0);
        std::stop_source stopping;
        std::jthread stopper;
        if (request.stopAfter >= 0)
            stopper = std::jthread([&stopping, after = request.stopAfter] {
                std::this_thread::sleep_for(std::chrono::microseconds(after));
                stopping.request_stop();
            });
        const std::optional<MediaVideoFrame> frame =
            lease->frame(frame60(request.index), stopping.get_token(), paced);
        if (frame)
            answers.push_back({request.index, *frame});
        if (request.endsLease)
            lease.reset();
    }
    return answers;
}

} // namespace

// Pictures the previews' decoders leave out never answer for a time that shows them: every frame
// the previews' broker answers is, byte for byte, the frame a reader that leaves nothing out
// answers, for three ways in which the times asked leave the course the decoders predicted. Also
// for wavefront footage read as playing previews read it, across the decoders' hand-over to frame
// threads.
TEST(VideoPreviewPlannerBroker, LeftOutPicturesNeverAnswerForShownOnes)
{
    struct Case {
        std::string name;
        std::vector<Request> schedule;
    };
    std::vector<Case> cases{{"30 and 60 fps previews", thirtyBesideSixty()}};
    for (int jump = 1; jump <= 5; ++jump)
        cases.push_back({"cuts jumping " + std::to_string(jump) + " frames", cutsJumping(jump)});
    // Stopped at different points of the decode, back to frames the scrub's decode passed.
    for (int stopAfter = 2000; stopAfter <= 40000; stopAfter += 2000)
        for (const int back : {181, 229})
            cases.push_back({"scrub stopped after " + std::to_string(stopAfter) + " µs, back to "
                                 + std::to_string(back),
                             scrubStoppedThenExactSeek(stopAfter, back)});

    for (const bool playing : {false, true}) {
        const Footage& footage = playing ? wavefronts60() : footage60();
        SCOPED_TRACE(playing ? "wavefronts, paced" : "H.264");
        MediaVideoReader plain(footage.path);
        for (const Case& test : cases) {
            SCOPED_TRACE(test.name);
            const std::vector<Answer> answers = run(test.schedule, footage, playing);
            ASSERT_FALSE(answers.empty());
            for (const Answer& answer : answers) {
                const MediaVideoFrame expected = plain.frame(frame60(answer.index));
                EXPECT_TRUE(sameBytes(answer.frame, expected))
                    << "frame " << readIndex(answer.frame.toQImage()) << " for " << answer.index;
            }
        }
    }
}

// The previews' decoders of wavefront footage hand over to frame threads only while every lease
// on them asks at the pace of playback: not while a drag of the playhead, which reads in order
// too, sits on the same decoder.
TEST(VideoPreviewPlannerBroker, OnlyPlayingPreviewsHandOverToFrameThreads)
{
    struct Case {
        const char* name;
        std::vector<bool> paced; // per lease
        qint64 handOvers;
    };
    const Case cases[] = {
        {"playing", {true, true}, 1},
        {"one dragged", {true, false}, 0},
        {"dragged", {false}, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::shared_ptr<MediaDecodedFrameBroker> broker = VideoPreviewPlanner::previewFrameBroker();
        const qint64 before = broker->handOvers();
        std::vector<std::unique_ptr<MediaDecodedFrameBroker::Lease>> leases;
        for (size_t i = 0; i < test.paced.size(); ++i)
            leases.push_back(broker->lease(wavefronts60().path, 0));
        // Past the key frame at 2 s.
        for (int index = 0; index <= 150; index += 2)
            for (size_t i = 0; i < leases.size(); ++i)
                ASSERT_EQ(readIndex(leases[i]->frame(frame60(index), {}, test.paced[i])->toQImage()), index);
        EXPECT_EQ(broker->handOvers() - before, test.handOvers);
    }
}

namespace {

// 30 fps with B-frames.
const Footage& footage30()
{
    static const Footage shared(30, 2, false);
    return shared;
}

} // namespace

// Two 30 fps and two 60 fps previews of 30 fps footage (outputs at other rates) decode each frame
// once for all four, whichever of them runs ahead by up to a few frames: the 60 fps ones ask between
// two frames, after the 30 fps ones have gone on to the next, and find the frame the others
// decoded. Every answer is the plain reader's frame.
TEST(VideoPreviewPlannerBroker, PreviewsAtTwiceTheFootagesRateDecodeEachFrameOnce)
{
    const Footage& footage = footage30();
    constexpr int frames = 100; // of the footage, from the start
    struct Case {
        const char* name;
        int thirtyAhead; // frames the 30 fps previews ask ahead of the 60 fps ones
        int sixtyAhead;
    };
    const Case cases[] = {
        {"in step", 0, 0},
        {"30 fps one frame ahead", 1, 0},
        {"30 fps three frames ahead", 3, 0},
        {"60 fps two frames ahead", 0, 2},
    };
    MediaVideoReader plain(footage.path);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const std::shared_ptr<MediaDecodedFrameBroker> broker = VideoPreviewPlanner::previewFrameBroker();
        const qint64 before = broker->decodedFrames();
        const qint64 detachesBefore = broker->detaches();
        std::vector<std::unique_ptr<MediaDecodedFrameBroker::Lease>> leases;
        for (int i = 0; i < 4; ++i)
            leases.push_back(broker->lease(footage.path, 0));
        const auto ask = [&](int lease, MediaTime time) {
            const std::optional<MediaVideoFrame> frame = leases[size_t(lease)]->frame(time);
            ASSERT_TRUE(frame);
            const MediaVideoFrame expected = plain.frame(time);
            EXPECT_TRUE(sameBytes(*frame, expected))
                << "frame " << readIndex(frame->toQImage()) << " at " << time.seconds() << " s";
        };
        const int lead = std::max(test.thirtyAhead, test.sixtyAhead);
        for (int k = 0; k + lead < frames; ++k) {
            for (const int lease : {0, 1})
                ask(lease, frame60(2 * (k + test.thirtyAhead)));
            for (const int lease : {2, 3})
                for (const int half : {0, 1})
                    ask(lease, frame60(2 * (k + test.sixtyAhead) + half));
        }
        // The frames asked for, and a few the decoder's pipeline holds past them.
        EXPECT_LE(broker->decodedFrames() - before, frames + 4);
        EXPECT_EQ(broker->detaches() - detachesBefore, 0);
    }
}

// Two 60 fps previews come into a clip behind two 30 fps ones, by more frames than the decoder
// keeps behind them (their readers run fewer seconds ahead), as at a cut during playback: they
// decode alone only until they catch up, holding the others back meanwhile, and share the rest
// of the clip. Each preview's reader on a thread of its own, as the lanes read.
TEST(VideoPreviewPlannerBroker, PreviewsComingIntoAClipBehindTheOthersCatchUpAndShare)
{
    const Footage& footage = footage30();
    constexpr int frames = 118;
    constexpr int behind = 12; // frames, past the 8 the previews' decoders keep behind
    const std::shared_ptr<MediaDecodedFrameBroker> broker = VideoPreviewPlanner::previewFrameBroker();
    const qint64 before = broker->decodedFrames();
    std::atomic<int> thirtyAt{0}; // frames both 30 fps previews have
    std::atomic<int> sixtiesAsking{0}; // 60 fps previews that have started asking
    std::atomic<int> wrong{0};
    const auto preview = [&](bool sixty) {
        const std::unique_ptr<MediaDecodedFrameBroker::Lease> lease = broker->lease(footage.path, 0, true, 0, true);
        for (int k = 0; k < frames; ++k) {
            // The 30 fps ones go on past `behind` once the others come in, so that a loaded
            // machine does not let them run further ahead first.
            while (!sixty && k == behind && sixtiesAsking.load() < 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (sixty && k == 0)
                sixtiesAsking.fetch_add(1);
            for (int half = 0; half < (sixty ? 2 : 1); ++half) {
                const std::optional<MediaVideoFrame> frame = lease->frame(frame60(2 * k + half));
                if (!frame || readIndex(frame->toQImage()) != k)
                    ++wrong;
            }
            if (!sixty)
                thirtyAt.fetch_add(1);
        }
    };
    {
        std::vector<std::jthread> previews;
        for (int i = 0; i < 2; ++i)
            previews.emplace_back(preview, false);
        while (thirtyAt.load() < 2 * behind)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (int i = 0; i < 2; ++i)
            previews.emplace_back(preview, true);
    }
    EXPECT_EQ(wrong.load(), 0);
    // Each frame once, but for those decoded before they met, and room for a decode from a key
    // frame after a wait that ran out of patience on a loaded machine (alone: about twice).
    EXPECT_LE(broker->decodedFrames() - before, frames + 60);

    // One that comes in far behind them (a preview sought alone, then playing into the clip)
    // holds nobody back, even standing still there.
    const qint64 detachesBefore = broker->detaches();
    auto first = broker->lease(footage.path, 0, true, 0, true);
    auto second = broker->lease(footage.path, 0, true, 0, true);
    for (int k = 0; k < 40; ++k) {
        ASSERT_TRUE(first->frame(frame60(2 * k)));
        ASSERT_TRUE(second->frame(frame60(2 * k)));
    }
    auto farBehind = broker->lease(footage.path, 0, true, 0, true);
    ASSERT_TRUE(farBehind->frame(frame60(2 * 3)));
    for (int k = 40; k < 60; ++k) {
        ASSERT_TRUE(first->frame(frame60(2 * k)));
        ASSERT_TRUE(second->frame(frame60(2 * k)));
    }
    EXPECT_EQ(broker->detaches() - detachesBefore, 0) << "the others waited for it";
}

namespace {

// A composition of one instruction on `canvas` drawing `layers`.
MediaVideoComposition drawing(Geometry::Size canvas, const QList<VideoFrameLayer>& layers)
{
    MediaVideoComposition composition;
    const MediaTimeRange span{{}, MediaTime::fromSeconds(1)};
    composition.instructions = {std::make_shared<VideoFrameInstruction>(span, layers, VideoDesign{}, canvas,
                                                                        QStringLiteral("p"), false,
                                                                        QList<VideoRenderedTitle>{})};
    return composition;
}

VideoFrameLayer clipLayer(Geometry::Size source, VideoFraming framing = {}, double scale = 1)
{
    VideoFrameLayer layer;
    layer.trackID = 1;
    layer.sourceSize = source;
    layer.framing = framing;
    layer.scale = scale;
    return layer;
}

VideoFraming zoomed(double zoom, bool fill = true)
{
    VideoFraming framing;
    framing.zoom = zoom;
    framing.fill = fill;
    return framing;
}

VideoFraming distorted(QList<FramingPoint> points)
{
    VideoFraming framing;
    framing.distortion.points = std::move(points);
    return framing;
}

VideoFraming keyed(double zoom, const QList<double>& keyZooms)
{
    VideoFraming framing = zoomed(zoom);
    QList<ReframeKeyframe> keys;
    for (qsizetype i = 0; i < keyZooms.size(); ++i) {
        ReframeKeyframe key;
        key.id = QUuid::createUuid();
        key.time = double(i);
        key.x = key.y = 0.5;
        key.zoom = keyZooms[i];
        keys.append(key);
    }
    framing.reframeKeys = keys;
    framing.reframeEnabled = true;
    return framing;
}

// The largest enlargement of a distortion over its source, from differences of the mapped
// points on a fine grid.
double measuredStretch(const VideoFraming& framing, Geometry::Size source)
{
    const std::array<Geometry::Point, 4> from{
        {{0, source.height}, {source.width, source.height}, {source.width, 0}, {0, 0}}};
    const std::optional<ProjectiveTransform> map =
        ProjectiveTransform::mapping(from, *framing.distortionCorners(source));
    double largest = 0;
    constexpr int steps = 64;
    const double h = 1e-3;
    for (int i = 0; i <= steps; ++i) {
        for (int j = 0; j <= steps; ++j) {
            const Geometry::Point p{source.width * i / steps, source.height * j / steps};
            const Geometry::Point o = *map->apply(p);
            // Every direction in steps of 3 degrees.
            for (int a = 0; a < 60; ++a) {
                const double angle = a * std::numbers::pi / 60;
                const Geometry::Point q = *map->apply({p.x + h * std::cos(angle), p.y + h * std::sin(angle)});
                largest = std::max(largest, std::hypot(q.x - o.x, q.y - o.y) / h);
            }
        }
    }
    return largest;
}

} // namespace

// The short edge the previews decode a source to: as large as the largest the clip is drawn.
TEST(VideoPreviewPlanner, SourceShortEdgeIsTheLargestAClipIsDrawn)
{
    const Geometry::Size hd{1920, 1080}, upright{1080, 1920};
    const Geometry::Size landscape{640, 360}, vertical{360, 640}, wide540{960, 540};
    // Corners pulled out to 1.9 times the size about the centre (a keystone correction at its widest).
    const VideoFraming pulledOut =
        distorted({{-0.45, -0.45}, {1.45, -0.45}, {1.45, 1.45}, {-0.45, 1.45}});
    struct Case {
        const char* name;
        Geometry::Size canvas;
        QList<VideoFrameLayer> layers;
        int expected;
    };
    const Case cases[] = {
        {"fill", landscape, {clipLayer(hd)}, 360},
        {"fill, vertical", vertical, {clipLayer(hd)}, 640},
        {"fit, vertical", vertical, {clipLayer(hd, zoomed(1, false))}, 203},
        {"zoom 2.5", landscape, {clipLayer(hd, zoomed(2.5))}, 900},
        {"zoom 2.5, fit", vertical, {clipLayer(hd, zoomed(2.5, false))}, 507},
        {"framing keys zooming 2 on a zoom of 1.2", landscape, {clipLayer(hd, keyed(1.2, {1, 2, 0.5}))}, 864},
        {"scale 1.5", landscape, {clipLayer(hd, {}, 1.5)}, 540},
        {"scale -1.5 (mirrored)", landscape, {clipLayer(hd, {}, -1.5)}, 540},
        {"a quarter turn, fill", landscape, {clipLayer(upright)}, 640},
        {"a quarter turn, fit", landscape, {clipLayer(upright, zoomed(1, false))}, 203},
        {"corners pulled out 1.9 times", wide540, {clipLayer(hd, pulledOut)}, 1026},
        {"corners pulled out, zoom 2 and scale 0.5", wide540,
         {clipLayer(hd, [&] {
              VideoFraming framing = pulledOut;
              framing.zoom = 2;
              return framing;
          }(), 0.5)},
         1026},
        {"stretched 1.9 times across", landscape,
         {clipLayer(hd, distorted({{0, 0}, {1.9, 0}, {1.9, 1}, {0, 1}}))}, 684},
        {"corners drawn in to half the size", landscape,
         {clipLayer(hd, distorted({{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}}))}, 180},
        {"the largest of two clips", landscape, {clipLayer(hd), clipLayer(upright, zoomed(1.5))}, 960},
        {"no clip", landscape, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VideoPreviewPlanner::sourceShortEdge(drawing(c.canvas, c.layers)), c.expected);
    }

    // A keystone, stretched most at its wide top corners.
    const VideoFraming keystone = distorted({{-0.45, 0}, {1.45, 0}, {1, 1}, {0, 1}});
    const double stretch = measuredStretch(keystone, hd);
    EXPECT_GT(stretch, 1.9);
    EXPECT_NEAR(VideoPreviewPlanner::sourceShortEdge(drawing(landscape, {clipLayer(hd, keystone)})), 360 * stretch,
                360 * stretch * 0.01 + 1);
}
