/*
 * Holds the direct drawing of footage in Y'CbCr planes to the general compositing path, sample by
 * sample. A test makes a decoded frame from synthetic planes, puts it in a one-layer scene and may
 * alter that scene. Only then does it build the snapshot, since the instruction is made from the
 * scene at that moment. The snapshot goes to VideoDirectPlanes::draw and, as the reference, to the
 * general path or to a second direct drawing. Other tests cover which frames the direct path
 * declines, how converted planes are shared between copies of a frame, and the resampling
 * arithmetic by itself.
 */
#include "render/compositor/VideoDirectPlanes.h"

#include "OverlayTestSupport.h"
#include "PlanesTestSupport.h"

#include "platform/image/FramePlanes.h"
#include "platform/image/SrgbTransfer.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

namespace {

using namespace PlanesTestSupport;

// A decoded 4:2:0 BT.709 frame of smooth colours, all inside the gamut.
MediaVideoFrame decodedFrame(int width, int height)
{
    // Red runs from 0.05 to below 0.85, green from 0.1 to below 0.8 and blue from 0.6 down to
    // above 0.2, so no channel reaches 0 or 1 and nothing needs clipping.
    FrameImage image = FrameImage::uninitialized({0, 0, width, height});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.mutableRow(y)[x] = Rgba{0.05f + 0.8f * float(x) / float(width), 0.1f + 0.7f * float(y) / float(height),
                                          0.6f - 0.4f * float(x + y) / float(width + height), 1};
    MediaPixelBuffer planes = MediaPixelBuffer::create(QSize(width, height), MediaPixelFormat::yuv420p, bt709);
    FramePlanes::writeYuv420(image, width, height,
                             {planes.mutablePlane(0), planes.bytesPerLine(0), planes.mutablePlane(1),
                              planes.bytesPerLine(1), planes.mutablePlane(2), planes.bytesPerLine(2)});
    // The clone is a second AVFrame on the same reference-counted buffers, so no samples are
    // copied and they outlive the local planes. This function still frees its own AVFrame once
    // adopt has run.
    AVFrame* reference = av_frame_clone(planes.avFrame());
    const MediaVideoFrame frame = MediaVideoFrame::adopt(reference, {});
    av_frame_free(&reference);
    return frame;
}

// What a test may alter before snapshot() turns it into an instruction. An empty output is the
// ordinary case; only the guided canvas case sets one.
struct Scene {
    QList<VideoFrameLayer> layers;
    VideoDesign design;
    Geometry::Size canvas;
    std::optional<Geometry::Size> output;
    QList<VideoRenderedTitle> titles;
};

// The layer's trackID of 1 has to match the key under which snapshot() files the decoded frame.
// Its timelineTrackID is a fresh UUID, which the blend mode case uses to attach a track to this
// layer.
Scene scene(Geometry::Size canvas)
{
    VideoFrameLayer layer;
    layer.trackID = 1;
    layer.timelineTrackID = QUuid::createUuid();
    return {{layer}, VideoDesign(), canvas, std::nullopt, {}};
}

// The decoded frame goes into the last member, by track. The third member takes pictures already
// converted to linear light instead, and stays empty here so that the direct path has planes to
// draw from.
VideoFrameSnapshot snapshot(const Scene& s, const MediaVideoFrame& frame)
{
    const auto slice = std::make_shared<VideoFrameInstruction>(wholeSlice, s.layers, s.design, s.canvas,
                                                               QStringLiteral("p"), false, s.titles,
                                                               QList<VideoFrameInstruction::GraphicImage>{},
                                                               std::nullopt, s.output);
    return VideoFrameSnapshot{1, slice, {}, {}, {{1, frame}}};
}

} // namespace

