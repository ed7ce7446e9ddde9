#include "render/compositor/VideoDirectPlanes.h"
#include "render/overlays/VideoGraphicRaster.h"

#include "OverlayTestSupport.h"
#include "PlanesTestSupport.h"

#include "model/VideoCubeLUT.h"

#include "platform/image/FramePlanes.h"
#include "platform/image/PixelPass.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <thread>

// Frames drawn the graded short way against the general way (the snapshot composed in linear
// light and written into the planes), frame by frame over a table of projects. Projects the short
// way cannot take go the general way, so they must come out the same.
namespace {

using namespace PlanesTestSupport;

// Planes written by the test as a decoder's frame.
MediaVideoFrame decoded(const MediaPixelBuffer& planes)
{
    AVFrame* reference = av_frame_clone(planes.avFrame());
    const MediaVideoFrame frame = MediaVideoFrame::adopt(reference, {});
    av_frame_free(&reference);
    return frame;
}

// A decoded 4:2:0 BT.709 frame of smooth colours, all inside the gamut, drifting with `phase`.
MediaVideoFrame decodedFrame(int width, int height, double phase)
{
    FrameImage image = FrameImage::uninitialized({0, 0, width, height});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = float(x) / float(width), v = float(y) / float(height);
            image.mutableRow(y)[x] = Rgba{0.04f + 0.8f * u, 0.08f + 0.6f * v + 0.1f * float(std::sin(6 * u + phase)),
                                          0.55f - 0.4f * (u + v) / 2 + 0.1f * float(std::cos(5 * v + phase)), 1};
        }
    MediaPixelBuffer planes = MediaPixelBuffer::create(QSize(width, height), MediaPixelFormat::yuv420p, bt709);
    FramePlanes::writeYuv420(image, width, height,
                             {planes.mutablePlane(0), planes.bytesPerLine(0), planes.mutablePlane(1),
                              planes.bytesPerLine(1), planes.mutablePlane(2), planes.bytesPerLine(2)});
    return decoded(planes);
}

// A decoded 4:2:0 BT.709 frame of greys: luma codes from `luma(x, y)` (top down), chroma neutral.
MediaVideoFrame greyFrame(int width, int height, const std::function<int(int, int)>& luma)
{
    MediaPixelBuffer planes = MediaPixelBuffer::create(QSize(width, height), MediaPixelFormat::yuv420p, bt709);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            planes.mutablePlane(0)[std::ptrdiff_t(y) * planes.bytesPerLine(0) + x] = std::uint8_t(luma(x, y));
    for (int plane = 1; plane < 3; ++plane)
        for (int y = 0; y < (height + 1) / 2; ++y)
            std::fill_n(planes.mutablePlane(plane) + std::ptrdiff_t(y) * planes.bytesPerLine(plane), (width + 1) / 2,
                        std::uint8_t(128));
    return decoded(planes);
}

// A warm LUT with a curve, 9 points a side.
VideoCubeLUT lut()
{
    QByteArray text = "LUT_3D_SIZE 9\n";
    for (int b = 0; b < 9; ++b)
        for (int g = 0; g < 9; ++g)
            for (int r = 0; r < 9; ++r) {
                const auto curve = [](double v) { return std::clamp(v + 0.08 * std::sin(2 * M_PI * v), 0.0, 1.0); };
                text += QByteArray::number(std::min(1.0, curve(r / 8.0) * 1.06), 'f', 6) + ' '
                        + QByteArray::number(curve(g / 8.0), 'f', 6) + ' '
                        + QByteArray::number(curve(b / 8.0) * 0.9, 'f', 6) + '\n';
            }
    return VideoCubeLUT::parse(text);
}

// Colour wheels that double the saturation and tint the midtones.
VideoEffectSlot saturatingWheels()
{
    VideoEffectSlot wheels(VideoEffectKind::colorWheels);
    wheels.wheels.master.saturation = 2;
    wheels.wheels.midtones.setTint(0.3, 0.1);
    return wheels;
}

struct Scene {
    QList<VideoFrameLayer> layers;
    VideoDesign design;
    Geometry::Size canvas;
    QList<VideoRenderedTitle> titles;
    QList<VideoFrameInstruction::GraphicImage> graphics;
};

