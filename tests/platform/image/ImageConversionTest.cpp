/*
 * Checks conversion between frames, which hold linear premultiplied floats with rows counted
 * upwards, and QImages, which hold sRGB values with rows counted downwards. Raw scan lines are
 * read where the stored bits matter, and round trips show what survives eight bits.
 */
#include "platform/image/ImageAllocation.h"
#include "platform/image/ImageConversion.h"
#include "platform/image/SrgbTransfer.h"

#include "support/FrameImageSamples.h"

#include <QColorSpace>

#include <gtest/gtest.h>

TEST(ImageConversion, ToQImageFlipsRowsEncodesSrgbAndPremultiplies)
{
    // Bottom row red, top row half-covered linear mid grey (sRGB 0.5).
    const float mid = SrgbTransfer::toLinear(0.5f);
    const FrameImage frame = makeImage({5, 7, 2, 2}, [&](int, int y) {
        return y == 7 ? opaque(1, 0, 0) : Rgba{mid * 0.5f, mid * 0.5f, mid * 0.5f, 0.5f};
    });
    const QImage image = ImageConversion::toQImage(frame);
    ASSERT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.colorSpace(), QColorSpace(QColorSpace::SRgb));
    const auto* top = reinterpret_cast<const quint32*>(image.constScanLine(0));
    const auto* bottom = reinterpret_cast<const quint32*>(image.constScanLine(1));
    EXPECT_EQ(bottom[0], 0xFFFF0000u);
    // 0.5 encoded × 0.5 coverage × 255 = 63.75 -> 64, alpha 128.
    EXPECT_EQ(top[1], 0x80404040u);
    EXPECT_TRUE(ImageConversion::toQImage(FrameImage()).isNull());
}

TEST(ImageConversion, APictureWithoutMemoryIsANullImage)
{
    const FrameImage frame = makeImage({0, 0, 4, 3}, [](int, int) { return opaque(1, 1, 1); });
    {
        // The picture has 4 × 3 = 12 pixels. It fails under a shortage of 12 and succeeds under
        // 13, which pins the limit to the exact pixel count; each shortage ends with its scope.
        const ImageAllocation::Shortage shortage(12);
        EXPECT_TRUE(ImageConversion::toQImage(frame).isNull());
    }
    {
        const ImageAllocation::Shortage shortage(13);
        const QImage image = ImageConversion::toQImage(frame);
        EXPECT_EQ(image.size(), QSize(4, 3));
        EXPECT_EQ(image.pixel(3, 2), 0xFFFFFFFFu);
    }
    EXPECT_FALSE(ImageConversion::toQImage(frame).isNull());
}

TEST(ImageConversion, ClampsOutOfRangeValues)
{
    // Pixel 1 carries colour with zero alpha. Premultiplied output can't hold that, so all four
    // bytes must become 0.
    const FrameImage frame = makeImage({0, 0, 3, 1}, [](int x, int) {
        return x == 0 ? opaque(2, -1, 0.5f) : x == 1 ? Rgba{0.2f, 0.2f, 0.2f, 0} : opaque(2, 2, 2);
    });
    const QImage image = ImageConversion::toQImage(frame);
    const auto* row = reinterpret_cast<const quint32*>(image.constScanLine(0));
    EXPECT_EQ(row[0] & 0xFFFF0000u, 0xFFFF0000u);
    EXPECT_EQ(row[0] & 0x0000FF00u, 0u);
    EXPECT_EQ(row[1], 0u);
    EXPECT_EQ(row[2], 0xFFFFFFFFu);
}

TEST(ImageConversion, EightBitImagesRoundTrip)
{
    QImage source(256, 2, QImage::Format_ARGB32);
    for (int x = 0; x < 256; ++x) {
        source.setPixel(x, 0, qRgba(x, 255 - x, x / 2, 255));
        source.setPixel(x, 1, qRgba(200, 100, 50, x));
    }
    const FrameImage frame = ImageConversion::fromQImage(source);
    EXPECT_EQ(frame.extent(), (PixelRect{0, 0, 256, 2}));
    // The QImage's top row is the frame's top row (y = 1).
    EXPECT_NEAR(frame.pixel(255, 1).r, 1.0f, 1e-6f);
    // Green is 255 - x, so column 128 holds 127.
    EXPECT_NEAR(frame.pixel(128, 1).g, SrgbTransfer::linearFromByte(127), 1e-6f);
    EXPECT_NEAR(frame.pixel(10, 0).a, 10 / 255.0f, 1e-6f);
    EXPECT_NEAR(frame.pixel(10, 0).r, SrgbTransfer::linearFromByte(200) * 10 / 255.0f, 1e-6f);

    const QImage back = ImageConversion::toQImage(frame).convertToFormat(QImage::Format_ARGB32);
    for (int x = 0; x < 256; ++x)
        EXPECT_EQ(back.pixel(x, 0), source.pixel(x, 0)) << x;
    // Only the opaque end of the alpha row is compared. At alpha 10 a red of 200 is stored as 200
    // × 10 / 255, about 8, and comes back as 8 × 255 / 10 = 204.
    EXPECT_EQ(back.pixel(255, 1), source.pixel(255, 1));
}

TEST(ImageConversion, DeepImagesKeepTheirPrecision)
{
    QImage source(1, 1, QImage::Format_RGBA64);
    source.setPixelColor(0, 0, QColor::fromRgba64(32768, 0, 65535, 65535));
    const Rgba pixel = ImageConversion::fromQImage(source).pixel(0, 0);
    // A detour through eight bits would turn 32768 / 65535 = 0.50001 into 128 / 255 = 0.50196, far
    // outside this tolerance.
    EXPECT_NEAR(pixel.r, SrgbTransfer::toLinear(32768 / 65535.0f), 1e-6f);
    EXPECT_NEAR(pixel.b, 1.0f, 1e-6f);
    EXPECT_TRUE(ImageConversion::fromQImage(QImage()).isNull());
}