// Cropped and scaled footage drawn straight from the planes matches the general path.
TEST(VideoDirectPlanesTest, CropsAndScalesMatchTheGeneralPath)
{
    // An empty change leaves the scene as scene() made it. worst is the largest difference allowed
    // for a single sample.
    struct Case {
        const char* name;
        QSize source;
        Geometry::Size canvas;
        std::function<void(Scene&)> change;
        int worst;
    };
    // The footage fills the canvas, so unequal shapes crop it. For the portrait case the scale is
    // 192 / 90 = 2.13, and only about 108 / 2.13 = 51 of the 160 columns show. The strongest
    // reduction here is 192 / 100 = 1.92, just under the half at which the direct path gives up.
    const Case cases[] = {
        {"same size", {160, 90}, {160, 90}, {}, 1},
        {"square crop of a wide frame", {160, 90}, {90, 90}, {}, 1},
        {"portrait crop, enlarged", {160, 90}, {108, 192}, {}, 2},
        {"shrunk by almost half", {192, 108}, {100, 56}, {}, 2},
        {"odd sizes", {161, 91}, {97, 55}, {}, 2},
        {"odd portrait", {161, 91}, {45, 77}, {}, 2},
        {"zoomed in", {160, 90}, {96, 54}, [](Scene& s) { s.layers[0].framing.zoom = 1.4; }, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Scene s = scene(test.canvas);
        // Calling an empty std::function throws, so the cases without a change must skip the call.
        if (test.change)
            test.change(s);
        const VideoFrameSnapshot frame = snapshot(s, decodedFrame(test.source.width(), test.source.height()));
        // scaling() is asked first, so a case that the direct path declines fails here and not as
        // a puzzling mismatch of pictures.
        ASSERT_TRUE(VideoDirectPlanes::scaling(frame, QSize(int(test.canvas.width), int(test.canvas.height))));
        MediaPixelBuffer direct = blank(test.canvas);
        ASSERT_TRUE(VideoDirectPlanes::draw(frame, direct));
        // The two bounds catch different errors. With a worst of 2 alone, a whole picture shifted
        // by one code would pass; the mean of at most 0.5 rules that out.
        const Difference d = difference(direct, general(frame));
        EXPECT_LE(d.worst, test.worst);
        EXPECT_LE(d.mean, 0.5);
    }
}

// A smooth 10-bit 4:2:0 frame with the tags given, its samples spanning most of the range.
MediaVideoFrame tenBitFrame(int width, int height, AVColorPrimaries primaries, AVColorTransferCharacteristic transfer,
                            AVColorSpace matrix)
{
    // Format, width and height must be set before av_frame_get_buffer, which sizes the planes from
    // them.
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P10LE;
    frame->width = width;
    frame->height = height;
    frame->color_primaries = primaries;
    frame->color_trc = transfer;
    frame->colorspace = matrix;
    // MPEG range puts ten-bit black at 64 and white at 940, with neutral chroma at 512.
    frame->color_range = AVCOL_RANGE_MPEG;
    // An EXPECT and not an ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns a frame.
    EXPECT_GE(av_frame_get_buffer(frame, 0), 0);
    for (int y = 0; y < height; ++y) {
        // linesize counts bytes, so the row offset is added to the byte pointer before the cast to
        // 16-bit samples.
        auto* luma = reinterpret_cast<std::uint16_t*>(frame->data[0] + y * frame->linesize[0]);
        // A diagonal ramp from 80 up to just under 880. For 192 x 108 the last sample is 80 + 800
        // * 298 / 300 = 874, still below white.
        for (int x = 0; x < width; ++x)
            luma[x] = std::uint16_t(80 + 800 * (x + y) / (width + height));
    }
    // Chroma has half the rows and columns, rounded up so that an odd last row or column still has
    // its sample.
    for (int y = 0; y < (height + 1) / 2; ++y) {
        auto* cb = reinterpret_cast<std::uint16_t*>(frame->data[1] + y * frame->linesize[1]);
        auto* cr = reinterpret_cast<std::uint16_t*>(frame->data[2] + y * frame->linesize[2]);
        for (int x = 0; x < (width + 1) / 2; ++x) {
            // x stops at half the width, so Cb covers only about half of the 160: for 192 columns
            // it runs from 420 to 499. Cr likewise falls from 600 to 522 over 108 rows, which
            // keeps the colours mild on either side of neutral.
            cb[x] = std::uint16_t(420 + 160 * x / width);
            cr[x] = std::uint16_t(600 - 160 * y / height);
        }
    }
    const MediaVideoFrame result = MediaVideoFrame::adopt(frame, {});
    av_frame_free(&frame);
    return result;
}

// 10-bit frames and frames of other colours take the short way from their BT.709 planes, within the
// bounds 8-bit ones keep.
TEST(VideoDirectPlanesTest, TenBitAndHdrFramesMatchTheGeneralPath)
{
    // The three tags that decide how the same sample values are read as colours; tenBitFrame
    // writes identical samples for each source.
    struct Source {
        const char* name;
        AVColorPrimaries primaries;
        AVColorTransferCharacteristic transfer;
        AVColorSpace matrix;
    };
    const Source sources[] = {
        {"BT.709", AVCOL_PRI_BT709, AVCOL_TRC_BT709, AVCOL_SPC_BT709},
        {"HLG", AVCOL_PRI_BT2020, AVCOL_TRC_ARIB_STD_B67, AVCOL_SPC_BT2020_NCL},
        {"PQ", AVCOL_PRI_BT2020, AVCOL_TRC_SMPTE2084, AVCOL_SPC_BT2020_NCL},
    };
    // From a 192 x 108 source these are a reduction by 1.2, an enlarged portrait crop, and a
    // reduction by 1.92.
    const Geometry::Size canvases[] = {{160, 90}, {108, 192}, {100, 56}};
    for (const Source& source : sources) {
        // Decoded once per source, outside the canvas loop, so that the three drawings and the
        // sharing check below work on one and the same frame.
        const MediaVideoFrame decoded = tenBitFrame(192, 108, source.primaries, source.transfer, source.matrix);
        for (const Geometry::Size canvas : canvases) {
            SCOPED_TRACE(testing::Message() << source.name << " on " << canvas.width << " x " << canvas.height);
            const VideoFrameSnapshot frame = snapshot(scene(canvas), decoded);
            MediaPixelBuffer direct = blank(canvas);
            ASSERT_TRUE(VideoDirectPlanes::draw(frame, direct));
            const Difference d = difference(direct, general(frame));
            EXPECT_LE(d.worst, 2);
            EXPECT_LE(d.mean, 0.5);
        }
        // Its planes are made once for the decoded frame and all its copies.
        const MediaVideoFrame copy = decoded;
        EXPECT_TRUE(decoded.toRec709Planes().sharesBuffer(copy.toRec709Planes()));
    }
}

// A frame whose planes go by area (an export's own decoding) draws byte for byte as one whose
// planes are made whole, crops, enlargements, zooms and reductions alike, with only the part it
// draws converted; a later call for the rest makes its planes whole, as the other's.
TEST(VideoDirectPlanesTest, FramesWhosePlanesGoByAreaDrawAsWholeOnes)
{
    // partial says whether the drawing leaves the frame's left columns unread, which the test
    // later sees in the converted planes.
    struct Case {
        const char* name;
        Geometry::Size canvas;
        std::function<void(Scene&)> change;
        bool partial; // columns at the left edge lie outside what it draws
    };
    // On the 390 x 218 source the portrait canvas shows 108 * 218 / 192 = 123 columns, starting
    // near column 134. The reduced one shows 389.3 of the 390, so its first target pixel still
    // blends columns 0 and 1, and its left edge is converted.
    const Case cases[] = {
        {"portrait crop, enlarged", {108, 192}, {}, true},
        {"square crop", {120, 120}, {}, true},
        {"zoomed in near a corner", {160, 90},
         [](Scene& s) {
             // At this zoom only about 155 of the 390 columns are drawn, which leaves a large part
             // of the frame unconverted.
             s.layers[0].framing.zoom = 2.5;
             s.layers[0].framing.x = 0.9;
             s.layers[0].framing.y = 0.2;
         },
         true},
        {"reduced whole", {200, 112}, {}, false},
        {"square crop at the source's size, graded", {218, 218},
         [](Scene& s) { s.layers[0].videoEffects.saturation = 1.8; }, true},
        {"portrait crop, graded", {108, 192}, [](Scene& s) { s.layers[0].videoEffects.saturation = 1.8; }, true},
    };
    // Rows are compared one at a time and only over their visible samples, because the two sides
    // may have different strides and the padding after a row means nothing. Generic parameters let
    // it take buffers and frames alike.
    const auto samePlanes = [](const auto& a, const auto& b, int width, int height) {
        for (int p = 0; p < 3; ++p) {
            const int w = p == 0 ? width : (width + 1) / 2, h = p == 0 ? height : (height + 1) / 2;
            for (int y = 0; y < h; ++y)
                if (std::memcmp(a.plane(p) + qsizetype(y) * a.bytesPerLine(p),
                                b.plane(p) + qsizetype(y) * b.bytesPerLine(p), size_t(w)) != 0)
                    return false;
        }
        return true;
    };
    // 390 columns: the last six take the one-pixel way.
    constexpr int width = 390, height = 218;
    for (const AVColorTransferCharacteristic transfer : {AVCOL_TRC_ARIB_STD_B67, AVCOL_TRC_SMPTE2084}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(testing::Message() << test.name << (transfer == AVCOL_TRC_SMPTE2084 ? ", PQ" : ", HLG"));
            // The two frames are built separately from equal samples. A copy would not do, since
            // copies of a frame share their converted planes and the comparison would then be of
            // one result with itself.
            const MediaVideoFrame whole = tenBitFrame(width, height, AVCOL_PRI_BT2020, transfer, AVCOL_SPC_BT2020_NCL);
            MediaVideoFrame byArea = tenBitFrame(width, height, AVCOL_PRI_BT2020, transfer, AVCOL_SPC_BT2020_NCL);
            // Set before anything asks for planes, so that the drawing below is what first makes
            // them.
            byArea.setPlanesByArea();
            Scene s = scene(test.canvas);
            if (test.change)
                test.change(s);
            MediaPixelBuffer expected = blank(test.canvas), drawn = blank(test.canvas);
            ASSERT_TRUE(VideoDirectPlanes::draw(snapshot(s, whole), expected));
            ASSERT_TRUE(VideoDirectPlanes::draw(snapshot(s, byArea), drawn));
            EXPECT_TRUE(samePlanes(drawn, expected, int(test.canvas.width), int(test.canvas.height)));
            // What it drew from: the planes it holds now (a part they hold asks for nothing more).
            const MediaVideoFrame part = byArea.toRec709Planes(QRect(width / 2, height / 2, 1, 1));
            // The source's ten-bit luma at this spot is 80 + 800 * 109 / 608 = 223, well above the
            // black of 64. An eight-bit 16 here therefore marks a column that was not converted.
            const std::uint8_t leftEdge = part.plane(0)[qsizetype(height / 2) * part.bytesPerLine(0)];
            EXPECT_EQ(leftEdge == 16, test.partial) << "luma at the left edge: " << int(leftEdge);
            const MediaVideoFrame all = byArea.toRec709Planes();
            // Planes that held only a part must be replaced by others when the whole is asked for.
            // Where the drawing already read the left edge, sharing is left open, and just the
            // content is checked on the next line.
            EXPECT_FALSE(all.sharesBuffer(part) && test.partial);
            EXPECT_TRUE(samePlanes(all, whole.toRec709Planes(), width, height));
        }
    }
}