Scene scene(Geometry::Size canvas = {160, 90})
{
    VideoFrameLayer layer;
    layer.trackID = 1;
    layer.timelineTrackID = QUuid::createUuid();
    Scene s;
    s.layers = {layer};
    s.canvas = canvas;
    return s;
}

VideoFrameSnapshot snapshot(const Scene& s, double time, const QMap<qint32, MediaVideoFrame>& frames)
{
    const auto slice = std::make_shared<VideoFrameInstruction>(wholeSlice, s.layers, s.design, s.canvas,
                                                               QStringLiteral("p"), false, s.titles, s.graphics,
                                                               std::nullopt, std::nullopt);
    return VideoFrameSnapshot{time, slice, {}, {}, frames};
}

// The compositor's way: the short way where it takes the frame, else the general way.
MediaPixelBuffer composed(const VideoFrameSnapshot& s, bool& short_)
{
    MediaPixelBuffer buffer = blank(s.instruction->size());
    short_ = VideoDirectPlanes::draw(s, buffer);
    return short_ ? buffer : general(s);
}

VideoEffectSlot slot(VideoEffectKind kind, double amount = 0, double secondary = 0, double tertiary = 0)
{
    VideoEffectSlot s(kind);
    s.amount = amount;
    s.secondary = secondary;
    s.tertiary = tertiary;
    return s;
}

void addTrack(Scene& s, const std::function<void(VideoTimelineTrack&)>& change)
{
    VideoTimelineTrack track(s.layers[0].timelineTrackID, QStringLiteral("V"), VideoTrackKind::video);
    change(track);
    s.design.tracks.append(track);
}

VideoRenderedTitle renderedTitle(const Scene& s, bool threeD)
{
    VideoTitle title = OverlayTestSupport::title(QStringLiteral("NEW SINGLE"), 300);
    title.font = QStringLiteral("DejaVu Sans Bold");
    title.start = 0;
    title.end = 5;
    if (threeD)
        title.threeD = Creator3DTextConfiguration();
    return VideoRenderedTitle(title, s.canvas, VideoTextLayout{0.5, 0.6, 0.8, 0}, std::nullopt);
}

void addGraphic(Scene& s)
{
    VideoGraphic graphic;
    graphic.kind = VideoGraphicKind::ellipse;
    graphic.color = QStringLiteral("20C0F0");
    graphic.opacity = 0.8;
    graphic.start = 0;
    graphic.end = 5;
    const VideoGraphicLayout layout{0.3, 0.15, 0.4, 0.12, 0};
    const std::optional<OverlayRaster> raster = VideoGraphicRaster::image(graphic, s.canvas, layout, 0);
    ASSERT_TRUE(raster);
    s.graphics.append({0, 5, *raster});
}

} // namespace

