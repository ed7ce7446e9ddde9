/*
 * Composes frames with VideoFrameCompositor and compares their pixels with colours worked out
 * here. The first test writes two small videos and a RED clip, stacks them with a frozen image as
 * layers and lets a MediaAssetReader pull ten frames through two slices. It then takes the
 * compositor's cached snapshots, redraws them against the delivered bytes, looks them up by time,
 * rebuilds one and reframes it. The second test sends requests straight to a compositor to tell a
 * preview's decode size from an export's. Expected colours stay in linear light and become B, G, R
 * bytes only for the comparison.
 */
#include "render/compositor/VideoFrameCompositor.h"

#include "effects/VideoBlending.h"
#include "effects/VideoEffectRenderer.h"
#include "effects/VideoLookRenderer.h"

#include "red/NativeREDMedia.h"
#include "red/VTREDSource.h"

#include "platform/image/FramePlanes.h"
#include "platform/image/SrgbTransfer.h"
#include "platform/media/MediaAssetReader.h"
#include "platform/media/MediaComposition.h"
#include "platform/media/MediaCompositionTrack.h"
#include "platform/media/MediaVideoComposition.h"
#include "platform/media/VideoCompositionRequest.h"
#include "platform/media/VideoRenderContext.h"

#include "support/MediaFixtures.h"
#include "support/REDTestSupport.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <future>

using namespace std::chrono_literals;