// Drawings of one frame at several sizes share what picks the blocks made again (found once for
// the whole frame); each comes out as a drawing that finds it alone for what it reads.
TEST(VideoDirectPlanesTest, DrawingsOfOneFrameAtSeveralSizesShareWhatTheyRedo)
{
    // Noisy 8-bit planes with coloured bars, some past white and black, and a 10-bit HLG frame.
    constexpr int width = 390, height = 218;
    MediaPixelBuffer noisy = MediaPixelBuffer::create(QSize(width, height), MediaPixelFormat::yuv420p, bt709);
    // A fixed seed makes the picture the same on every run. The state runs on through all three
    // planes, so changing the order of the loops below changes the picture.
    std::uint32_t seed = 7;
    // Gives a value from -spread to spread. The top byte is used because the low bits of such a
    // generator repeat after short periods; unsigned overflow wraps, which the generator relies
    // on. For a spread of 12 the byte modulo 25 gives 0 to 24, less 12.
    const auto noise = [&seed](int spread) {
        seed = seed * 1664525u + 1013904223u;
        return int(seed >> 24) % (2 * spread + 1) - spread;
    };
    // Luma bars are 40 columns wide. The brightest is 236 plus or minus 12, thus 224 to 248, and
    // so lies partly past the white code of 235.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            noisy.mutablePlane(0)[y * noisy.bytesPerLine(0) + x] =
                std::uint8_t(std::clamp((x / 40 % 3 == 0 ? 236 : x / 40 % 3 == 1 ? 30 : 120) + noise(12), 0, 255));
    for (int plane = 1; plane < 3; ++plane)
        for (int y = 0; y < (height + 1) / 2; ++y)
            for (int x = 0; x < (width + 1) / 2; ++x) {
                // Chroma bars of 13 and 17 samples, or 26 and 34 pixels, line up neither with each
                // other nor with the luma bars, so colour edges of many kinds occur.
                const int bar = plane == 1 ? (x / 13 % 2 ? 40 : 200) : (x / 17 % 2 ? 60 : 180);
                noisy.mutablePlane(plane)[y * noisy.bytesPerLine(plane) + x] =
                    std::uint8_t(std::clamp(bar + noise(10), 0, 255));
            }
    // Each call adopts a new frame over the same samples, so that a frame drawn alone does not
    // start with what the shared one has already found.
    const auto adopted = [&] {
        AVFrame* reference = av_frame_clone(noisy.avFrame());
        MediaVideoFrame frame = MediaVideoFrame::adopt(reference, {});
        av_frame_free(&reference);
        return frame;
    };
    const auto hlg = [&] { return tenBitFrame(width, height, AVCOL_PRI_BT2020, AVCOL_TRC_ARIB_STD_B67, AVCOL_SPC_BT2020_NCL); };
    struct Size {
        Geometry::Size canvas;
        bool graded;
    };
    // The first draws only a part, so the later ones read cares it did not need.
    const Size sizes[] = {{{108, 192}, true}, {{200, 112}, true}, {{120, 120}, false}, {{320, 180}, false},
                          {{560, 316}, true}};
    // The two lambdas have different types, and an initializer list needs one, hence the
    // std::function around each.
    for (const auto& make : {std::function<MediaVideoFrame()>(adopted), std::function<MediaVideoFrame()>(hlg)}) {
        // One frame serves all the sizes, in the order listed; what an earlier drawing found is
        // there for the later ones.
        const MediaVideoFrame shared = make();
        for (const Size& size : sizes) {
            SCOPED_TRACE(testing::Message() << size.canvas.width << " x " << size.canvas.height
                                            << (shared.bitDepth() > 8 ? ", HLG" : ", 8-bit"));
            Scene s = scene(size.canvas);
            if (size.graded)
                s.layers[0].videoEffects.saturation = 1.8;
            MediaPixelBuffer drawn = blank(size.canvas), alone = blank(size.canvas);
            ASSERT_TRUE(VideoDirectPlanes::draw(snapshot(s, shared), drawn));
            // Made anew for each size and converted by area, so that this drawing works out by
            // itself what it reads.
            MediaVideoFrame own = make();
            own.setPlanesByArea();
            ASSERT_TRUE(VideoDirectPlanes::draw(snapshot(s, own), alone));
            // Exact equality and no tolerance: sharing may save work but must not change a sample.
            EXPECT_EQ(difference(drawn, alone).worst, 0);
        }
    }
}