TEST(VideoGradedPlanesTest, GradedFramesMatchTheGeneralWay)
{
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        bool shortWay; // whether the short way takes it
        int worst;     // code values at the same size
        int enlarged;  // and enlarged or reduced
    };
    const auto effects = [](std::initializer_list<VideoEffectSlot> chain) {
        return [list = QList<VideoEffectSlot>(chain)](Scene& s) { s.layers[0].videoEffects.effectSlots = list; };
    };
    const VideoEffectSlot grade = saturatingWheels();
    VideoEffectSlot wheels(VideoEffectKind::colorWheels);
    wheels.wheels.shadows.setTint(-0.2, 0.3);
    wheels.wheels.highlights.exposure = -0.4;
    wheels.wheels.contrast = 1.3;
    const VideoEffectSlot cube(lut());
    const Case cases[] = {
        // Per-pixel colour stages: folded into the table.
        {"color controls", effects({slot(VideoEffectKind::colorControls, 0.1, 1.3, 1.6)}), true, 2, 18},
        {"color adjustments: saturation and a midtone tint", effects({grade}), true, 2, 18},
        {"color wheels: shadows, highlights, contrast", effects({wheels}), true, 2, 12},
        {"exposure", effects({slot(VideoEffectKind::exposure, 0.7)}), true, 2, 12},
        {"white balance", effects({slot(VideoEffectKind::whiteBalance, 4500, 20)}), true, 2, 12},
        {"highlights and shadows", effects({slot(VideoEffectKind::highlightsShadows, 0.3, 0.8)}), true, 2, 12},
        {"sepia", effects({slot(VideoEffectKind::sepia, 0.7)}), true, 2, 12},
        {"LUT", effects({cube}), true, 2, 12},
        {"saturation, then a LUT", effects({grade, cube}), true, 2, 26},
        {"legacy colour fields", [](Scene& s) { s.layers[0].videoEffects.saturation = 1.8; }, true, 2, 18},
        {"project colour controls",
         [](Scene& s) {
             s.design.brightness = 0.1;
             s.design.saturation = 1.5;
         },
         true, 2, 19},
        {"track effects", [&](Scene& s) { addTrack(s, [&](VideoTimelineTrack& t) { t.videoEffects.effectSlots = {grade}; }); },
         true, 2, 18},
        {"look", [](Scene& s) { s.design.look = {VideoLook::teal, 0.8, true}; }, true, 2, 12},
        {"mono look", [](Scene& s) { s.design.look = {VideoLook::mono, 1, true}; }, true, 2, 12},
        {"master effects", [](Scene& s) { s.design.masterVideoEffects.effectSlots = {slot(VideoEffectKind::exposure, -0.5)}; },
         true, 2, 12},
        {"a graphic over a grade",
         [&](Scene& s) {
             s.layers[0].videoEffects.effectSlots = {grade, cube};
             addGraphic(s);
         },
         true, 2, 26},
        {"a title and a graphic over a look",
         [&](Scene& s) {
             s.design.look = {VideoLook::warm, 1, true};
             addGraphic(s);
             s.titles = {renderedTitle(s, false)};
         },
         true, 2, 12},
        {"a 3D title over a grade",
         [&](Scene& s) {
             s.layers[0].videoEffects.effectSlots = {grade};
             s.titles = {renderedTitle(s, true)};
         },
         true, 8, 18},
        // The rest goes the general way.
        {"vignette", effects({slot(VideoEffectKind::vignette, 0.8, 0.6)}), false, 0, 0},
        {"blur", effects({slot(VideoEffectKind::blur, 3)}), false, 0, 0},
        {"sharpen", effects({slot(VideoEffectKind::sharpen, 0.8)}), false, 0, 0},
        {"film grain",
         [](Scene& s) {
             VideoEffectSlot grain(VideoEffectKind::filmGrain);
             grain.amount = 0.5;
             s.layers[0].videoEffects.effectSlots = {grain};
         },
         false, 0, 0},
        {"green screen", effects({slot(VideoEffectKind::greenScreen, 0.4, 0.1, 0.5)}), false, 0, 0},
        {"person cutout", effects({slot(VideoEffectKind::personCutout)}), false, 0, 0},
        {"layer opacity", [](Scene& s) { s.layers[0].opacity = 0.6; }, false, 0, 0},
        {"track opacity", [](Scene& s) { addTrack(s, [](VideoTimelineTrack& t) { t.opacity = 0.5; }); }, false, 0, 0},
        {"screen blend mode",
         [](Scene& s) { addTrack(s, [](VideoTimelineTrack& t) { t.blendMode = VideoBlendMode::screen; }); }, false, 0, 0},
        {"multiply blend mode",
         [](Scene& s) { addTrack(s, [](VideoTimelineTrack& t) { t.blendMode = VideoBlendMode::multiply; }); }, false, 0, 0},
        {"mask", [](Scene& s) { s.layers[0].framing.mask = CreatorMaskConfiguration(); }, false, 0, 0},
        {"master effects under a title",
         [](Scene& s) {
             s.design.masterVideoEffects.effectSlots = {slot(VideoEffectKind::exposure, -0.5)};
             s.titles = {renderedTitle(s, false)};
         },
         false, 0, 0},
        {"two overlapping clips",
         [&](Scene& s) {
             VideoFrameLayer top = s.layers[0];
             top.trackID = 2;
             top.timelineTrackID = QUuid::createUuid();
             top.scale = 0.5;
             top.videoEffects.effectSlots = {grade};
             s.layers.append(top);
         },
         false, 0, 0},
    };
    // The source at its own size (graded straight into the buffer), a portrait crop of it enlarged
    // 2.1 times to odd sizes and the source reduced to 0.6 (both graded after the resample, as the
    // general way grades). Off its own size the general way grades each pixel with chroma of its
    // own, resampled from chroma taken from the nearest sample; the short way grades each 2 × 2
    // block with one. Stages that saturate make more of that: up to 25 code values on single
    // samples, with means below 1.5.
    const Geometry::Size canvases[] = {{160, 90}, {107, 191}, {96, 54}};
    const char* const sizes[] = {"same size", "enlarged", "reduced"};
    int worstOfAll[3] = {0, 0, 0};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        int worst[3] = {0, 0, 0};
        for (int c = 0; c < 3; ++c) {
            SCOPED_TRACE(sizes[c]);
            Scene s = scene(canvases[c]);
            test.change(s);
            if (::testing::Test::HasFatalFailure())
                return;
            Scene plain = scene(canvases[c]);
            plain.layers[0].timelineTrackID = s.layers[0].timelineTrackID;
            for (const double t : {0.0, 1.0, 2.0}) {
                const QMap<qint32, MediaVideoFrame> frames{{1, decodedFrame(160, 90, t)},
                                                           {2, decodedFrame(160, 90, t + 2)}};
                const VideoFrameSnapshot frame = snapshot(s, t, frames);
                bool shortWay = false;
                const MediaPixelBuffer ours = composed(frame, shortWay);
                EXPECT_EQ(shortWay, test.shortWay);
                const Difference d = difference(ours, general(frame));
                EXPECT_LE(d.worst, c == 0 ? test.worst : test.enlarged) << "at " << t;
                EXPECT_LE(d.mean, c == 0 ? 0.5 : 1.5) << "at " << t;
                worst[c] = std::max(worst[c], d.worst);
                // The case changes the picture: a stage the short way left out would show.
                bool plainShort = false;
                if (test.shortWay) {
                    EXPECT_GE(difference(ours, composed(snapshot(plain, t, frames), plainShort)).worst, 8) << "at " << t;
                }
            }
            if (test.shortWay)
                worstOfAll[c] = std::max(worstOfAll[c], worst[c]);
        }
        std::printf("[          ] %-50s %-11s worst %2d code values at the same size, %2d enlarged, %2d reduced\n",
                    test.name, test.shortWay ? "short way," : "general way,", worst[0], worst[1], worst[2]);
    }
    std::printf("[          ] worst on the short way: %d code values at the same size, %d enlarged, %d reduced\n",
                worstOfAll[0], worstOfAll[1], worstOfAll[2]);
}