namespace {

// A 16:9 canvas cut to a 9:16 output: the centred 101.25 × 180 strip scaled by 160 / 180.
const Geometry::Size canvasSize{320, 180};
const QSize outputSize{90, 160};
// The canvas is wider than the output shape, so only the sides are cut: (320 - 101.25) / 2 =
// 109.375 canvas pixels on each.
constexpr double cropX = (320 - 180 * 9.0 / 16) / 2;
constexpr double outputScale = 160.0 / 180;

// Footage colours, kept grey enough that the Y'CbCr round trip barely moves them.
const QColor colourA(150, 120, 100);
const QColor colourB(90, 110, 140);
// Drawn on a layer of their own.
const Rgba frozenColour{0.1f, 0.6f, 0.1f, 1};
const Rgba graphicColour{0, 0, 1, 1};
constexpr double redClipStart = 0.5; // clip seconds at timeline 0
constexpr double redFPS = 24;

MediaTime sec(double seconds)
{
    return MediaTime::fromSeconds(seconds);
}

// Alpha is set to 1 whatever the QColor holds, so pass opaque colours only.
Rgba linear(const QColor& colour)
{
    return {SrgbTransfer::linearFromByte(std::uint8_t(colour.red())),
            SrgbTransfer::linearFromByte(std::uint8_t(colour.green())),
            SrgbTransfer::linearFromByte(std::uint8_t(colour.blue())), 1};
}

// B, G, R bytes of an opaque linear colour, as the views' buffers hold them.
std::array<int, 3> bgr(Rgba p)
{
    // Clamping first keeps values outside 0 to 1 within a byte. A linear 0.1 encodes to about
    // 0.349 and gives 89, a linear 0.6 gives 203, so frozenColour becomes (89, 203, 89).
    const auto code = [](float v) { return int(std::lround(SrgbTransfer::encodedFromLinearClamped(v) * 255)); };
    return {code(p.b), code(p.g), code(p.r)};
}

// The output pixel that shows canvas point (x, y), both from the top left.
QPoint outputPixel(double x, double y)
{
    // The canvas centre (160, 90) lands on (50.625 × 0.889, 90 × 0.889) = (45, 80). Callers pass
    // points inside the strip, since an x below cropX would come out negative.
    return {int(std::floor((x - cropX) * outputScale)), int(std::floor(y * outputScale))};
}

std::array<int, 3> bgrAt(const MediaPixelBuffer& buffer, QPoint p)
{
    // Rows are stepped by the buffer's own stride, which may be wider than 4 × width. This holds
    // for bgra buffers, with four bytes a pixel in plane 0.
    const std::uint8_t* pixel = buffer.plane(0) + std::ptrdiff_t(p.y()) * buffer.bytesPerLine(0) + 4 * p.x();
    return {pixel[0], pixel[1], pixel[2]};
}

// Returns an AssertionResult instead of a bool so that a failing EXPECT_TRUE prints both colours.
// One channel beyond the tolerance fails the comparison; a difference equal to it still passes.
testing::AssertionResult near(std::array<int, 3> actual, std::array<int, 3> expected, int tolerance)
{
    for (int i = 0; i < 3; ++i) {
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return testing::AssertionFailure() << "BGR (" << actual[0] << ", " << actual[1] << ", " << actual[2]
                                               << ") is not within " << tolerance << " of (" << expected[0] << ", "
                                               << expected[1] << ", " << expected[2] << ")";
    }
    return testing::AssertionSuccess();
}

// A uniform colour after the per-pixel steps that follow the layers: the look, then the master effects.
Rgba finished(Rgba colour, const VideoDesign& design, double t, bool throughLook = true)
{
    // The order counts: the look comes first and the master effects work on its result. Graphics
    // join after the look, so their callers pass throughLook as false.
    FrameImage image = FrameImage::filled({0, 0, 4, 4}, colour);
    if (throughLook)
        image = VideoLookRenderer::apply(design.look, std::move(image), canvasSize);
    return VideoEffectRenderer::apply(design.masterVideoEffects, std::move(image), canvasSize, t).pixel(1, 1);
}

VideoTimelineTrack videoTrack(const QUuid& id, VideoBlendMode mode, double opacity)
{
    VideoTimelineTrack track(id, QStringLiteral("V"), VideoTrackKind::video);
    track.blendMode = mode;
    track.opacity = opacity;
    return track;
}

// The bytes a view shows for the frame.
QByteArray bgraBytes(const FrameImage& image)
{
    // Rows are packed without padding, 90 × 4 = 360 bytes each, the layout that largestDifference
    // indexes.
    QByteArray bytes(outputSize.width() * outputSize.height() * 4, '\0');
    FramePlanes::writeBgra(image, outputSize.width(), outputSize.height(),
                           reinterpret_cast<std::uint8_t*>(bytes.data()), outputSize.width() * 4);
    return bytes;
}

// Compares alpha as well as colour, since x runs over bytes, not pixels. The byte array must have
// the buffer's width and height with packed rows, while the buffer is read by its own stride. The
// cast to uint8_t matters because a char may be signed: 200 would read as -56.
int largestDifference(const QByteArray& bytes, const MediaPixelBuffer& buffer)
{
    int largest = 0;
    for (int y = 0; y < buffer.height(); ++y) {
        const std::uint8_t* row = buffer.plane(0) + std::ptrdiff_t(y) * buffer.bytesPerLine(0);
        for (int x = 0; x < buffer.width() * 4; ++x)
            largest = std::max(largest, std::abs(int(row[x]) - int(std::uint8_t(bytes[y * buffer.width() * 4 + x]))));
    }
    return largest;
}

class VideoFrameCompositorReaderTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so the SDK is started before either test opens a
    // clip.
    static void SetUpTestSuite() { VTREDSource::startSDK(REDTest::standinFolder()); }
    // Each test gets a fresh folder, removed with its files only after the test body's locals are
    // gone.
    QTemporaryDir m_folder;
};