// A BT.709 frame whose pixels all lie inside the gamut serves as its own planes; one with pixels
// past white or black gets planes with those clipped, made once for it and its copies.
TEST(VideoDirectPlanesTest, PlanesPastWhiteOrBlackAreClippedOnce)
{
    // The gradient needs no clipping, so no new planes are made and the result still refers to the
    // frame's own buffer.
    const MediaVideoFrame inside = decodedFrame(64, 36);
    EXPECT_TRUE(inside.toRec709Planes().sharesBuffer(inside));

    // The grey is (250 - 16) / 219 = 1.07 of white. For the yellow of 230, 20, 150, R' is 214 /
    // 219 + 1.5748 * 22 / 224 = 1.13 and G' is about 1.02, so two of its channels get clipped.
    MediaPixelBuffer past = MediaPixelBuffer::create(QSize(64, 36), MediaPixelFormat::yuv420p, bt709);
    // Left half super-white grey; right half a yellow past the gamut (R' well above 1).
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 64; ++x)
            past.mutablePlane(0)[y * past.bytesPerLine(0) + x] = std::uint8_t(x < 32 ? 250 : 230);
    // The split at chroma column 16 falls on luma column 32, so no 2 x 2 block mixes the two
    // colours.
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 32; ++x) {
            past.mutablePlane(1)[y * past.bytesPerLine(1) + x] = std::uint8_t(x < 16 ? 128 : 20);
            past.mutablePlane(2)[y * past.bytesPerLine(2) + x] = std::uint8_t(x < 16 ? 128 : 150);
        }
    AVFrame* reference = av_frame_clone(past.avFrame());
    const MediaVideoFrame decoded = MediaVideoFrame::adopt(reference, {});
    av_frame_free(&reference);
    const MediaVideoFrame planes = decoded.toRec709Planes();
    ASSERT_TRUE(planes.isRec709Planes());
    // Clipped samples cannot live in the decoded buffer, which must keep its own values; the copy
    // made below then has to get these same planes and not a second set.
    EXPECT_FALSE(planes.sharesBuffer(decoded));
    const MediaVideoFrame copy = decoded;
    EXPECT_TRUE(copy.toRec709Planes().sharesBuffer(planes));
    // The general conversion's colours clipped, as codes.
    const FrameImage image = decoded.toFrameImage();
    const auto encoded = [](float light) { return std::clamp(SrgbTransfer::toEncoded(light), 0.0f, 1.0f); };
    // One column from each half, both far from the split, so that their chroma is that of a flat
    // area.
    for (const int x : {4, 50}) {
        SCOPED_TRACE(x);
        // The picture's rows count from the bottom, so plane row 10 is picture row 36 - 1 - 10 =
        // 25.
        const Rgba value = image.mat().ptr<Rgba>(36 - 1 - 10)[x];
        const float r = encoded(value.r), g = encoded(value.g), b = encoded(value.b);
        // The BT.709 equations forwards, from clipped R'G'B' to codes; 1.8556 is 2 * (1 - 0.0722)
        // and 1.5748 is 2 * (1 - 0.2126). The yellow clips to about 1, 1, 0.08, so its luma is
        // near 0.934 and its codes become roughly 220, 25 and 137 in place of 230, 20 and 150.
        const float luma = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        EXPECT_NEAR(planes.plane(0)[10 * planes.bytesPerLine(0) + x], 16 + 219 * luma, 1.0);
        EXPECT_NEAR(planes.plane(1)[5 * planes.bytesPerLine(1) + x / 2], 128 + 224 * (b - luma) / 1.8556f, 1.0);
        EXPECT_NEAR(planes.plane(2)[5 * planes.bytesPerLine(2) + x / 2], 128 + 224 * (r - luma) / 1.5748f, 1.0);
    }
    // The grey's 250 must come down to exactly the white code, without the tolerance of the checks
    // above.
    EXPECT_EQ(planes.plane(0)[10 * planes.bytesPerLine(0) + 4], 235);
}

