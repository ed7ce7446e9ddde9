#include "platform/media/MediaPixelBuffer.h"

#include <gtest/gtest.h>

// Narrow YUV frames convert to BGRA without writing past the image's rows (swscale writes in
// wide chunks); the sanitized suite catches any overrun.
TEST(MediaPixelBuffer, NarrowYuvFramesConvertToImagesOfTheirOwnSize)
{
    for (const QSize size : {QSize(2, 2), QSize(4, 2), QSize(8, 2), QSize(14, 6), QSize(34, 4)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        MediaPixelBuffer buffer = MediaPixelBuffer::create(size, MediaPixelFormat::yuv420p, {});
        buffer.fillBlack();
        const QImage image = buffer.toQImage();
        ASSERT_EQ(image.size(), size);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                EXPECT_EQ(image.pixel(x, y), qRgba(0, 0, 0, 255)) << x << "," << y;
    }
}
