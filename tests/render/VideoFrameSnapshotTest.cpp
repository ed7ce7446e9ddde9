/*
 * Checks how a snapshot of timeline layers becomes one picture, and what it does with its sources,
 * decoded frames, requests and framings. Small helpers build layers, tracks, an instruction and
 * smooth test pictures, which a snapshot joins with a time. plainImage() then composes the same
 * snapshot one step at a time, and psnr() measures how close the snapshot's own image() comes to
 * it. Further tests compare decoded frames with their converted pictures, and cover opacity
 * bounds, missing sources, byte cost and the replacing of framings.
 */
#include "render/compositor/VideoFrameCompositor.h"
#include "render/compositor/VideoFrameSnapshot.h"
#include "render/compositor/VideoLayerPlacement.h"

#include "effects/VideoBlending.h"
#include "effects/VideoEffectRenderer.h"
#include "effects/VideoFramingRenderer.h"
#include "effects/VideoLookRenderer.h"

#include "model/VideoEditorError.h"

#include "platform/image/ColorFilters.h"
#include "platform/image/Compositing.h"
#include "platform/image/FrameResample.h"
#include "platform/image/ImageConversion.h"

#include "support/FailureMessage.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

#include <cmath>

namespace {

// A 16:9 canvas. The 64x48 picture used for track 1 is 4:3, so filling and fitting give different
// results and both paths are really exercised.
const Geometry::Size canvasSize{96, 54};
const MediaTimeRange slice{MediaTime{0}, MediaTime{600000}};

// A smooth opaque picture.
FrameImage picture(int width, int height, float blue = 0.5f)
{
    // The buffer starts with undefined content, so the loops below have to write every pixel.
    FrameImage image = FrameImage::uninitialized({0, 0, width, height});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.mutableRow(y)[x] = Rgba{float(x) / width, float(y) / height, blue, 1};
    return image;
}

// Layers given the same track id and standing next to each other are composed as one run, while
// trackID is the key under which the snapshot's sources or frames are looked up.
VideoFrameLayer layer(qint32 trackID, const QUuid& track)
{
    VideoFrameLayer l;
    l.trackID = trackID;
    l.timelineTrackID = track;
    return l;
}

VideoTimelineTrack videoTrack(const QUuid& id, VideoBlendMode mode = VideoBlendMode::normal, double opacity = 1)
{
    VideoTimelineTrack track(id, QStringLiteral("V"), VideoTrackKind::video);
    track.blendMode = mode;
    track.opacity = opacity;
    return track;
}

// Without an output size the instruction gets std::nullopt. Passing one lets a test compare
// outputImage() on a canvas that is larger than the delivered picture.
std::shared_ptr<const VideoFrameInstruction> instruction(QList<VideoFrameLayer> layers, const VideoDesign& design,
                                                         std::optional<Geometry::Size> output = std::nullopt)
{
    return std::make_shared<VideoFrameInstruction>(slice, std::move(layers), design, canvasSize, QStringLiteral("p"),
                                                   true, QList<VideoRenderedTitle>{},
                                                   QList<VideoFrameInstruction::GraphicImage>{}, std::nullopt, output);
}

// Changes a single matrix entry, alpha's own coefficient, and leaves the rest at their defaults.
// An opaque pixel with opacity 0.7 ends with alpha 0.7.
FrameImage scaleAlpha(FrameImage image, double opacity)
{
    ColorFilters::ColorMatrix m;
    m.alpha[3] = float(opacity);
    return ColorFilters::colorMatrix(std::move(image), m);
}

// The composition rule one image-layer call per step.
FrameImage plainLayer(const FrameImage& source, const VideoFrameLayer& layer, const VideoDesign& design, double t)
{
    const Geometry::AffineTransform upright = VideoLayerPlacement::orientation(layer.orientation, source.extent());
    const PixelRect uprightExtent{0, 0, source.width(), source.height()};
    const FrameImage oriented = FrameResample::resample(source, ProjectiveTransform::affine(upright), uprightExtent);
    // Framing can vary along the source, so the composition time t is first mapped to the layer's
    // source time and the framing is taken there.
    const VideoFraming framing = layer.framing.atSourceTime(VideoLayerPlacement::sourceTime(layer, design, t));
    const PixelRect canvas{0, 0, int(canvasSize.width), int(canvasSize.height)};
    // Cropping to the canvas comes before the layer's own transform. A layer scaled to 0.6
    // therefore shrinks what the framing left visible; parts the framing pushed off the canvas do
    // not come back into view.
    FrameImage placed = VideoFramingRenderer::image(oriented, framing, canvasSize).cropped(canvas);
    const Geometry::AffineTransform map = VideoLayerPlacement::layerTransform(layer, canvasSize);
    // The moved layer may reach beyond the canvas, and the pixels out there are kept, within a
    // margin of 200, because the effects applied next can read neighbours from across the canvas
    // edge.
    const PixelRect moved =
        FrameResample::coveredExtent(placed.extent(), ProjectiveTransform::affine(map), std::nullopt, canvas.outset(200));
    placed = FrameResample::resample(placed, ProjectiveTransform::affine(map), moved);
    placed = VideoEffectRenderer::apply(layer.videoEffects, placed, canvasSize, t);
    // Opacity comes last, after the effects, so the effects work on the layer at full strength.
    return layer.opacity < 1 ? scaleAlpha(placed, layer.opacity) : placed;
}

// Builds the reference picture: layers into track runs, runs onto an opaque black canvas, then
// look, titles and master effects. The order of these steps is the rule under test, so swapping
// two of them changes what image() is held to.
FrameImage plainImage(const VideoFrameSnapshot& snapshot)
{
    const VideoFrameInstruction& slice = *snapshot.instruction;
    const VideoDesign& d = slice.design();
    const double t = snapshot.time;
    const PixelRect canvasRect{0, 0, int(canvasSize.width), int(canvasSize.height)};
    FrameImage canvas = FrameImage::filled(canvasRect, Rgba{0, 0, 0, 1});
    const auto& layers = slice.layers();
    // The outer loop has no increment of its own. The inner loop takes at least one layer, since
    // the first one matches the id just read from it, so i moves on with each pass.
    for (qsizetype i = 0; i < layers.size();) {
        const QUuid id = layers[i].timelineTrackID;
        FrameImage run = FrameImage(canvasRect);
        // Only neighbouring layers of one track share a run. Tracks A, B, A give three runs, and
        // A's effects, opacity and blend mode are applied twice, once below B and once above it.
        for (; i < layers.size() && layers[i].timelineTrackID == id; ++i)
            run = Compositing::composite(Compositing::BlendFunction::sourceOver,
                                         plainLayer(snapshot.sources.value(layers[i].trackID), layers[i], d, t), run);
        const VideoTimelineTrack track = d.track(id, VideoTrackKind::video);
        run = VideoEffectRenderer::apply(track.videoEffects, run, canvasSize, t);
        // The design's colour controls act on each run before it is blended, not on the finished
        // canvas. With a blend mode such as screen or multiply the two orders give different
        // colours.
        run = ColorFilters::colorControls(run, d.brightness, d.contrast, d.saturation);
        if (track.opacity < 1)
            run = scaleAlpha(run, track.opacity);
        canvas = VideoBlending::composite(track.blendMode, run, canvas);
    }
    // The look is applied before the titles are drawn and so leaves them alone, whereas the master
    // effects below change picture and titles together.
    canvas = VideoLookRenderer::apply(d.look, canvas, canvasSize);
    // A title's start is inclusive and its end exclusive, so of two titles that meet at time t
    // only the later one is drawn.
    for (const VideoRenderedTitle& title : slice.titleImages())
        if (title.title().start <= t && t < title.title().end)
            if (const auto image = title.frame(t))
                canvas = Compositing::composite(Compositing::BlendFunction::sourceOver, image->frame(), canvas);
    canvas = VideoEffectRenderer::apply(d.masterVideoEffects, canvas, canvasSize, t);
    return canvas.cropped(canvasRect);
}

// Over the pixels where `b` is smooth: a moved layer's edge is anti-aliased once by the fast path
// and twice by the plain rule's two resamples.
double psnr(const FrameImage& a, const FrameImage& b)
{
    // Looks at `b` alone, which is why callers pass the reference second. A pixel counts when its
    // red, green and blue differences from each of its eight neighbours add up to no more than
    // 0.1. At the border this asks for x = -1 or y = -1, so pixel() has to accept coordinates
    // outside the extent.
    const auto smooth = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Rgba p = b.pixel(x, y), q = b.pixel(x + dx, y + dy);
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.1f)
                    return false;
            }
        return true;
    };
    const QImage x = ImageConversion::toQImage(a), y = ImageConversion::toQImage(b);
    // Different sizes score 0, which fails the caller's threshold and avoids reading pixels that
    // one of the pictures does not have.
    if (x.size() != y.size())
        return 0;
    double sum = 0;
    int counted = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            // QImage counts rows from the top and FrameImage from the bottom. In a picture 54
            // high, row 0 here is y = 53 there.
            if (!smooth(col, x.height() - 1 - row))
                continue;
            ++counted;
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            // These shifts pick blue, green and red out of a QRgb. Alpha, at bit 24, is not
            // compared.
            for (const int shift : {0, 8, 16}) {
                const double d = double((p >> shift) & 0xFF) - double((q >> shift) & 0xFF);
                sum += d * d;
            }
        }
    }
    // When fewer than half the pixels are smooth the score is 0, so a match cannot rest on a small
    // remainder. For 96x54 at least 2592 of 5184 pixels must count.
    if (counted < x.width() * x.height() / 2)
        return 0;
    const double mse = sum / (3.0 * counted);
    // Equal pictures have an error of zero, whose ratio would be infinite, so they get a fixed
    // high score instead.
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace

