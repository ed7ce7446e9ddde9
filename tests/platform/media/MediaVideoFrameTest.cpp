/*
 * Feeds AVFrames of known content to MediaVideoFrame and checks what comes out as a linear
 * FrameImage, as a QImage and as BGRA bytes. randomFrame fills the input through setSample and
 * sampleAt reads codes back; both follow FFmpeg's pixel descriptor, so one table of layouts,
 * matrices and ranges can drive three of the tests. Expected values are either worked out in
 * doubles or taken from a second route to the same picture. Frame and QImage rows count from the
 * top, FrameImage rows from the bottom, so a comparison across the two must flip y. The last test
 * calls MediaFrameScaling directly.
 */
#include "platform/image/ImageConversion.h"
#include "platform/image/SrgbTransfer.h"
#include "platform/media/MediaFrameScaling.h"
#include "platform/media/MediaVideoFrame.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Drops one reference to the pixel buffers, not the buffers themselves: they live on while a clone
// or an adopted frame still refers to them. av_frame_free wants the address of a pointer, and the
// by-value parameter supplies one.
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
using OwnedFrame = std::unique_ptr<AVFrame, FrameDeleter>;

// Reads the first component only, so it stands for the whole format just where all components have
// the same depth, as in the formats passed here.
int depthOf(AVPixelFormat format)
{
    return av_pix_fmt_desc_get(format)->comp[0].depth;
}

// Sample `component` (0 Y, 1 Cb, 2 Cr) of the pixel at (x, y) of a Y'CbCr frame.
int sampleAt(const AVFrame* frame, int component, int x, int y)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    const AVComponentDescriptor& c = d->comp[component];
    if (component > 0) {
        // Pixels of one block share a chroma sample. In 4:2:0, pixels (6, 4) and (7, 5) both read
        // chroma (3, 2); in 4:1:1 four columns share one.
        x >>= d->log2_chroma_w;
        y >>= d->log2_chroma_h;
    }
    // step and offset are in bytes, which lets one expression serve planar, interleaved and 16-bit
    // layouts. Cr of pixel (5, 2) in NV12 is chroma (2, 1): plane 1, one linesize down, offset 1
    // plus 2 × step 2, so byte 5 of that row.
    const uint8_t* row = frame->data[c.plane] + ptrdiff_t(y) * frame->linesize[c.plane] + c.offset + x * c.step;
    // The descriptor's shift is not applied, so a sample must sit in the low bits of its word, as
    // it does in the planar 10-bit formats used here.
    return c.depth > 8 ? *reinterpret_cast<const uint16_t*>(row) : *row;
}

// Sets the sample of `component` that the pixel at (x, y) reads.
void setSample(AVFrame* frame, int component, int x, int y, int value)
{
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
    const AVComponentDescriptor& c = d->comp[component];
    if (component > 0) {
        x >>= d->log2_chroma_w;
        y >>= d->log2_chroma_h;
    }
    // Must mirror the addressing of sampleAt. Writing chroma through one pixel changes it for
    // every pixel of the same block.
    uint8_t* row = frame->data[c.plane] + ptrdiff_t(y) * frame->linesize[c.plane] + c.offset + x * c.step;
    if (c.depth > 8)
        *reinterpret_cast<uint16_t*>(row) = uint16_t(value);
    else
        *row = uint8_t(value);
}