// Hard edges enlarged and reduced come out as the general way's, which resamples them in linear
// light and grades the blends: on the footage alone and graded.
TEST(VideoGradedPlanesTest, HardEdgesMatchTheGeneralWay)
{
    struct Picture {
        const char* name;
        std::function<int(int, int)> luma;
    };
    const Picture pictures[] = {
        {"black and white edge", [](int x, int y) { return x - y < 38 ? 16 : 235; }}, // stepping across and down
        {"one-pixel checkerboard", [](int x, int y) { return (x + y) % 2 ? 235 : 16; }},
    };
    const VideoEffectSlot grade = saturatingWheels();
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"footage alone", [](Scene&) {}},
        {"saturation, a midtone tint and a LUT",
         [&](Scene& s) { s.layers[0].videoEffects.effectSlots = {grade, VideoEffectSlot(lut())}; }},
        {"colour controls",
         [](Scene& s) { s.layers[0].videoEffects.effectSlots = {slot(VideoEffectKind::colorControls, 0.1, 1.3, 1.6)}; }},
        {"look", [](Scene& s) { s.design.look = {VideoLook::teal, 0.8, true}; }},
        {"master effects",
         [](Scene& s) { s.design.masterVideoEffects.effectSlots = {slot(VideoEffectKind::exposure, -0.5)}; }},
    };
    // A portrait crop enlarged 2.1 times and the whole frame reduced to 0.6.
    const Geometry::Size canvases[] = {{107, 191}, {96, 54}};
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const QMap<qint32, MediaVideoFrame> frames{{1, greyFrame(160, 90, picture.luma)}};
        for (const Case& test : cases) {
            SCOPED_TRACE(test.name);
            int worst[2] = {0, 0};
            for (int c = 0; c < 2; ++c) {
                SCOPED_TRACE(canvases[c].height);
                Scene s = scene(canvases[c]);
                test.change(s);
                const VideoFrameSnapshot frame = snapshot(s, 0, frames);
                MediaPixelBuffer ours = blank(canvases[c]);
                ASSERT_TRUE(VideoDirectPlanes::draw(frame, ours));
                worst[c] = difference(ours, general(frame)).worst;
                EXPECT_LE(worst[c], 6);
            }
            std::printf("[          ] %-26s %-38s worst %d code values enlarged, %d reduced\n", picture.name, test.name,
                        worst[0], worst[1]);
        }
    }
}