// A title is laid over in linear light where it covers, like the general path does.
TEST(VideoDirectPlanesTest, ATitleOverFootageMatchesTheGeneralPath)
{
    // An even canvas and one odd both ways, where the last chroma column and row cover a single
    // luma column or row.
    for (const Geometry::Size canvas : {Geometry::Size{108, 192}, Geometry::Size{193, 109}}) {
        SCOPED_TRACE(canvas.width);
        Scene s = scene(canvas);
        VideoTitle title = OverlayTestSupport::title(QStringLiteral("NEW SINGLE"), 300);
        title.font = QStringLiteral("DejaVu Sans Bold");
        // The snapshots are drawn at 1, so the title has to be on from before that until after it.
        title.start = 0;
        title.end = 5;
        s.titles = {VideoRenderedTitle(title, canvas, VideoTextLayout{0.5, 0.5, 0.8, 0}, std::nullopt)};
        const VideoFrameSnapshot frame = snapshot(s, decodedFrame(160, 90));
        MediaPixelBuffer direct = blank(canvas);
        ASSERT_TRUE(VideoDirectPlanes::draw(frame, direct));
        const MediaPixelBuffer expected = general(frame);
        const Difference d = difference(direct, expected);
        // One code more than plain footage is allowed, as the title's samples also go through
        // linear light and back.
        EXPECT_LE(d.worst, 3);
        EXPECT_LE(d.mean, 0.5);
        // The title is there.
        s.titles.clear();
        // Without this, a title missing from both paths would satisfy the bounds above. The same
        // footage drawn without it must differ strongly somewhere.
        MediaPixelBuffer footage = blank(canvas);
        ASSERT_TRUE(VideoDirectPlanes::draw(snapshot(s, decodedFrame(160, 90)), footage));
        EXPECT_GE(difference(direct, footage).worst, 50);
    }
}