// One second of footage on two composition tracks, read through the compositor in two slices:
// the first plain, the second with a look, master effects, a graphic and a title. Bottom first:
// track A's clip fills the canvas; track B's square clip (screen, 50 %) is a 96 × 54 band in the
// middle; track C holds a frozen layer at the top and a RED layer at the bottom, each 64 × 36.
TEST_F(VideoFrameCompositorReaderTest, AReaderPullsComposedFramesThatSnapshotsRedraw)
{
    using namespace MediaFixtures;
    // The colour is captured by value because the painter is used after this call has returned.
    // The frame number is ignored, so the footage looks the same at any time.
    const auto solid = [](QColor colour) {
        return [colour](QImage& picture, int) { picture.fill(colour); };
    };
    VideoSpec spec;
    spec.width = 64;
    spec.height = 36;
    spec.frames = 30;
    spec.matrix = AVCOL_SPC_BT709;
    spec.range = AVCOL_RANGE_MPEG;
    spec.paint = solid(colourA);
    const QString fileA = m_folder.filePath("a.mp4"), fileB = m_folder.filePath("b.mp4");
    writeVideo(fileA, spec);
    // The spec is reused: file B keeps the frame count, matrix and range of file A and differs in
    // its square shape and its colour.
    spec.width = spec.height = 48;
    spec.paint = solid(colourB);
    writeVideo(fileB, spec);

    REDTest::ClipSpec redSpec;
    redSpec.width = 64;
    redSpec.height = 32;
    redSpec.fps = redFPS;
    const auto red = NativeREDMedia::open(
        QUrl::fromLocalFile(REDTest::writeClip(m_folder.path(), QStringLiteral("A001_C001_0101AB_001.R3D"), redSpec)));
    ASSERT_TRUE(red);

    auto composition = MediaComposition::create();
    MediaCompositionTrack* first = composition->addTrack(MediaTrackKind::video);
    MediaCompositionTrack* second = composition->addTrack(MediaTrackKind::video);
    first->insertTimeRange({sec(0), sec(1)}, fileA, 0, sec(0));
    second->insertTimeRange({sec(0), sec(1)}, fileB, 0, sec(0));

    const QUuid trackA = QUuid::createUuid(), trackB = QUuid::createUuid(), trackC = QUuid::createUuid();
    VideoDesign plain;
    plain.tracks.append(videoTrack(trackA, VideoBlendMode::normal, 1));
    plain.tracks.append(videoTrack(trackB, VideoBlendMode::screen, 0.5));
    plain.tracks.append(videoTrack(trackC, VideoBlendMode::normal, 1));
    // Only B's clip is listed, as the reframing at the end changes its framing; layer b refers to
    // it by clipID.
    VideoClip clipB;
    clipB.id = QUuid::createUuid();
    clipB.trackID = trackB;
    plain.clips = {clipB};
    const QString profile = plain.profiles().first().id();

    QList<VideoFrameLayer> layers;
    VideoFrameLayer a;
    a.trackID = first->trackID();
    a.timelineTrackID = trackA;
    layers.append(a);
    VideoFrameLayer b;
    b.trackID = second->trackID();
    b.timelineTrackID = trackB;
    // 0.3 of the canvas is 96 × 54, centred on (160, 90): columns 112 to 208, rows 63 to 117.
    b.scale = 0.3;
    b.clipID = clipB.id;
    layers.append(b);
    VideoFrameLayer frozen;
    // The layers that bring their own picture get negative ids, which keeps them apart from the
    // composition's tracks.
    frozen.trackID = -1;
    frozen.timelineTrackID = trackC;
    frozen.frozenImage = FrameImage::filled({0, 0, 32, 32}, frozenColour);
    frozen.scale = 0.2;
    // A fraction of the canvas height, negative upwards: the centre is at row 90 - 0.35 × 180 = 27
    // and the 36 rows run from 9 to 45.
    frozen.offsetY = -0.35;
    layers.append(frozen);
    VideoFrameLayer redLayer;
    redLayer.trackID = -2;
    redLayer.timelineTrackID = trackC;
    redLayer.nativeRED = NativeREDFrameLayer{red, REDRawSettings(), redClipStart, 0, 1, 1};
    redLayer.scale = 0.2;
    // Mirrors the frozen layer: centre row 90 + 63 = 153, rows 135 to 171.
    redLayer.offsetY = 0.35;
    layers.append(redLayer);

    // Copied from plain, so tracks and clips stay the same and a change of colour comes from the
    // look, the effects, the graphic or the title.
    VideoDesign finishedDesign = plain;
    finishedDesign.look = VideoLookSettings{VideoLook::warm, 1, true};
    finishedDesign.masterVideoEffects.brightness = 0.04;
    finishedDesign.masterVideoEffects.contrast = 1.15;
    VideoTitle title;
    title.text = QStringLiteral("HELLO");
    title.font = QStringLiteral("DejaVu Sans");
    title.color = QStringLiteral("FFFFFF");
    title.start = 0.7;
    title.end = 1;
    finishedDesign.titles = {title};
    QImage graphic(20, 20, QImage::Format_ARGB32_Premultiplied);
    graphic.fill(QColor(0, 0, 255));
    // Covers canvas columns 150 to 170 and rows 10 to 30, over the frozen layer; its centre (160,
    // 20) is the point sampled as graphicPixel.
    const VideoFrameInstruction::GraphicImage graphicImage{0.5, 1, OverlayRaster{graphic, QPoint(150, 10), QSize(320, 180)}};

    const auto guided = [&](double start, double end, const VideoDesign& design,
                            QList<VideoFrameInstruction::GraphicImage> graphics) {
        // Both slices share one layer list and are marked for interaction, which makes the
        // compositor keep snapshots. The first nullopt leaves the titles to be drawn from the
        // design. The last argument sets the output size apart from the canvas size and so brings
        // about the crop.
        return std::make_shared<const VideoFrameInstruction>(
            MediaTimeRange::fromStartEnd(sec(start), sec(end)), layers, design, canvasSize, profile, true, std::nullopt,
            std::move(graphics), std::nullopt, Geometry::Size{double(outputSize.width()), double(outputSize.height())});
    };
    const auto plainSlice = guided(0, 0.5, plain, {});
    const auto finishingSlice = guided(0.5, 1, finishedDesign, {graphicImage});
    // An instruction whose titles cannot be drawn just has none, so the count is checked before
    // any frame is read.
    ASSERT_EQ(finishingSlice->titleImages().size(), 1);

    MediaVideoComposition video;
    video.instructions = {plainSlice, finishingSlice};
    video.renderSize = outputSize;
    video.frameDuration = sec(0.1);
    std::shared_ptr<VideoFrameCompositor> compositor;
    // The factory keeps a second owner of the compositor it hands over, so the snapshots can be
    // read after the reading. The variable is used again only once the reading thread has
    // finished.
    video.customVideoCompositor = [&] {
        compositor = std::make_shared<VideoFrameCompositor>();
        return compositor;
    };
    MediaAssetReader reader(*composition);
    ASSERT_TRUE(reader.addVideoCompositionOutput(video, MediaPixelFormat::bgra));
    ASSERT_TRUE(reader.startReading()) << reader.error().toStdString();
    // Frames are pulled on another thread so that the test thread can limit its wait.
    auto reading = std::async(std::launch::async, [&] {
        QList<MediaCompositedFrame> frames;
        while (std::optional<MediaCompositedFrame> frame = reader.copyNextVideoFrame())
            frames.append(*frame);
        return frames;
    });
    if (reading.wait_for(120s) != std::future_status::ready) {
        ADD_FAILURE() << "the reader did not answer in time";
        // The get() below has no time limit of its own, so the reader is cancelled to bring the
        // loop to its end.
        reader.cancelReading();
    }
    const QList<MediaCompositedFrame> frames = reading.get();
    // An empty optional ends the loop without saying why; the status tells a finished reading from
    // a broken one.
    ASSERT_EQ(reader.status(), MediaAssetReader::Status::completed) << reader.error().toStdString();
    ASSERT_EQ(frames.size(), 10);
    ASSERT_TRUE(compositor);

    // All five points lie in output column 45. Row 55 falls between the frozen layer, which ends
    // at 45, and B's band, which starts at 63, so it shows A alone. Rows 27, 90 and 153 are the
    // centres of the frozen, B and RED layers.
    const QPoint onlyA = outputPixel(160, 55), bandB = outputPixel(160, 90), top = outputPixel(160, 27),
                 bottom = outputPixel(160, 153), graphicPixel = outputPixel(160, 20);
    Rgba screened;
    {
        const PixelRect small{0, 0, 4, 4};
        const Rgba b = linear(colourB);
        // B's 50 % opacity is applied by premultiplying: colour and alpha are both halved before
        // the blend.
        screened = VideoBlending::composite(VideoBlendMode::screen,
                                            FrameImage::filled(small, Rgba{b.r / 2, b.g / 2, b.b / 2, 0.5f}),
                                            FrameImage::filled(small, linear(colourA)))
                       .pixel(1, 1);
    }
    for (qsizetype k = 0; k < frames.size(); ++k) {
        const MediaCompositedFrame& frame = frames[k];
        const double t = frame.time.seconds();
        SCOPED_TRACE(testing::Message() << "at " << t);
        EXPECT_NEAR(t, 0.1 * double(k), 1e-9);
        ASSERT_EQ(frame.buffer.size(), outputSize);
        ASSERT_EQ(frame.buffer.pixelFormat(), MediaPixelFormat::bgra);
        const std::array<int, 3> shown = bgrAt(frame.buffer, bottom);
        if (t < 0.5) {
            EXPECT_TRUE(near(bgrAt(frame.buffer, onlyA), bgr(linear(colourA)), 4));
            EXPECT_TRUE(near(bgrAt(frame.buffer, bandB), bgr(screened), 4));
            // Tighter than for the footage, because this colour never passes through a video file.
            EXPECT_TRUE(near(bgrAt(frame.buffer, top), bgr(frozenColour), 1));
            // The stand-in writes the frame number into red.
            const int expected = int(std::floor((redClipStart + t) * redFPS + 1e-5));
            // Index 2 is red. At t = 0.1 the clip stands at 0.6 s, and 0.6 × 24 = 14.4 gives frame
            // 14. The 1e-5 keeps a product just short of a whole number from dropping to the frame
            // before.
            EXPECT_NEAR(shown[2], expected, 1);
        } else {
            // From footage A as the first frame shows it, so that only the finishing steps differ.
            const std::array<int, 3> a = bgrAt(frames[0].buffer, onlyA);
            // The indices are reversed because a holds B, G, R while QColor takes R, G, B.
            EXPECT_TRUE(near(bgrAt(frame.buffer, onlyA), bgr(finished(linear(QColor(a[2], a[1], a[0])), finishedDesign, t)), 2));
            // Graphics skip the look but not the master effects.
            EXPECT_TRUE(near(bgrAt(frame.buffer, graphicPixel), bgr(finished(graphicColour, finishedDesign, t, false)), 2));
        }
    }

    // The title shows from 0.7 s: light pixels appear that no layer has.
    const auto lightPixels = [](const MediaPixelBuffer& buffer) {
        int count = 0;
        for (int y = 0; y < buffer.height(); ++y)
            for (int x = 0; x < buffer.width(); ++x) {
                // One bright channel is not enough: the frozen green encodes to 203, but its red
                // and blue only to 89.
                const auto p = bgrAt(buffer, {x, y});
                count += p[0] > 200 && p[1] > 200 && p[2] > 200;
            }
        return count;
    };
    // Frame 6 is at 0.6 s, before the title; frame 7, at 0.7 s, is the first to show it.
    EXPECT_EQ(lightPixels(frames[6].buffer), 0);
    EXPECT_GT(lightPixels(frames[7].buffer), 10);

    // Every preview frame is cached and redraws to the bytes delivered.
    const QList<VideoFrameSnapshot> cached = compositor->snapshots();
    // The cache lists its frames oldest first, so index k matches the k-th frame delivered.
    ASSERT_EQ(cached.size(), 10);
    for (qsizetype k = 0; k < cached.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "snapshot " << k);
        EXPECT_NEAR(cached[k].time, 0.1 * double(k), 1e-9);
        // Stand-in images converted, decoded frames kept as they came.
        EXPECT_EQ(cached[k].sources.keys(), (QList<qint32>{-2, -1}));
        EXPECT_EQ(cached[k].frames.keys(), (QList<qint32>{first->trackID(), second->trackID()}));
        EXPECT_LE(largestDifference(bgraBytes(cached[k].outputImage()), frames[k].buffer), 1);
    }

    // Near a frame, the cache answers with it; between two frames 0.05 s away from each, nothing.
    const std::optional<VideoFrameSnapshot> nearby = compositor->snapshot(0.33);
    // 0.33 is 0.03 s from the frame at 0.3 and finds it. 0.35 is too far from both 0.3 and 0.4,
    // and since this slice has footage tracks, no snapshot can be made up without decoded frames.
    ASSERT_TRUE(nearby);
    EXPECT_NEAR(nearby->time, 0.3, 1e-9);
    EXPECT_FALSE(compositor->snapshot(0.35));

    // Without its stand-in layers' images, a snapshot materialises them again.
    VideoFrameSnapshot bare = *nearby;
    // Taken out of a copy, so nearby stays whole for the reframing below.
    bare.sources.remove(-1);
    bare.sources.remove(-2);
    const VideoFrameSnapshot materialised = bare.materialized();
    // Materialising turns the decoded frames into images as well: sources then has all four ids
    // and frames is left empty.
    EXPECT_EQ(materialised.sources.keys(), (QList<qint32>{-2, -1, first->trackID(), second->trackID()}));
    EXPECT_TRUE(materialised.frames.isEmpty());
    EXPECT_LE(largestDifference(bgraBytes(materialised.outputImage()), frames[3].buffer), 1);

    // Fitting track B's square clip for this output leaves track A alone beside it.
    VideoDesign fitted = plain;
    // Framings are stored by aspect, here that of the profile the instructions were made for. The
    // leading false turns filling off.
    fitted.clips[0].frames.insert(rawValue(plain.profiles().first().settings.aspect),
                                  VideoFraming(false, 0.5, 0.5, 1, 0, 0, 0));
    const VideoFrameSnapshot reframed = nearby->replacingFraming(fitted);
    EXPECT_FALSE(reframed.instruction->layers()[1].framing.fill);
    const FrameImage before = nearby->image(), after = reframed.image();
    // Filled, B covers columns 112 to 208; fitted, its square is 54 wide and covers 133 to 187.
    // Column 120 therefore goes from screened to plain A, while 160 lies inside B both times.
    const int beside = 120, middle = 160, row = 180 - 1 - 90; // bottom-up row of the canvas centre
    EXPECT_TRUE(near(bgr(before.pixel(beside, row)), bgr(screened), 4));
    EXPECT_TRUE(near(bgr(after.pixel(beside, row)), bgr(linear(colourA)), 4));
    // No tolerance is needed: B is one flat colour, so its size must not alter the middle pixel.
    EXPECT_EQ(bgr(after.pixel(middle, row)), bgr(before.pixel(middle, row)));
}

} // namespace