// The plain way still refuses colour stages, and the graded way makes each chroma pair's row once.
TEST(VideoGradedPlanesTest, ThePlainWayLeavesGradesToTheGeneralWay)
{
    Scene s = scene();
    VideoEffectSlot grade(VideoEffectKind::colorWheels);
    grade.wheels.master.saturation = 2;
    s.layers[0].videoEffects.effectSlots = {grade};
    const VideoFrameSnapshot frame = snapshot(s, 0, {{1, decodedFrame(160, 90, 0)}});
    MediaPixelBuffer buffer = blank(s.canvas);
    EXPECT_FALSE(VideoDirectPlanes::draw(frame, buffer, VideoDirectPlanes::Ways::plain));
    EXPECT_FALSE(VideoDirectPlanes::scaling(frame, QSize(160, 90)));
    const std::optional<VideoDirectPlanes::Drawing> drawing =
        VideoDirectPlanes::drawing(frame, QSize(160, 90), VideoDirectPlanes::Ways::graded);
    ASSERT_TRUE(drawing);
    ASSERT_TRUE(drawing->grade);
    ASSERT_TRUE(VideoDirectPlanes::draw(frame, buffer));
    const int rows = drawing->grade->rowCount();
    EXPECT_GT(rows, 0);
    MediaPixelBuffer again = blank(s.canvas);
    ASSERT_TRUE(VideoDirectPlanes::draw(frame, again));
    EXPECT_EQ(drawing->grade->rowCount(), rows);
    EXPECT_EQ(difference(buffer, again).worst, 0);
    // The baseline build writes the same codes as the vector one.
    const bool wide = PixelPass::wideVectors();
    PixelPass::setWideVectors(!wide);
    MediaPixelBuffer other = blank(s.canvas);
    const bool drawn = VideoDirectPlanes::draw(frame, other);
    PixelPass::setWideVectors(wide);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(difference(buffer, other).worst, 0);
}

// A grade's table is one for every frame that shows it while anything uses it: a frame's drawing,
// the thread that drew it last, or a holder of the recent tables. Once none does, it is gone.
TEST(VideoGradedPlanesTest, AGradeTableGoesWhenNothingUsesItAnyMore)
{
    Scene s = scene();
    s.design.saturation = 1.37; // a grade of this test alone
    const VideoFrameSnapshot frame = snapshot(s, 0, {{1, decodedFrame(160, 90, 0)}});
    const auto table = [&] {
        const std::optional<VideoDirectPlanes::Drawing> drawing =
            VideoDirectPlanes::drawing(frame, QSize(160, 90), VideoDirectPlanes::Ways::graded);
        EXPECT_TRUE(drawing && drawing->grade);
        return drawing ? drawing->grade : nullptr;
    };

    std::weak_ptr<const VideoGradeTable> unheld = table();
    EXPECT_TRUE(unheld.expired());

    std::shared_ptr<void> holder = VideoDirectPlanes::keepGradeTables();
    std::weak_ptr<const VideoGradeTable> held = table();
    EXPECT_FALSE(held.expired());
    EXPECT_EQ(table(), held.lock());
    holder.reset();
    EXPECT_TRUE(held.expired());

    // A thread that drew the grade keeps its table until it ends.
    std::promise<void> drawn, done;
    std::thread drawer([&] {
        MediaPixelBuffer buffer = blank(s.canvas);
        EXPECT_TRUE(VideoDirectPlanes::draw(frame, buffer));
        drawn.set_value();
        done.get_future().wait();
    });
    drawn.get_future().wait();
    std::weak_ptr<const VideoGradeTable> drawnWith = table();
    EXPECT_FALSE(drawnWith.expired());
    done.set_value();
    drawer.join();
    EXPECT_TRUE(drawnWith.expired());
}