// Around the lettering the footage keeps its own values, even in colours that do not come back
// the same from linear light: only the samples a title draws on (and the chroma of their 2 × 2
// blocks) change.
TEST(VideoDirectPlanesTest, ATitleChangesOnlyTheSamplesItDrawsOn)
{
    // The canvas has the size of the source, so no resampling blurs which samples belong to the
    // title.
    const Geometry::Size canvas{160, 90};
    MediaPixelBuffer planes = MediaPixelBuffer::create(QSize(160, 90), MediaPixelFormat::yuv420p, bt709);
    const std::uint8_t saturated[3] = {230, 20, 150}; // a yellow past the edge of the gamut
    for (int plane = 0; plane < 3; ++plane) {
        const int rows = plane == 0 ? 90 : 45;
        // Adding 0 to 2 by row gives neighbouring rows different codes, so a drawing that mixed up
        // rows would show.
        for (int y = 0; y < rows; ++y)
            std::fill_n(planes.mutablePlane(plane) + std::ptrdiff_t(y) * planes.bytesPerLine(plane),
                        plane == 0 ? 160 : 80, std::uint8_t(saturated[plane] + (y % 3)));
    }
    AVFrame* reference = av_frame_clone(planes.avFrame());
    const MediaVideoFrame source = MediaVideoFrame::adopt(reference, {});
    av_frame_free(&reference);

    Scene s = scene(canvas);
    // The reference is a drawing without the title and not the source planes, because these
    // colours are past the gamut and drawing clips them.
    MediaPixelBuffer footage = blank(canvas);
    ASSERT_TRUE(VideoDirectPlanes::draw(snapshot(s, source), footage));
    VideoTitle title = OverlayTestSupport::title(QStringLiteral("NEW SINGLE"), 300);
    title.font = QStringLiteral("DejaVu Sans Bold");
    title.start = 0;
    title.end = 5;
    s.titles = {VideoRenderedTitle(title, canvas, VideoTextLayout{0.5, 0.5, 0.8, 0}, std::nullopt)};
    MediaPixelBuffer titled = blank(canvas);
    ASSERT_TRUE(VideoDirectPlanes::draw(snapshot(s, source), titled));

    // The title's own picture at the time of the snapshot tells which pixels it covers.
    const FrameImage picture = s.titles[0].frame(1)->frame();
    ASSERT_FALSE(picture.isNull());
    // Any non-zero pixel counts as drawn on, even a faint edge. The picture counts rows from the
    // bottom and the planes from the top, so plane row 0 is picture row 89.
    const auto drawnAt = [&](int x, int row) { return picture.pixel(x, 89 - row) != Rgba{}; };
    int kept = 0, changed = 0;
    for (int row = 0; row < 90; ++row)
        for (int x = 0; x < 160; ++x) {
            const std::uint8_t a = titled.plane(0)[row * titled.bytesPerLine(0) + x];
            const std::uint8_t b = footage.plane(0)[row * footage.bytesPerLine(0) + x];
            if (drawnAt(x, row)) {
                // A covered sample may happen to keep its value, so these are only counted and not
                // required to differ.
                changed += a != b;
                continue;
            }
            // An ASSERT stops at the first wrong sample, where an EXPECT could report up to 14400.
            ASSERT_EQ(a, b) << "luma " << x << ", " << row;
            ++kept;
        }
    for (int plane = 1; plane < 3; ++plane)
        for (int row = 0; row < 45; ++row)
            for (int x = 0; x < 80; ++x) {
                // Chroma sample x, row serves luma columns 2x and 2x + 1 in rows 2 * row and 2 *
                // row + 1. For 10, 5 these are columns 20 and 21 in rows 10 and 11, and one
                // covered pixel among the four is enough to let it change.
                if (drawnAt(2 * x, 2 * row) || drawnAt(2 * x + 1, 2 * row) || drawnAt(2 * x, 2 * row + 1)
                    || drawnAt(2 * x + 1, 2 * row + 1))
                    continue;
                ASSERT_EQ(titled.plane(plane)[row * titled.bytesPerLine(plane) + x],
                          footage.plane(plane)[row * footage.bytesPerLine(plane) + x])
                    << "chroma " << plane << ": " << x << ", " << row;
            }
    // Both counts guard against an empty comparison, with a title that drew nothing or one that
    // covered everything.
    EXPECT_GT(changed, 100);
    EXPECT_GT(kept, 100);
}

// Anything that changes colours beyond what a table of codes holds, moves the picture off the
// axes or leaves part of the canvas uncovered takes the general path; the direct path writes
// nothing then.
TEST(VideoDirectPlanesTest, OtherFramesTakeTheGeneralPath)
{
    struct Case {
        const char* name;
        std::function<void(Scene&)> change;
    };
    // Each change starts from 160 x 90 footage on a 96 x 54 canvas, a reduction by 1.67 which the
    // direct path takes, so the change alone is what makes it decline.
    const Case cases[] = {
        {"layer opacity", [](Scene& s) { s.layers[0].opacity = 0.5; }},
        {"layer blur", [](Scene& s) { s.layers[0].videoEffects.blur = 4; }},
        {"rotation", [](Scene& s) { s.layers[0].rotation = 10; }},
        {"layer scale", [](Scene& s) { s.layers[0].scale = 0.8; }},
        {"fit with bars",
         [](Scene& s) {
             // Fitted whole into 96 x 96, the footage is 96 x 54 and leaves 42 rows uncovered.
             s.layers[0].framing.fill = false;
             s.canvas = {96, 96};
         }},
        {"track blend mode",
         [](Scene& s) {
             // The track carries the layer's timelineTrackID; with another id the blend mode would
             // belong to no layer, and the case would test nothing.
             VideoTimelineTrack track(s.layers[0].timelineTrackID, QStringLiteral("V"), VideoTrackKind::video);
             track.blendMode = VideoBlendMode::screen;
             s.design.tracks.append(track);
         }},
        {"guided canvas", [](Scene& s) { s.output = Geometry::Size{30, 54}; }},
        {"framing crop", [](Scene& s) { s.layers[0].framing.crop = VideoCrop{0.1, 0.05, 0.2, 0.15}; }},
        {"two layers", [](Scene& s) { s.layers.append(s.layers[0]); }},
        {"shrunk by more than half", [](Scene& s) { s.canvas = {60, 34}; }},
    };
    const MediaVideoFrame source = decodedFrame(160, 90);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Scene s = scene({96, 54});
        test.change(s);
        const VideoFrameSnapshot frame = snapshot(s, source);
        // Sized after the change, because some cases replace the canvas. Both buffers start out
        // black, so a write made before the path declined would show as a difference.
        MediaPixelBuffer untouched = blank(s.canvas);
        untouched.fillBlack();
        MediaPixelBuffer buffer = blank(s.canvas);
        buffer.fillBlack();
        EXPECT_FALSE(VideoDirectPlanes::draw(frame, buffer));
        EXPECT_EQ(difference(buffer, untouched).worst, 0);
    }
    // A frame already converted to linear light goes the general way too.
    const Scene s = scene({96, 54});
    // Here the picture sits in the member for linear images, and there are no decoded planes to
    // draw from.
    const VideoFrameSnapshot converted{1, snapshot(s, source).instruction, {{1, source.toFrameImage()}}, {}};
    MediaPixelBuffer buffer = blank({96, 54});
    EXPECT_FALSE(VideoDirectPlanes::draw(converted, buffer));
}