TEST(VideoFrameSnapshotTest, TheFastCompositionMatchesThePlainRule)
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    struct Case {
        const char* name;
        std::function<void(QList<VideoFrameLayer>&, VideoDesign&)> setUp;
    };
    const Case cases[] = {
        {"one layer, fill", [](auto&, auto&) {}},
        {"fit, moved, turned and faded",
         [](QList<VideoFrameLayer>& layers, VideoDesign&) {
             layers[0].framing.fill = false;
             layers[0].scale = 0.6;
             layers[0].rotation = 30;
             layers[0].offsetX = 0.1;
             layers[0].offsetY = -0.05;
             layers[0].opacity = 0.7;
         }},
        {"framing crop with layer scale",
         [](QList<VideoFrameLayer>& layers, VideoDesign&) {
             layers[0].framing.crop = VideoCrop{0.1, 0.2, 0.05, 0.1};
             layers[0].scale = 0.8;
         }},
        {"tracks A, B, A with blend modes, opacity and colour controls",
         [a, b](QList<VideoFrameLayer>& layers, VideoDesign& design) {
             // The layers are appended before they are adjusted, as the indices 1 and 2 do not
             // exist until then. Both calls use the outer helper layer(), with B standing between
             // the two layers of A.
             layers.append(layer(2, b));
             layers.append(layer(3, a));
             layers[1].scale = 0.5;
             layers[2].scale = 0.4;
             layers[2].offsetX = 0.2;
             design.tracks.append(videoTrack(a, VideoBlendMode::screen, 0.6));
             design.tracks.append(videoTrack(b, VideoBlendMode::multiply));
             design.brightness = 0.05;
             design.saturation = 1.4;
         }},
        {"layer effects and master effects",
         [](QList<VideoFrameLayer>& layers, VideoDesign& design) {
             layers[0].videoEffects.brightness = 0.1;
             layers[0].scale = 0.9;
             design.masterVideoEffects.contrast = 1.2;
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QList<VideoFrameLayer> layers{layer(1, a)};
        VideoDesign design;
        test.setUp(layers, design);
        // The sources hold a picture for every trackID the cases use. A case with one layer simply
        // leaves tracks 2 and 3 unread.
        const VideoFrameSnapshot snapshot{
            1, instruction(layers, design), {{1, picture(64, 48)}, {2, picture(40, 40, 0.9f)}, {3, picture(30, 20, 0.1f)}}, {}};
        const FrameImage fast = snapshot.image();
        EXPECT_EQ(fast.extent(), (PixelRect{0, 0, 96, 54}));
        const FrameImage plain = plainImage(snapshot);
        // 45 dB allows a mean squared error of about 2.06, since 255 * 255 / 10^4.5 = 2.06. That
        // is a typical difference of roughly 1.4 steps out of 255 per channel.
        EXPECT_GE(psnr(fast, plain), 45);

    }
}

// A decoded 4:2:0 frame of smooth colours.
MediaVideoFrame decodedFrame(int width, int height)
{
    // Format and size must be set before av_frame_get_buffer(), which works out the planes from
    // them. Its rows may be padded, so each write goes through linesize instead of width.
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    frame->colorspace = AVCOL_SPC_BT709;
    EXPECT_GE(av_frame_get_buffer(frame, 0), 0);
    // Luma stays within the limited video range of 16 to 235. For 160x90 the largest value is 16 +
    // 198 + 18 = 232, so nothing is clipped in conversion.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame->data[0][y * frame->linesize[0] + x] = uint8_t(16 + (x * 200 / width + y * 19 / height));
    // The chroma planes have half the width and height, which takes even sides for granted. At
    // 160x90 the first plane runs from 60 to 119 and the second from 200 down to 122.
    for (int y = 0; y < height / 2; ++y) {
        for (int x = 0; x < width / 2; ++x) {
            frame->data[1][y * frame->linesize[1] + x] = uint8_t(60 + x * 120 / width);
            frame->data[2][y * frame->linesize[2] + x] = uint8_t(200 - y * 160 / height);
        }
    }
    const MediaVideoFrame result = MediaVideoFrame::adopt(frame, {});
    // Drops whatever the frame still refers to and sets the pointer to null, so the result has to
    // keep the planes alive by itself.
    av_frame_free(&frame);
    return result;
}

// Decoded frames left unconverted draw what their whole conversion draws.
TEST(VideoFrameSnapshotTest, DecodedFramesDrawAsTheirConvertedPictures)
{
    const QUuid a = QUuid::createUuid();
    const MediaVideoFrame frame = decodedFrame(160, 90);
    struct Case {
        const char* name;
        std::function<void(QList<VideoFrameLayer>&, VideoDesign&)> setUp;
        std::optional<Geometry::Size> output;
    };
    const Case cases[] = {
        {"fill", [](auto&, auto&) {}, std::nullopt},
        {"fit, moved, turned and faded",
         [](QList<VideoFrameLayer>& layers, VideoDesign&) {
             layers[0].framing.fill = false;
             layers[0].scale = 0.6;
             layers[0].rotation = 30;
             layers[0].offsetX = 0.1;
             layers[0].opacity = 0.7;
         },
         std::nullopt},
        {"framing crop, enlarged",
         [](QList<VideoFrameLayer>& layers, VideoDesign&) {
             layers[0].framing.crop = VideoCrop{0.3, 0.2, 0.25, 0.1};
             layers[0].scale = 1.7;
         },
         std::nullopt},
        {"a blur reads around every pixel",
         [](QList<VideoFrameLayer>& layers, VideoDesign&) {
             layers[0].videoEffects.blur = 8;
             layers[0].scale = 1.3;
         },
         std::nullopt},
        {"a guided canvas cut to a portrait output", [](auto&, auto&) {}, Geometry::Size{30, 54}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QList<VideoFrameLayer> layers{layer(1, a)};
        VideoDesign design;
        test.setUp(layers, design);
        const auto slice = instruction(layers, design, test.output);
        // The two snapshots share one instruction and differ only in where track 1 comes from: a
        // converted picture among the sources, or the decoded frame in the last member.
        const VideoFrameSnapshot converted{1, slice, {{1, frame.toFrameImage()}}, {}};
        const VideoFrameSnapshot decoded{1, slice, {}, {}, {{1, frame}}};
        const FrameImage expected = converted.outputImage(), drawn = decoded.outputImage();
        // Must stop the test on a mismatch, because the loops below index both pictures with the
        // size of one.
        ASSERT_EQ(drawn.extent(), expected.extent());
        float worst = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const Rgba p = drawn.row(y)[x], q = expected.row(y)[x];
                worst = std::max(
                    {worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
            }
        }
        // Far stricter than the 45 dB above: one 8-bit step is about 0.0039, some 390 times this
        // limit. Alpha is included.
        EXPECT_LE(worst, 1e-5f);
    }

    const VideoFrameSnapshot decoded{1, instruction({layer(1, a)}, VideoDesign()), {}, {}, {{1, frame}}};
    // A decoded frame is charged eight bytes per pixel, 115200 here, the same rate as a source
    // picture, although its 4:2:0 planes take less.
    EXPECT_EQ(decoded.byteCost(), 160 * 90 * 8);
    const VideoFrameSnapshot materialised = decoded.materialized();
    // Materialising turns the frame into a source under the same track id, at full size, and
    // leaves no frame behind.
    EXPECT_TRUE(materialised.frames.isEmpty());
    ASSERT_TRUE(materialised.sources.contains(1));
    EXPECT_EQ(materialised.sources.value(1).extent(), (PixelRect{0, 0, 160, 90}));
}

TEST(VideoFrameSnapshotTest, TrackOpacityIsChecked)
{
    const QUuid a = QUuid::createUuid();
    // Both bounds are allowed, and -0.0 passes because it compares equal to 0. NaN fails every
    // ordered comparison, so a check that only looks for values below 0 or above 1 would let it
    // through.
    const struct {
        double opacity;
        bool accepted;
    } cases[] = {{1, true}, {0, true}, {-0.0, true}, {0.5, true}, {1.0000001, false},
                 {-0.1, false}, {INFINITY, false}, {NAN, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.opacity);
        VideoDesign design;
        design.tracks.append(videoTrack(a, VideoBlendMode::normal, test.opacity));
        const VideoFrameSnapshot snapshot{0, instruction({layer(1, a)}, design), {{1, picture(8, 8)}}, {}};
        // The instruction and snapshot are built outside the lambda, so this also pins down that
        // the opacity is refused while drawing and not on construction.
        EXPECT_EQ(failureMessage<VideoEditorError>([&] { snapshot.image(); }),
                  test.accepted ? QStringLiteral("<no failure>")
                                : QStringLiteral("Track opacity must be between 0 and 100%."));
    }
}

TEST(VideoFrameSnapshotTest, SourcesFrozenImagesAndMissingLayers)
{
    const QUuid a = QUuid::createUuid();
    VideoFrameLayer frozen = layer(-1, a);
    frozen.frozenImage = FrameImage::filled({0, 0, 8, 8}, Rgba{1, 0, 0, 1});
    const auto slice = instruction({layer(5, a), frozen}, VideoDesign());

    // A source wins over the frozen image; a layer without either cannot be drawn until materialised.
    const VideoFrameSnapshot withSource{0, slice, {{-1, FrameImage::filled({0, 0, 8, 8}, Rgba{0, 0, 1, 1})}, {5, picture(8, 8)}}, {}};
    // The frozen image is pure red and the picture below has a blue of 0.5, so a blue above 0.9
    // can only come from the source given for track -1.
    EXPECT_GT(withSource.image().pixel(2, 2).b, 0.9f);
    const VideoFrameSnapshot missing{0, slice, {}, {}};
    EXPECT_EQ(failureMessage<VideoEditorError>([&] { missing.image(); }),
              QStringLiteral("A cached video layer is unavailable."));
    EXPECT_EQ(failureMessage<VideoEditorError>([&] { missing.materialized(); }),
              QStringLiteral("A cached video layer is unavailable."));

    const VideoFrameSnapshot complete{0, slice, {{5, picture(8, 8)}}, {}};
    const VideoFrameSnapshot materialised = complete.materialized();
    EXPECT_EQ(materialised.sources.keys(), (QList<qint32>{-1, 5}));
    // The pictures are shared rather than copied, both the frozen image that becomes a source and
    // the source that was already there.
    EXPECT_TRUE(materialised.sources.value(-1).sharesBuffer(*frozen.frozenImage));
    EXPECT_TRUE(materialised.sources.value(5).sharesBuffer(complete.sources.value(5)));
    EXPECT_TRUE(materialised.requests.isEmpty());
}

TEST(VideoFrameSnapshotTest, AnEmptySliceIsBlackAndByteCostCountsSources)
{
    const VideoFrameSnapshot empty{0, instruction({}, VideoDesign()), {}, {}};
    const FrameImage black = empty.image();
    // With no layers the canvas still starts as opaque black, not transparent.
    EXPECT_EQ(black.pixel(10, 10), (Rgba{0, 0, 0, 1}));
    const VideoFrameSnapshot two{0, empty.instruction, {{1, FrameImage({0, 0, 1920, 1080})}, {2, FrameImage({0, 0, 1920, 1080})}}, {}};
    // Two pictures of 1920 * 1080 = 2073600 pixels at eight bytes each make 33177600.
    EXPECT_EQ(two.byteCost(), 33177600);
}

TEST(VideoFrameSnapshotTest, ReframingTakesTheEditedFramings)
{
    VideoDesign design;
    VideoClip clip;
    clip.id = QUuid::createUuid();
    design.clips = {clip};
    VideoFrameLayer clipLayer = layer(1, QUuid());
    clipLayer.clipID = clip.id;
    clipLayer.framing.zoom = 2;
    const QList<VideoOutputProfile> profiles = design.profiles();
    ASSERT_FALSE(profiles.isEmpty());
    const auto clipSlice = std::make_shared<VideoFrameInstruction>(::slice, QList<VideoFrameLayer>{clipLayer}, design,
                                                               canvasSize, profiles.first().id(), true,
                                                               QList<VideoRenderedTitle>{});
    // Left at its defaults, as it is not meant to be run. It only has to exist so that its removal
    // can be seen.
    VideoFrameSourceRequest request;
    const VideoFrameSnapshot snapshot{0, clipSlice, {}, {{1, request}}};

    VideoDesign edited = design;
    // Framings are stored on the clip by the aspect of the output. The instruction carries the
    // profile's id, which leads to this entry, and the zoom goes from 2 to 3.
    edited.clips[0].frames.insert(rawValue(profiles.first().settings.aspect), VideoFraming(false, 0.5, 0.5, 3, 0, 0, 0));
    const VideoFrameSnapshot reframed = snapshot.replacingFraming(edited);
    EXPECT_EQ(reframed.instruction->layers()[0].framing.zoom, 3);
    EXPECT_TRUE(reframed.requests.isEmpty());
    // replacingFraming() returns a new snapshot, and the one it was called on keeps its zoom of 2.
    EXPECT_EQ(snapshot.instruction->layers()[0].framing.zoom, 2);

    // A project without the output keeps every framing.
    VideoDesign other = edited;
    const VideoFrameSnapshot kept = VideoFrameSnapshot{0, std::make_shared<VideoFrameInstruction>(
        ::slice, QList<VideoFrameLayer>{clipLayer}, design, canvasSize, QStringLiteral("gone"), true, QList<VideoRenderedTitle>{}),
        {}, {{1, request}}}.replacingFraming(other);
    // The edited design does hold a zoom of 3, but no profile has the id \"gone\", so the layer
    // keeps its 2. The requests are dropped all the same.
    EXPECT_EQ(kept.instruction->layers()[0].framing.zoom, 2);
    EXPECT_TRUE(kept.requests.isEmpty());
}