namespace {

// A decoded 4:2:0 BT.709 frame of two colours (linear light) meeting at a hard edge that steps
// across and down, written into the planes as the frame writer writes them.
MediaVideoFrame edgeFrame(int width, int height, Rgba first, Rgba second)
{
    FrameImage image = FrameImage::uninitialized({0, 0, width, height});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.mutableRow(y)[x] = x + y < 98 ? first : second;
    MediaPixelBuffer planes = MediaPixelBuffer::create(QSize(width, height), MediaPixelFormat::yuv420p, bt709);
    FramePlanes::writeYuv420(image, width, height,
                             {planes.mutablePlane(0), planes.bytesPerLine(0), planes.mutablePlane(1),
                              planes.bytesPerLine(1), planes.mutablePlane(2), planes.bytesPerLine(2)});
    return decoded(planes);
}

} // namespace

// Coloured hard edges enlarged and reduced come out as the general way's, which blends R'G'B' in
// linear light: plain and graded, at sizes from just over half to 4.5 times. Hard edges are made
// again as the general way makes them; a faint step of chroma is blended as codes, within 3. Drawn
// on the calling thread or spread over the cores, the codes are the same.
TEST(VideoGradedPlanesTest, ColouredEdgesMatchTheGeneralWay)
{
    struct Picture {
        const char* name;
        Rgba first, second;
    };
    const Picture pictures[] = {
        {"red against green", {1, 0, 0, 1}, {0, 1, 0, 1}},
        {"blue against yellow", {0, 0, 1, 1}, {1, 1, 0, 1}},
        {"red on black", {0, 0, 0, 1}, {1, 0, 0, 1}},
        {"dim orange against teal", {0.3f, 0.08f, 0.01f, 1}, {0.02f, 0.25f, 0.3f, 1}},
        // Chroma a few codes apart, blended as codes.
        {"faint warm against grey", {0.2f, 0.2f, 0.2f, 1}, {0.23f, 0.2f, 0.17f, 1}},
    };
    const VideoEffectSlot grade = saturatingWheels();
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    const Case cases[] = {
        {"plain", [](Scene&) {}},
        {"saturation, a midtone tint and a LUT",
         [&](Scene& s) { s.layers[0].videoEffects.effectSlots = {grade, VideoEffectSlot(lut())}; }},
        {"look", [](Scene& s) { s.design.look = {VideoLook::teal, 0.8, true}; }},
    };
    struct Size {
        const char* name;
        Geometry::Size canvas;
    };
    const Size sizes[] = {
        {"1.5x", {240, 135}}, {"1.5x portrait crop", {81, 135}}, {"3x", {480, 270}}, {"4.5x, odd", {721, 405}},
        {"0.75x", {120, 68}}, {"0.55x", {88, 50}},               {"0.51x, odd", {81, 46}},
    };
    for (const Picture& picture : pictures) {
        SCOPED_TRACE(picture.name);
        const QMap<qint32, MediaVideoFrame> frames{{1, edgeFrame(160, 90, picture.first, picture.second)}};
        for (const Case& test : cases) {
            SCOPED_TRACE(test.name);
            int worst = 0;
            double mean = 0;
            for (const Size& size : sizes) {
                SCOPED_TRACE(size.name);
                Scene s = scene(size.canvas);
                test.change(s);
                const VideoFrameSnapshot frame = snapshot(s, 0, frames);
                MediaPixelBuffer ours = blank(size.canvas);
                ASSERT_TRUE(VideoDirectPlanes::draw(frame, ours));
                const Difference d = difference(ours, general(frame));
                EXPECT_LE(d.worst, 3);
                worst = std::max(worst, d.worst);
                mean = std::max(mean, d.mean);
                // Spread over the cores (a frame composed alone), the same codes.
                MediaPixelBuffer spread = blank(size.canvas);
                ASSERT_TRUE(VideoDirectPlanes::draw(frame, spread, VideoDirectPlanes::Ways::graded, {},
                                                    VideoDirectPlanes::Rows::spread));
                EXPECT_EQ(difference(spread, ours).worst, 0);
                // Resampled outside a drawing, the bands run side by side and make the same planes.
                if (!s.layers[0].videoEffects.isActive() && !s.design.look.enabled) {
                    const std::optional<VideoDirectPlanes::Scaling> scaling =
                        VideoDirectPlanes::scaling(frame, QSize(int(size.canvas.width), int(size.canvas.height)));
                    ASSERT_TRUE(scaling);
                    MediaPixelBuffer bands = blank(size.canvas);
                    VideoDirectPlanes::resample(frames[1], *scaling, bands);
                    EXPECT_EQ(difference(bands, ours).worst, 0);
                }
            }
            std::printf("[          ] %-26s %-38s worst %2d code values, mean %.2f\n", picture.name, test.name, worst,
                        mean);
        }
    }
}