// A BGRA buffer (a preview's) shows exactly its drawing in planes written out, close to the general
// path's BGRA picture; pictures laid over by the caller draw as the slice's own titles do.
TEST(VideoDirectPlanesTest, ABgraBufferShowsThePlanesItWasDrawnIn)
{
    // Turns planes into a QImage through a frame that refers to them, giving the reference for
    // what a BGRA buffer should show.
    const auto bgraOf = [](const MediaPixelBuffer& planes) {
        AVFrame* reference = av_frame_clone(planes.avFrame());
        const MediaVideoFrame view = MediaVideoFrame::adopt(reference, {});
        av_frame_free(&reference);
        return view.toQImage();
    };
    // Goes over all four bytes of a pixel, alpha included. Where the alphas agree, the mean is
    // thus three quarters of the mean over the colours: 1.5 here stands for 2 per colour channel.
    const auto compare = [](const QImage& a, const QImage& b) {
        Difference d;
        qint64 total = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width() * 4; ++x) {
                const int delta = std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x]));
                d.worst = std::max(d.worst, delta);
                total += delta;
            }
        d.mean = double(total) / (4.0 * a.width() * a.height());
        return d;
    };
    for (const Geometry::Size canvas : {Geometry::Size{108, 192}, Geometry::Size{97, 55}}) {
        SCOPED_TRACE(canvas.width);
        Scene s = scene(canvas);
        VideoTitle title = OverlayTestSupport::title(QStringLiteral("NEW SINGLE"), 300);
        title.start = 0;
        title.end = 5;
        const VideoRenderedTitle rendered(title, canvas, VideoTextLayout{0.5, 0.5, 0.8, 0}, std::nullopt);
        const VideoFrameSnapshot footage = snapshot(s, decodedFrame(160, 90));
        const QSize size(int(canvas.width), int(canvas.height));
        MediaPixelBuffer bgra = MediaPixelBuffer::create(size, MediaPixelFormat::bgra, {});
        const std::optional<VideoRenderedTitle::Image> picture = rendered.frame(1);
        ASSERT_TRUE(picture);
        // This scene has no titles yet, so the lettering comes only from the picture handed over
        // by the caller; the second drawing below gets it from the slice.
        ASSERT_TRUE(VideoDirectPlanes::draw(footage, bgra, VideoDirectPlanes::Ways::graded, {picture->frame()}));

        s.titles = {rendered};
        const VideoFrameSnapshot titled = snapshot(s, decodedFrame(160, 90));
        MediaPixelBuffer planes = blank(canvas);
        ASSERT_TRUE(VideoDirectPlanes::draw(titled, planes));
        // The QImage wraps the buffer's memory without copying it, so bgra must stay alive while
        // shown is in use. ARGB32 lies in memory as B, G, R, A on little-endian machines.
        const QImage shown(bgra.plane(0), bgra.width(), bgra.height(), bgra.bytesPerLine(0), QImage::Format_ARGB32);
        EXPECT_LE(compare(shown, bgraOf(planes)).worst, 1);

        // Off by the rounding of the Y'CbCr codes, and along the lettering's edges by the chroma that a
        // 2 × 2 block shares.
        QImage general(size, QImage::Format_ARGB32);
        // From here to the end of the loop body, general names this picture and hides the function
        // of that name. The snapshot's own composition is written into it with the image's stride.
        FramePlanes::writeBgra(titled.image(), size.width(), size.height(), general.bits(), int(general.bytesPerLine()));
        const Difference d = compare(shown, general);
        EXPECT_LE(d.worst, 32);
        EXPECT_LE(d.mean, 1.5);
    }
}

