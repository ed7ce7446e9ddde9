#include "platform/image/Compositing.h"

#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

TEST(CompositingSourceOut, KeepsTheLayerWhereTheBackdropIsNot)
{
    // Layer: 3 pixels wide; backdrop: opaque over column 0, half over column 1, outside at column 2
    // and also over a column left of the layer, which does not widen the result.
    const FrameImage layer = FrameImage::filled({0, 0, 3, 1}, {0.4f, 0.2f, 0.1f, 0.8f});
    FrameImage backdrop = FrameImage::filled({-1, 0, 3, 1}, opaque(1, 1, 1));
    backdrop.setPixel(1, 0, {0.5f, 0.5f, 0.5f, 0.5f});

    const FrameImage out = Compositing::sourceOut(layer, backdrop);
    EXPECT_EQ(out.extent(), layer.extent());
    EXPECT_PIXEL_NEAR(out.pixel(0, 0), (Rgba{0, 0, 0, 0}), 1e-6f);
    EXPECT_PIXEL_NEAR(out.pixel(1, 0), (Rgba{0.2f, 0.1f, 0.05f, 0.4f}), 1e-6f);
    EXPECT_PIXEL_NEAR(out.pixel(2, 0), (Rgba{0.4f, 0.2f, 0.1f, 0.8f}), 1e-6f);

    EXPECT_TRUE(Compositing::sourceOut(layer, FrameImage()).sharesBuffer(layer));
}