// Codes past white and black (phones record highlights above 235) are clipped in R'G'B' as the
// general way clips them, at the source's size and enlarged, plain and graded.
TEST(VideoGradedPlanesTest, SuperWhitesAreClippedAsTheGeneralWayClipsThem)
{
    // Rows of super-whites, neutral and faintly tinted, sub-blacks and a saturated yellow past the
    // gamut, over a ramp.
    const auto frame = [](int width, int height) {
        MediaPixelBuffer planes = MediaPixelBuffer::create(QSize(width, height), MediaPixelFormat::yuv420p, bt709);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int band = y / 10;
                const int luma = band == 0   ? 236 + x % 20
                                 : band == 1 ? 255
                                 : band == 2 ? 240 + (x + y) % 16
                                 : band == 3 ? x % 16
                                 : band == 4 ? 230
                                             : 16 + (x * 219) / width;
                planes.mutablePlane(0)[std::ptrdiff_t(y) * planes.bytesPerLine(0) + x] = std::uint8_t(luma);
            }
        for (int y = 0; y < (height + 1) / 2; ++y)
            for (int x = 0; x < (width + 1) / 2; ++x) {
                const int band = 2 * y / 10;
                const bool tinted = band == 2 || band == 4 || band >= 5;
                planes.mutablePlane(1)[std::ptrdiff_t(y) * planes.bytesPerLine(1) + x] =
                    std::uint8_t(band == 4 ? 20 : tinted ? 122 + x % 12 : 128);
                planes.mutablePlane(2)[std::ptrdiff_t(y) * planes.bytesPerLine(2) + x] =
                    std::uint8_t(band == 4 ? 150 : tinted ? 134 - x % 12 : 128);
            }
        return decoded(planes);
    };
    const QMap<qint32, MediaVideoFrame> frames{{1, frame(160, 90)}};
    VideoEffectSlot grade(VideoEffectKind::colorWheels);
    grade.wheels.master.saturation = 1.5;
    struct Case {
        const char* name;
        Geometry::Size canvas;
        bool graded;
        int worst;
    };
    const Case cases[] = {
        {"source size", {160, 90}, false, 1},     {"source size, graded", {160, 90}, true, 1},
        {"square crop", {90, 90}, false, 1},      {"enlarged 1.5x", {240, 135}, false, 6},
        {"enlarged 1.5x, graded", {240, 135}, true, 6}, {"reduced 0.6x", {96, 54}, false, 6},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Scene s = scene(test.canvas);
        if (test.graded)
            s.layers[0].videoEffects.effectSlots = {grade};
        // Graded at its own size, the frame needs no clipped planes: its table clips.
        const bool ownSize = test.graded && test.canvas.width == 160;
        const QMap<qint32, MediaVideoFrame> own{{1, frame(160, 90)}};
        const VideoFrameSnapshot snap = snapshot(s, 0, ownSize ? own : frames);
        MediaPixelBuffer ours = blank(test.canvas);
        ASSERT_TRUE(VideoDirectPlanes::draw(snap, ours));
        const MediaPixelBuffer expected = general(snap);
        const Difference d = difference(ours, expected);
        EXPECT_LE(d.worst, test.worst);
        if (ownSize) {
            EXPECT_FALSE(own.first().madeRec709Planes());
        }
        // Nothing is left past white or black.
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                const int luma = ours.plane(0)[std::ptrdiff_t(y) * ours.bytesPerLine(0) + x];
                ASSERT_TRUE(luma >= 16 && luma <= 235) << x << ", " << y << ": " << luma;
            }
        std::printf("[          ] %-24s worst %2d code values, mean %.2f\n", test.name, d.worst, d.mean);
    }
}