// A frame of random legal Y'CbCr values.
OwnedFrame randomFrame(AVPixelFormat format, int width, int height, AVColorSpace matrix, AVColorRange range)
{
    OwnedFrame frame(av_frame_alloc());
    frame->format = format;
    frame->width = width;
    frame->height = height;
    frame->colorspace = matrix;
    frame->color_range = range;
    // Format and size have to be set before this call, which computes the planes from them.
    // Alignment 0 lets FFmpeg pad the rows, so code walking them must step by linesize, not by
    // width. EXPECT is used because ASSERT needs a function returning void.
    EXPECT_GE(av_frame_get_buffer(frame.get(), 0), 0);
    const AVPixFmtDescriptor* d = av_pix_fmt_desc_get(format);
    // Stretches 8-bit limits to the format's depth: at 10 bits the scale is 4, giving video luma
    // 64 to 940 and chroma 64 to 960.
    const int scale = 1 << (depthOf(format) - 8);
    const bool full = range == AVCOL_RANGE_JPEG;
    // A fixed seed makes each run draw the same picture, so a failure can be reproduced.
    std::mt19937 random(11);
    // Luma and chroma are drawn independently, so many pixels fall outside the RGB cube. The round
    // trip to the same codes therefore needs a linear image that keeps values below 0 and above 1.
    std::uniform_int_distribution<int> luma(full ? 0 : 16 * scale, full ? 255 * scale : 235 * scale);
    std::uniform_int_distribution<int> chroma(full ? 0 : 16 * scale, full ? 255 * scale : 240 * scale);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            setSample(frame.get(), 0, x, y, luma(random));
    for (int y = 0; y < height >> d->log2_chroma_h; ++y) {
        for (int x = 0; x < width >> d->log2_chroma_w; ++x) {
            // The loops count chroma samples while setSample takes pixels and shifts them down
            // again, so the position is shifted up first: 4:2:0 chroma (3, 2) goes in as pixel (6,
            // 4).
            setSample(frame.get(), 1, x << d->log2_chroma_w, y << d->log2_chroma_h, chroma(random));
            setSample(frame.get(), 2, x << d->log2_chroma_w, y << d->log2_chroma_h, chroma(random));
        }
    }
    return frame;
}

// Luma weights of red and blue. Green takes the rest, so the three sum to 1: for BT.709, 1 −
// 0.2126 − 0.0722 = 0.7152.
struct Coefficients {
    double kr, kb;
};

Coefficients coefficients(MediaColorMatrix matrix)
{
    switch (matrix) {
    case MediaColorMatrix::bt601: return {0.299, 0.114};
    case MediaColorMatrix::bt2020: return {0.2627, 0.0593};
    default: return {0.2126, 0.0722};
    }
}

// The format, matrix and range tag the source frame; carried is the pixel format expected after
// adopt, which can differ from the source's, as with yuvj420p carried as yuv420p.
struct ConversionCase {
    const char* name;
    AVPixelFormat format;
    AVColorSpace matrix;
    AVColorRange range;
    MediaPixelFormat carried;
};

const ConversionCase conversionCases[] = {
    {"yuv420p 709 video", AV_PIX_FMT_YUV420P, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, MediaPixelFormat::yuv420p},
    {"yuv422p 601 video", AV_PIX_FMT_YUV422P, AVCOL_SPC_SMPTE170M, AVCOL_RANGE_MPEG, MediaPixelFormat::yuv422p},
    {"yuv444p 709 full", AV_PIX_FMT_YUV444P, AVCOL_SPC_BT709, AVCOL_RANGE_JPEG, MediaPixelFormat::yuv444p},
    {"yuvj420p untagged small", AV_PIX_FMT_YUVJ420P, AVCOL_SPC_UNSPECIFIED, AVCOL_RANGE_UNSPECIFIED,
     MediaPixelFormat::yuv420p},
    {"nv12 709 video", AV_PIX_FMT_NV12, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG, MediaPixelFormat::nv12},
    {"yuv420p10 2020 video", AV_PIX_FMT_YUV420P10LE, AVCOL_SPC_BT2020_NCL, AVCOL_RANGE_MPEG,
     MediaPixelFormat::yuv420p10},
    {"yuv422p10 709 full", AV_PIX_FMT_YUV422P10LE, AVCOL_SPC_BT709, AVCOL_RANGE_JPEG, MediaPixelFormat::yuv422p10},
    {"yuv444p10 601 video", AV_PIX_FMT_YUV444P10LE, AVCOL_SPC_BT470BG, AVCOL_RANGE_MPEG, MediaPixelFormat::yuv444p10},
};

} // namespace

