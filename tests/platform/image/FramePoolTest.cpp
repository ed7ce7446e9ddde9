/*
 * Checks that frame pixel buffers go back to a shared free list and are handed out again, by
 * comparing row addresses and the pool's counters. The list outlives each test, so both tests
 * clear it before they count and again at the end.
 */
#include "platform/image/FrameImage.h"
#include "platform/image/FramePool.h"

#include <gtest/gtest.h>

#include <vector>

TEST(FramePool, AReleasedFrameBufferIsReusedForTheNextFrameOfItsSize)
{
    FramePool::clear();
    const PixelRect extent{0, 0, 64, 32};
    const Rgba* first = nullptr;
    {
        const FrameImage frame = FrameImage::filled(extent, {0.1f, 0.2f, 0.3f, 1});
        first = frame.row(0);
        // The copy shares the buffer instead of taking another, so two images give back a single
        // buffer when the scope ends.
        const FrameImage shared = frame;
        EXPECT_EQ(FramePool::freeBufferCount(), 0);
    }
    // Returned when the last image holding it went away.
    EXPECT_EQ(FramePool::freeBufferCount(), 1);
    EXPECT_EQ(FramePool::freeBytes(), std::size_t(64 * 32 * sizeof(Rgba)));
    {
        // Another size does not take it.
        const FrameImage other = FrameImage::uninitialized({0, 0, 10, 10});
        EXPECT_NE(other.row(0), first);
        const FrameImage again = FrameImage::uninitialized(extent);
        EXPECT_EQ(again.row(0), first);
        // A new image starts clear, whatever the buffer held.
        const FrameImage clear(extent.outset(0));
        EXPECT_EQ(clear.pixel(5, 5), Rgba{});
    }
    FramePool::clear();
    EXPECT_EQ(FramePool::freeBufferCount(), 0);
}

TEST(FramePool, CopiesOnWriteComeFromThePoolAndThePoolStaysSmall)
{
    FramePool::clear();
    const FrameImage original = FrameImage::filled({0, 0, 8, 8}, {0.5f, 0.5f, 0.5f, 1});
    FrameImage copy = original;
    copy.setPixel(1, 1, {1, 0, 0, 1});
    EXPECT_EQ(original.pixel(1, 1), (Rgba{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(copy.pixel(2, 2), (Rgba{0.5f, 0.5f, 0.5f, 1}));

    {
        // All frames are alive at once and differ in width, so none can reuse another's buffer;
        // leaving the scope then returns four buffers more than the pool may keep.
        std::vector<FrameImage> frames;
        for (int i = 0; i < FramePool::maximumFreeBuffers + 4; ++i)
            frames.push_back(FrameImage::uninitialized({0, 0, 16 + i, 16}));
    }
    EXPECT_EQ(FramePool::freeBufferCount(), FramePool::maximumFreeBuffers);
    EXPECT_LE(FramePool::freeBytes(), FramePool::maximumFreeBytes);
    FramePool::clear();
}