namespace {

// A decoded 4:2:0 frame of two Y'CbCr code triples meeting at a hard edge that steps across and
// down.
MediaVideoFrame codeEdgeFrame(int width, int height, const std::array<int, 3>& first, const std::array<int, 3>& second)
{
    MediaPixelBuffer planes = MediaPixelBuffer::create(QSize(width, height), MediaPixelFormat::yuv420p, bt709);
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        for (int y = 0; y < (height + shift) >> shift; ++y)
            for (int x = 0; x < (width + shift) >> shift; ++x)
                planes.mutablePlane(plane)[std::ptrdiff_t(y) * planes.bytesPerLine(plane) + x] =
                    std::uint8_t((x + y) << shift < 98 ? first[size_t(plane)] : second[size_t(plane)]);
    }
    return decoded(planes);
}

// Whether BT.709 video-range codes lie inside the gamut, clear of its edges.
bool insideGamut(const std::array<int, 3>& codes)
{
    const double y = (codes[0] - 16) / 219.0, cb = (codes[1] - 128) / 224.0, cr = (codes[2] - 128) / 224.0;
    const double rgb[3] = {y + 1.5748 * cr, y - 0.1873 * cb - 0.4681 * cr, y + 1.8556 * cb};
    return std::all_of(std::begin(rgb), std::end(rgb), [](double v) { return v > 0.01 && v < 0.99; });
}

} // namespace

// Steps of colour of every size, in colours across the gamut, keep the bounds the short way
// states: below the edge limit (chroma 8 codes apart) blended as codes, within 3 on the plain
// way and 25 graded; past it made again as the general way makes them, within a code value.
TEST(VideoGradedPlanesTest, StepsOfColourKeepTheirBounds)
{
    const VideoEffectSlot grade = saturatingWheels();
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
        int belowLimit;
    };
    const Case cases[] = {
        {"plain", [](Scene&) {}, 3},
        {"saturation, a midtone tint and a LUT",
         [&](Scene& s) { s.layers[0].videoEffects.effectSlots = {grade, VideoEffectSlot(lut())}; }, 25},
        {"look", [](Scene& s) { s.design.look = {VideoLook::teal, 0.8, true}; }, 25},
    };
    // Enlarged 1.5 times (one a portrait crop), reduced 0.75 and 0.51 times (odd).
    const Geometry::Size sizes[] = {{240, 135}, {81, 135}, {120, 68}, {81, 46}};
    const std::array<int, 3> colours[] = {{60, 128, 128}, {180, 128, 128}, {90, 110, 150},
                                          {140, 150, 110}, {160, 140, 150}, {200, 120, 135}};
    // Directions in codes (luma, Cb, Cr) per unit of the step.
    const std::array<int, 3> directions[] = {{0, 1, 0}, {0, 0, 1},  {0, 1, 1},  {0, 1, -1},
                                             {1, 1, 0}, {-1, 0, 1}, {2, 1, -1}, {-2, -1, 1}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        for (int step : {4, 8, 12, 24}) {
            SCOPED_TRACE(step);
            int worst = 0, compared = 0;
            for (const auto& colour : colours)
                for (const auto& direction : directions) {
                    std::array<int, 3> other{};
                    for (size_t i = 0; i < 3; ++i)
                        other[i] = colour[i] + direction[i] * step;
                    if (!insideGamut(colour) || !insideGamut(other))
                        continue;
                    const QMap<qint32, MediaVideoFrame> frames{{1, codeEdgeFrame(160, 90, colour, other)}};
                    for (const Geometry::Size& size : sizes) {
                        Scene s = scene(size);
                        test.change(s);
                        const VideoFrameSnapshot frame = snapshot(s, 0, frames);
                        MediaPixelBuffer ours = blank(size);
                        ASSERT_TRUE(VideoDirectPlanes::draw(frame, ours));
                        worst = std::max(worst, difference(ours, general(frame)).worst);
                        ++compared;
                    }
                }
            EXPECT_GT(compared, 60);
            EXPECT_LE(worst, step > 8 ? 1 : test.belowLimit);
            std::printf("[          ] %-38s step %2d: worst %2d code values\n", test.name, step, worst);
        }
    }
}
