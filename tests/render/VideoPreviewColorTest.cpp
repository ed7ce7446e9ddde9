/*
 * Checks the colour space of the preview, the tags that mark a pixel buffer as being in it, and
 * the display sample made from a still image. The tests first pin down the space itself, then use
 * it as the yardstick for converted pixels. Tags are read both from the buffer's own description
 * and from the AVFrame beneath it, since the two have to agree. Buffers start out fully tagged as
 * BT.709, which makes the removal of the matrix visible.
 */
#include "render/compositor/VideoPreviewColor.h"

#include "platform/media/VideoRenderContext.h"

#include <QColorTransform>

#include <gtest/gtest.h>

#include <thread>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

const MediaColorTags bt709Frames{MediaColorMatrix::bt709, MediaColorRange::video, MediaColorPrimaries::bt709,
                                 MediaColorTransfer::bt709};

// The range is left out because a caller that knows the earlier tags has to check it: tagging
// keeps whatever range the buffer had.
void expectPreviewTags(const MediaPixelBuffer& buffer)
{
    EXPECT_EQ(buffer.colorTags().primaries, MediaColorPrimaries::bt709);
    EXPECT_EQ(buffer.colorTags().transfer, MediaColorTransfer::bt709);
    EXPECT_EQ(buffer.colorTags().matrix, MediaColorMatrix::unspecified);
    EXPECT_EQ(buffer.avFrame()->color_primaries, AVCOL_PRI_BT709);
    EXPECT_EQ(buffer.avFrame()->color_trc, AVCOL_TRC_BT709);
    EXPECT_EQ(buffer.avFrame()->colorspace, AVCOL_SPC_UNSPECIFIED);
}

} // namespace

TEST(VideoPreviewColor, SpaceIsOneBt709ObjectForEveryThread)
{
    const QColorSpace* fromOther = nullptr;
    // Both threads may be making the first call, so creation itself can be contested. The join
    // must come before fromOther is read.
    std::thread reader([&] { fromOther = &VideoPreviewColor::space(); });
    const QColorSpace& space = VideoPreviewColor::space();
    reader.join();
    EXPECT_EQ(&space, &VideoPreviewColor::space());
    EXPECT_EQ(&space, fromOther);
    ASSERT_TRUE(space.isValid());
    // BT.709 and sRGB share their primaries and differ in the transfer curve, which is why Qt's
    // sRGB primaries are expected here.
    EXPECT_EQ(space.primaries(), QColorSpace::Primaries::SRgb);

    // The BT.709 curve: linear 0.18 encodes as 1.099 · 0.18^0.45 − 0.099 ≈ 0.409, and the linear
    // toe below 0.018 is 4.5 times the light.
    const QColorTransform toLinear = space.transformationToColorSpace(QColorSpace::SRgbLinear);
    EXPECT_NEAR(toLinear.map(QColor::fromRgbF(0.409f, 0.409f, 0.409f)).redF(), 0.18, 0.003);
    // 0.045 lies on the straight part of the curve: 0.045 / 4.5 = 0.01.
    EXPECT_NEAR(toLinear.map(QColor::fromRgbF(0.045f, 0.045f, 0.045f)).redF(), 0.01, 0.002);
}

TEST(VideoPreviewColor, TagSetsPrimariesAndTransferAndDropsTheMatrix)
{
    // One packed RGB format and one planar YUV format, as the matrix has a meaning for YUV only.
    for (const MediaPixelFormat format : {MediaPixelFormat::bgra, MediaPixelFormat::yuv420p}) {
        MediaPixelBuffer buffer = MediaPixelBuffer::create({16, 4}, format, bt709Frames);
        buffer.fillBlack();
        // Taken before tagging, so the comparison shows that the tags change and the pixels do
        // not.
        const QImage before = buffer.toQImage();
        VideoPreviewColor::tag(buffer);
        expectPreviewTags(buffer);
        EXPECT_EQ(buffer.colorTags().range, MediaColorRange::video);
        EXPECT_EQ(buffer.toQImage(), before);
    }
}

TEST(VideoPreviewColor, ARecycledBufferComesBackWithItsContextsTags)
{
    VideoRenderContext context({4, 4}, MediaPixelFormat::bgra, bt709Frames, 1);
    {
        MediaPixelBuffer buffer = context.newPixelBuffer();
        VideoPreviewColor::tag(buffer);
    }
    const MediaPixelBuffer recycled = context.newPixelBuffer();
    EXPECT_EQ(context.allocatedBuffers(), 1);
    EXPECT_EQ(recycled.colorTags(), bt709Frames);
    EXPECT_EQ(recycled.avFrame()->colorspace, AVCOL_SPC_BT709);
}

TEST(VideoPreviewColor, SampleOfAStillIsShownAtOnce)
{
    QImage pixel(1, 1, QImage::Format_ARGB32);
    pixel.fill(QColor(200, 100, 50));
    // The image is already in the preview space, so no conversion may touch it and the bytes can
    // be compared exactly, in the order blue, green, red, alpha.
    pixel.setColorSpace(VideoPreviewColor::space());
    const std::optional<VideoDisplaySample> sample = VideoPreviewColor::sample(pixel);
    ASSERT_TRUE(sample);
    EXPECT_TRUE(sample->displayImmediately);
    EXPECT_EQ(sample->presentationTime, MediaTime{0});
    EXPECT_EQ(sample->buffer.size(), QSize(1, 1));
    EXPECT_EQ(sample->buffer.pixelFormat(), MediaPixelFormat::bgra);
    expectPreviewTags(sample->buffer);
    const std::uint8_t* bgra = sample->buffer.plane(0);
    EXPECT_EQ(bgra[0], 50);
    EXPECT_EQ(bgra[1], 100);
    EXPECT_EQ(bgra[2], 200);
    EXPECT_EQ(bgra[3], 255);
}

TEST(VideoPreviewColor, SampleDrawsInThePreviewSpaceWithAlphaPremultiplied)
{
    // An sRGB mid grey is converted to the BT.709 curve; half-covered red stays premultiplied.
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(128, 128, 128, 255));
    image.setPixel(1, 0, qRgba(255, 0, 0, 128));
    image.setColorSpace(QColorSpace::SRgb);
    const std::optional<VideoDisplaySample> sample = VideoPreviewColor::sample(image);
    ASSERT_TRUE(sample);
    const std::uint8_t* bgra = sample->buffer.plane(0);
    // Qt's own conversion supplies the expected grey. Its three channels are equal, so checking
    // blue is enough.
    const QColor expected =
        QColorSpace(QColorSpace::SRgb).transformationToColorSpace(VideoPreviewColor::space()).map(QColor(128, 128, 128));
    EXPECT_NEAR(bgra[0], expected.blue(), 1);
    EXPECT_NE(bgra[0], 128);
    EXPECT_EQ(bgra[3], 255);
    // The second pixel starts at byte 4, so its red is byte 6 and its alpha byte 7. Premultiplied
    // red is 255 · 128 / 255 = 128; without premultiplying it would be 255.
    EXPECT_NEAR(bgra[6], 128, 1); // red, premultiplied by half
    EXPECT_EQ(bgra[7], 128);
}

TEST(VideoPreviewColor, NoSampleOfANullImage)
{
    // A null image has no pixels to put in a buffer; the answer is an empty optional and not an
    // error.
    EXPECT_FALSE(VideoPreviewColor::sample(QImage()));
}