// Linear light back through the one transfer curve and the frame's own matrix gives the codes it
// came with: an untouched frame leaves the pipeline as it came in.
TEST(MediaVideoFrame, ConvertsToLinearLightAndBackToTheSameCodes)
{
    for (const ConversionCase& c : conversionCases) {
        OwnedFrame source = randomFrame(c.format, 32, 16, c.matrix, c.range);
        const AVFrame* original = source.get();
        // A clone refers to the same buffers, which is what lets the plane(0) check below prove
        // that no pixels were copied. It is taken before adopt, so the original codes stay
        // readable whatever adopt does to source.
        OwnedFrame reference(av_frame_clone(original));
        const MediaVideoFrame frame = MediaVideoFrame::adopt(source.get(), MediaTime{2000});
        ASSERT_FALSE(frame.isNull()) << c.name;
        EXPECT_EQ(frame.pixelFormat(), c.carried) << c.name;
        EXPECT_EQ(frame.time(), MediaTime{2000});
        EXPECT_EQ(frame.plane(0), reference->data[0]) << "adopting copies no pixels: " << c.name;

        const FrameImage image = frame.toFrameImage();
        ASSERT_EQ(image.extent(), (PixelRect{0, 0, 32, 16})) << c.name;
        const auto [kr, kb] = coefficients(frame.matrix());
        const bool full = frame.colorTags().range == MediaColorRange::full;
        // At 10 bits scale is 4 and levels 1023; at 8 bits they are 1 and 255.
        const double scale = 1 << (frame.bitDepth() - 8);
        const double levels = (1 << frame.bitDepth()) - 1;
        double worst = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Frame rows run top down, image rows bottom up.
                const Rgba p = image.row(15 - y)[x];
                EXPECT_EQ(p.a, 1.0f);
                const double r = SrgbTransfer::toEncoded(p.r), g = SrgbTransfer::toEncoded(p.g),
                             b = SrgbTransfer::toEncoded(p.b);
                const double luma = kr * r + (1 - kr - kb) * g + kb * b;
                // The divisors bring both differences to the range −0.5 to 0.5. Pure blue has luma
                // kb, so cb is (1 − kb) / (2 × (1 − kb)) = 0.5.
                const double cb = (b - luma) / (2 * (1 - kb)), cr = (r - luma) / (2 * (1 - kr));
                // Video range puts luma 0.5 at 16 + 109.5 = 125.5 in 8 bits and at 64 + 438 = 502
                // in 10. A cb of 0.25 gives 128 + 56 = 184 in 8 bits. Full range keeps the chroma
                // centre at 128 × scale but spreads over all levels.
                const double codes[3] = {full ? luma * levels : 16 * scale + luma * 219 * scale,
                                         128 * scale + cb * (full ? levels : 224 * scale),
                                         128 * scale + cr * (full ? levels : 224 * scale)};
                // Each pixel is held against the chroma sample of its own block. Neighbouring
                // samples are random, so a conversion that interpolated chroma between blocks
                // would miss the limit of one code.
                for (int component = 0; component < 3; ++component)
                    worst = std::max(worst, std::abs(codes[component] - sampleAt(reference.get(), component, x, y)));
            }
        }
        EXPECT_LE(worst, 1.0) << c.name;

        // The 8-bit view agrees with the linear image encoded for display.
        const QImage bytes = frame.toQImage();
        const QImage viaImage = ImageConversion::toQImage(image);
        ASSERT_EQ(bytes.size(), QSize(32, 16));
        EXPECT_EQ(bytes.format(), QImage::Format_ARGB32_Premultiplied);
        int worstByte = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb a = bytes.pixel(x, y), b = viaImage.pixel(x, y);
                worstByte = std::max({worstByte, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        }
        EXPECT_LE(worstByte, 1) << c.name;
    }
}