// Each resampled pixel is the 1/256 bilinear blend of its four source taps (edges repeated): chroma
// of its codes, rounded once, luma of their light, encoded back: checked value by value on noise,
// against the blend written out per pixel.
TEST(VideoDirectPlanesTest, ResampleBlendsTheFourTapsOfEachPixel)
{
    // The seed starts anew for each frame, so a case does not depend on those before it. Luma lies
    // from 20 to 219 and chroma from 126 to 130.
    const auto noiseFrame = [](int width, int height) {
        MediaPixelBuffer planes = MediaPixelBuffer::create(QSize(width, height), MediaPixelFormat::yuv420p, bt709);
        std::uint32_t seed = 12345;
        for (int plane = 0; plane < 3; ++plane) {
            const int rows = plane == 0 ? height : (height + 1) / 2, columns = plane == 0 ? width : (width + 1) / 2;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < columns; ++x) {
                    seed = seed * 1664525u + 1013904223u;
                    // Luma from black to almost white, chroma near grey: colours the blends serve
                    // (clipped ones and colour edges are made again as the general way makes them).
                    planes.mutablePlane(plane)[std::ptrdiff_t(y) * planes.bytesPerLine(plane) + x] =
                        std::uint8_t(plane == 0 ? 20 + (seed >> 24) % 200 : 126 + (seed >> 24) % 5);
                }
        }
        AVFrame* reference = av_frame_clone(planes.avFrame());
        const MediaVideoFrame frame = MediaVideoFrame::adopt(reference, {});
        av_frame_free(&reference);
        return frame;
    };
    // Maps black, 16, to 0 and white, 235, to 1 before the transfer curve is undone.
    const auto light = [](int code) { return double(SrgbTransfer::toLinear(float((code - 16) / 219.0))); };
    // The source index pair and weight of target index i along one axis.
    struct Tap {
        // The blend takes 256 - weight parts of first and weight parts of second.
        int first, second, weight;
    };
    // Maps the centre of target pixel i into the source. With a step of 0.5625 and an origin of
    // 40.5, pixel 0 lands at 0.28125 + 40.5 - 0.5 = 40.28125: source 40 with 184 parts and 41 with
    // 72 parts of 256.
    const auto tap = [](int i, int count, double step, double origin) {
        double p = (i + 0.5) * step + origin - 0.5;
        // Positions before the first or after the last sample stay on that sample, which repeats
        // the edge. In the case 64 wide, target column 69 lands at 69.6 and is held at 63.
        p = p > 0 ? std::min(p, count - 1.0) : 0;
        const int i0 = int(p);
        const int w = int(std::lround((p - i0) * 256));
        const int i1 = std::min(i0 + 1, count - 1);
        // A fraction close to 1 rounds to 256, which is the next sample alone, so it is written as
        // that sample with weight 0. At the last sample both indices are the same.
        return w == 256 ? Tap{i1, i1, 0} : Tap{i0, w == 0 ? i0 : i1, w};
    };
    struct Case {
        const char* name;
        QSize source, target;
        VideoDirectPlanes::Scaling scaling;
    };
    // Each scaling gives the steps in x and y, then the origins. Whole steps with even origins
    // give weight 0 in luma and chroma alike: the last case blends nowhere, and the one before it
    // only between rows.
    const Case cases[] = {
        {"portrait crop, enlarged", {192, 108}, {108, 192}, {0.5625, 0.5625, 40.5, 0}},
        {"shrunk by almost half", {192, 108}, {100, 56}, {1.92, 1.9286, 0, 0}},
        {"odd sizes, off centre", {161, 91}, {97, 55}, {1.3, 1.31, 3.25, 1.75}},
        {"taps past the right and bottom edges", {64, 36}, {70, 40}, {1.0, 1.0, 0.6, 0.4}},
        {"whole columns, blended rows", {96, 54}, {48, 40}, {1.0, 0.9, 20, 0.3}},
        {"a plain copy", {96, 54}, {48, 30}, {1.0, 1.0, 10, 6}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const MediaVideoFrame frame = noiseFrame(test.source.width(), test.source.height());
        MediaPixelBuffer buffer = MediaPixelBuffer::create(test.target, MediaPixelFormat::yuv420p, bt709);
        // Called directly with the scaling of the case, so the blend is checked apart from how
        // scaling() arrives at its numbers.
        VideoDirectPlanes::resample(frame, test.scaling, buffer);
        const VideoDirectPlanes::Scaling& s = test.scaling;
        int wrong = 0;
        // Once a plane has a wrong sample the later planes are skipped, and only the first wrong
        // one is reported.
        for (int plane = 0; plane < 3 && wrong == 0; ++plane) {
            const bool luma = plane == 0;
            const int width = luma ? test.target.width() : (test.target.width() + 1) / 2;
            const int height = luma ? test.target.height() : (test.target.height() + 1) / 2;
            const int sourceWidth = luma ? frame.width() : (frame.width() + 1) / 2;
            const int sourceHeight = luma ? frame.height() : (frame.height() + 1) / 2;
            // Source and target chroma are both halved, so the step stays the same and only the
            // origin is halved: 40.5 in luma is 20.25 in chroma.
            const double originX = luma ? s.originX : s.originX / 2, originY = luma ? s.originY : s.originY / 2;
            const auto at = [&](int y, int x) {
                return int(frame.plane(plane)[std::ptrdiff_t(y) * frame.bytesPerLine(plane) + x]);
            };
            for (int y = 0; y < height; ++y) {
                const Tap row = tap(y, sourceHeight, s.stepY, originY);
                for (int x = 0; x < width; ++x) {
                    const Tap column = tap(x, sourceWidth, s.stepX, originX);
                    const int actual = buffer.plane(plane)[std::ptrdiff_t(y) * buffer.bytesPerLine(plane) + x];
                    int expected = 0;
                    if (luma) {
                        // Luma is blended as light, first between the rows and then between the
                        // columns, and encoded just once at the end.
                        const double fy = row.weight / 256.0, fx = column.weight / 256.0;
                        const double left = light(at(row.first, column.first)) * (1 - fy)
                                            + light(at(row.second, column.first)) * fy;
                        const double right = light(at(row.first, column.second)) * (1 - fy)
                                             + light(at(row.second, column.second)) * fy;
                        const double blend = std::clamp(left * (1 - fx) + right * fx, 0.0, 1.0);
                        expected = int(std::lround(16 + 219 * SrgbTransfer::toEncoded(float(blend))));
                    } else {
                        // Chroma blends the codes as integers. The weights multiply to 65536 in
                        // all, so adding 32768 before the shift rounds to nearest. Codes 126 and
                        // 130 side by side with a column weight of 64 give (32256 * 192 + 33280 *
                        // 64 + 32768) >> 16 = 127.
                        const int left = at(row.first, column.first) * (256 - row.weight)
                                         + at(row.second, column.first) * row.weight;
                        const int right = at(row.first, column.second) * (256 - row.weight)
                                          + at(row.second, column.second) * row.weight;
                        expected = (left * (256 - column.weight) + right * column.weight + 32768) >> 16;
                    }
                    // Light is blended in whole steps of 1/32767.
                    if (std::abs(actual - expected) > (luma ? 1 : 0) && wrong++ == 0)
                        ADD_FAILURE() << "plane " << plane << " at " << x << ", " << y << ": " << actual << " not "
                                      << expected;
                }
            }
        }
    }
}