// A preview decodes RED for the viewer (8 or coarser while scrubbing); an export at the layer's
// own divisor. The stand-in writes each decoded pixel's column into blue, so the largest blue on
// the canvas tells the decoded width.
TEST_F(VideoFrameCompositorReaderTest, ExportDecodesREDAtTheLayersOwnDivisor)
{
    REDTest::ClipSpec spec;
    spec.width = 64;
    spec.height = 32;
    const auto red = NativeREDMedia::open(
        QUrl::fromLocalFile(REDTest::writeClip(m_folder.path(), QStringLiteral("A001_C002_0101AB_001.R3D"), spec)));
    ASSERT_TRUE(red);
    VideoFrameLayer layer;
    layer.trackID = -1;
    // The 2 is the layer's own divisor.
    layer.nativeRED = NativeREDFrameLayer{red, REDRawSettings(), 0, 0, 2, 1};

    VideoFrameCompositor compositor;
    // Must come before the first request, as the requests below carry no context themselves.
    compositor.renderContextChanged(std::make_shared<VideoRenderContext>(
        QSize(64, 32), MediaPixelFormat::bgra,
        MediaColorTags{MediaColorMatrix::bt709, MediaColorRange::video, MediaColorPrimaries::bt709,
                       MediaColorTransfer::bt709}));
    // This viewport is far larger than the 64-pixel clip and calls for no reduction, so the
    // preview's 8 comes from scrubbing.
    compositor.setViewportPixels({1280, 720});
    compositor.setScrubbing(true);
    const auto largestBlue = [&](bool preview) {
        auto promise = std::make_shared<std::promise<VideoCompositionRequest::Result>>();
        auto future = promise->get_future();
        compositor.startRequest(std::make_shared<VideoCompositionRequest>(
            MediaTime::fromSeconds(0.5),
            std::make_shared<const VideoFrameInstruction>(MediaTimeRange{sec(0), sec(1)}, QList<VideoFrameLayer>{layer},
                                                          VideoDesign(), Geometry::Size{64, 32}, QStringLiteral("p"),
                                                          preview, QList<VideoRenderedTitle>{}),
            QHash<qint32, MediaVideoFrame>{}, nullptr,
            [promise](VideoCompositionRequest::Result result) { promise->set_value(std::move(result)); }));
        // -1 stands for no answer in time and -2 for a result that is not a frame. Both lie
        // outside the expected ranges, so the failing check shows which it was.
        if (future.wait_for(60s) != std::future_status::ready)
            return -1;
        const VideoCompositionRequest::Result result = future.get();
        if (result.kind != VideoCompositionRequest::Result::Kind::frame)
            return -2;
        int largest = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                largest = std::max<int>(largest, result.frame.plane(0)[y * result.frame.bytesPerLine(0) + 4 * x]);
        return largest;
    };
    // Columns count from 0, so 8 decoded columns end at 7 and 32 end at 31.
    EXPECT_NEAR(largestBlue(true), 7, 1);   // 64 / 8 columns
    EXPECT_NEAR(largestBlue(false), 31, 1); // 64 / 2 columns
}