// A part converts to exactly the pixels the whole conversion has there, chroma of odd edges and
// layouts with their own subsampling included.
TEST(MediaVideoFrame, ConvertsOnlyAPartWithTheSamePixels)
{
    // Parts are in image coordinates, y upwards. The first starts at x 3, whose 4:2:0 chroma also
    // belongs to x 2, and at y 5, which is frame row 10 and shares chroma with row 11, outside the
    // part.
    const PixelRect parts[] = {
        {3, 5, 9, 7},     // odd corner: chroma shared with pixels outside the part
        {0, 0, 32, 16},   // the whole
        {20, 9, 40, 40},  // clipped at the right and the top
        {-4, -2, 6, 3},   // clipped at the left and the bottom
        {31, 15, 1, 1},
    };
    for (const ConversionCase& c : conversionCases) {
        OwnedFrame source = randomFrame(c.format, 32, 16, c.matrix, c.range);
        const MediaVideoFrame frame = MediaVideoFrame::adopt(source.get(), {});
        const FrameImage whole = frame.toFrameImage();
        for (const PixelRect& part : parts) {
            const FrameImage image = frame.toFrameImage(part);
            // The result keeps its place in the picture instead of moving to the origin, so the
            // same x and y address both images. {20, 9, 40, 40} becomes {20, 9, 12, 7}, and {-4,
            // -2, 6, 3} becomes {0, 0, 2, 1}.
            const PixelRect expected = part.intersected(whole.extent());
            ASSERT_EQ(image.extent(), expected) << c.name;
            for (int y = expected.y; y < expected.maxY(); ++y)
                for (int x = expected.x; x < expected.maxX(); ++x)
                    ASSERT_EQ(image.pixel(x, y), whole.pixel(x, y)) << c.name << " at " << x << ", " << y;
        }
        EXPECT_TRUE(frame.toFrameImage(PixelRect{40, 0, 4, 4}).isNull()) << "outside the picture: " << c.name;
    }
}

TEST(MediaVideoFrame, UntaggedFramesTakeTheMatrixOfTheirSize)
{
    const MediaColorTags untagged;
    EXPECT_EQ(untagged.effectiveMatrix(720, 576), MediaColorMatrix::bt601);
    EXPECT_EQ(untagged.effectiveMatrix(1280, 720), MediaColorMatrix::bt709);
    // An upright picture as narrow as the 720 × 576 one above still gets BT.709, so width alone
    // cannot decide.
    EXPECT_EQ(untagged.effectiveMatrix(720, 1280), MediaColorMatrix::bt709);
    EXPECT_EQ(untagged.effectiveMatrix(3840, 2160), MediaColorMatrix::bt709);
    const MediaColorTags tagged{MediaColorMatrix::bt601};
    // A stated matrix wins over the size, which alone would give BT.709 here.
    EXPECT_EQ(tagged.effectiveMatrix(1920, 1080), MediaColorMatrix::bt601);
}

TEST(MediaVideoFrame, CopiesShareTheDecodedBuffer)
{
    OwnedFrame source = randomFrame(AV_PIX_FMT_YUV420P, 16, 16, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG);
    const MediaVideoFrame frame = MediaVideoFrame::adopt(source.get(), {});
    const MediaVideoFrame first = frame;
    MediaVideoFrame second;
    // Assignment is tried besides the copy construction above, as both must share the buffer.
    second = first;
    EXPECT_TRUE(first.sharesBuffer(second));
    EXPECT_EQ(first.plane(0), second.plane(0));
    EXPECT_EQ(first.avFrame(), second.avFrame());
    EXPECT_FALSE(first.sharesBuffer(MediaVideoFrame()));
}

TEST(MediaVideoFrame, ResamplesIntoATargetSize)
{
    // A flat colour stays that colour at any size.
    OwnedFrame source = randomFrame(AV_PIX_FMT_YUV420P, 64, 32, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG);
    // Overwrites the random codes, keeping the tags and the allocation. Chroma planes of 64 × 32
    // in 4:2:0 are 32 × 16, and rows are filled one by one because linesize may exceed the width.
    for (AVFrame* f = source.get(); int plane : {0, 1, 2})
        for (int y = 0; y < (plane ? 16 : 32); ++y)
            std::fill_n(f->data[plane] + y * f->linesize[plane], plane ? 32 : 64, plane == 0 ? 120 : plane == 1 ? 90 : 170);
    const MediaVideoFrame frame = MediaVideoFrame::adopt(source.get(), {});
    const Rgba whole = frame.toFrameImage().pixel(10, 10);
    // Halves the picture, shrinks it to an odd size with no whole ratio, and enlarges it.
    for (const QSize size : {QSize(32, 16), QSize(7, 3), QSize(128, 64)}) {
        const FrameImage image = frame.toFrameImage(size.width(), size.height());
        ASSERT_EQ(image.extent(), (PixelRect{0, 0, size.width(), size.height()}));
        const Rgba p = image.pixel(size.width() / 2, size.height() / 2);
        EXPECT_NEAR(p.r, whole.r, 2e-3) << size.width();
        EXPECT_NEAR(p.g, whole.g, 2e-3) << size.width();
        EXPECT_NEAR(p.b, whole.b, 2e-3) << size.width();
        EXPECT_EQ(frame.toQImage(size.width(), size.height()).size(), size);
    }
}

TEST(MediaVideoFrame, CarriesAlphaAndConvertsOtherLayoutsOnce)
{
    // BGRA with straight alpha, as an animated picture decodes.
    OwnedFrame bgra(av_frame_alloc());
    bgra->format = AV_PIX_FMT_BGRA;
    bgra->width = 2;
    bgra->height = 1;
    ASSERT_GE(av_frame_get_buffer(bgra.get(), 0), 0);
    // Bytes run blue, green, red, alpha, and the single row needs no linesize.
    const uint8_t pixels[8] = {0, 0, 255, 128, 255, 255, 255, 0}; // half-covered red, clear white
    std::copy(pixels, pixels + 8, bgra->data[0]);
    const MediaVideoFrame picture = MediaVideoFrame::adopt(bgra.get(), {});
    EXPECT_EQ(picture.pixelFormat(), MediaPixelFormat::bgra);
    const FrameImage image = picture.toFrameImage();
    const Rgba red = image.pixel(0, 0);
    EXPECT_NEAR(red.a, 128 / 255.0, 1e-6);
    // Linear images are premultiplied: full red times 128/255 equals the alpha. For the same
    // reason the clear white pixel below loses its colour.
    EXPECT_NEAR(red.r, red.a, 1e-6);
    EXPECT_EQ(image.pixel(1, 0), Rgba{});
    const QImage view = picture.toQImage();
    EXPECT_EQ(view.format(), QImage::Format_ARGB32_Premultiplied);
    // QImage::pixel returns the stored premultiplied word for this format, hence 128 and not 255.
    // The view multiplies encoded values by alpha; encoding the linear product 0.502 instead would
    // give about 188.
    EXPECT_EQ(view.pixel(0, 0), qRgba(128, 0, 0, 128));

    // Packed RGB is carried as BGRA; 4:1:1 Y'CbCr as 4:4:4.
    OwnedFrame rgb(av_frame_alloc());
    rgb->format = AV_PIX_FMT_RGB24;
    rgb->width = 4;
    rgb->height = 2;
    ASSERT_GE(av_frame_get_buffer(rgb.get(), 0), 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            std::copy_n(std::array<uint8_t, 3>{200, 100, 50}.data(), 3, rgb->data[0] + y * rgb->linesize[0] + 3 * x);
    const MediaVideoFrame converted = MediaVideoFrame::adopt(rgb.get(), {});
    EXPECT_EQ(converted.pixelFormat(), MediaPixelFormat::bgra);
    // The last pixel of the second row is right only if the padded source rows were followed. qRgb
    // also demands alpha 255, which RGB24 does not store.
    EXPECT_EQ(converted.toQImage().pixel(3, 1), qRgb(200, 100, 50));

    OwnedFrame yuv411 = randomFrame(AV_PIX_FMT_YUV411P, 16, 4, AVCOL_SPC_BT709, AVCOL_RANGE_MPEG);
    const int luma = sampleAt(yuv411.get(), 0, 5, 2);
    const MediaVideoFrame planar = MediaVideoFrame::adopt(yuv411.get(), {});
    EXPECT_EQ(planar.pixelFormat(), MediaPixelFormat::yuv444p);
    EXPECT_EQ(planar.colorTags().matrix, MediaColorMatrix::bt709);
    // Going from 4:1:1 to 4:4:4 may resample chroma only; luma has to come through exactly.
    EXPECT_EQ(sampleAt(planar.avFrame(), 0, 5, 2), luma);
}

// Written straight into BGRA words, every matrix and range, odd sizes included, within a code of
// the converted image.
TEST(MediaVideoFrame, WritesBgraWithinACodeOfItsImage)
{
    for (const ConversionCase& c : conversionCases) {
        // The odd size ends on a column and a row whose partners in a 2 × 2 chroma block lie
        // outside the picture.
        for (const QSize size : {QSize(64, 16), QSize(37, 11)}) {
            OwnedFrame source = randomFrame(c.format, size.width(), size.height(), c.matrix, c.range);
            const MediaVideoFrame frame = MediaVideoFrame::adopt(source.get(), {});
            const QImage image = frame.toQImage();
            QImage written(size, QImage::Format_ARGB32);
            // A pixel left unwritten keeps alpha 0 and shows up as a difference of 255. Comparing
            // a straight with a premultiplied image byte by byte works because these pixels are
            // opaque, where the two forms coincide.
            written.fill(Qt::transparent);
            frame.writeBgra(written.bits(), written.bytesPerLine());
            int worst = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < 4 * size.width(); ++x)
                    worst = std::max(worst, std::abs(int(written.constScanLine(y)[x]) - int(image.constScanLine(y)[x])));
            EXPECT_LE(worst, 1) << c.name << " " << size.width();
        }
    }
}

// A 2160p picture spread over several threads scales as on one (a frame over memory of its own is
// scaled on one), the range and matrix change reaching every slice.
TEST(MediaVideoFrame, LargePicturesScaleOnSeveralThreadsAsOnOne)
{
    OwnedFrame source = randomFrame(AV_PIX_FMT_YUV420P10LE, 3840, 2160, AVCOL_SPC_BT2020_NCL, AVCOL_RANGE_MPEG);
    // Sets up the same target over two kinds of memory: without own, FFmpeg allocates
    // reference-counted buffers; with it, the planes point into the vector and the frame owns
    // nothing, so the vector must neither grow nor go away while the frame is in use.
    const auto target = [](AVFrame* frame, std::vector<uint8_t>* own) {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = 1706;
        frame->height = 960;
        if (!own)
            return av_frame_get_buffer(frame, 0) >= 0;
        // The planes take 1706 × 960 + 2 × 853 × 480 = 2,456,640 bytes, within the 3,275,520
        // reserved. Rows are packed with no padding.
        own->assign(size_t(1706) * 960 * 2, 0);
        frame->data[0] = own->data();
        frame->data[1] = own->data() + 1706 * 960;
        frame->data[2] = frame->data[1] + 853 * 480;
        frame->linesize[0] = 1706;
        frame->linesize[1] = frame->linesize[2] = 853;
        return true;
    };
    for (const bool smooth : {false, true}) {
        OwnedFrame threaded(av_frame_alloc()), single(av_frame_alloc());
        std::vector<uint8_t> memory;
        ASSERT_TRUE(target(threaded.get(), nullptr));
        ASSERT_TRUE(target(single.get(), &memory));
        // Both calls take the same arguments apart from the target, so any difference comes from
        // how the work was carried out.
        MediaFrameScaling::scale(source.get(), MediaColorMatrix::bt2020, false, threaded.get(), MediaColorMatrix::bt709,
                                 true, smooth, true);
        MediaFrameScaling::scale(source.get(), MediaColorMatrix::bt2020, false, single.get(), MediaColorMatrix::bt709,
                                 true, smooth, true);
        // Counting gives one figure per pass in place of a failure for each differing sample. Each
        // side steps by its own linesize, since only the vector's rows are sure to be packed.
        int differing = 0;
        for (int plane = 0; plane < 3; ++plane)
            for (int y = 0; y < (plane ? 480 : 960); ++y)
                for (int x = 0; x < (plane ? 853 : 1706); ++x)
                    differing += threaded->data[plane][y * threaded->linesize[plane] + x]
                                 != single->data[plane][y * single->linesize[plane] + x];
        EXPECT_EQ(differing, 0) << smooth;
    }
}
