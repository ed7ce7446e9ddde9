/*
 * Pins the conversion between seconds and audio frames at 48,000 frames a second, in both
 * directions, with ties, NaN, infinities and the longest duration among the inputs.
 */
#include "platform/media/MediaAudio.h"

#include <gtest/gtest.h>

#include <limits>

TEST(MediaAudio, FrameCountRoundsHalfAwayFromZero)
{
    // 1.0 / 96000 is half a frame, so 0.99 of it is 0.495 frames and rounds to 0, just short of a
    // tie.
    const struct {
        double seconds;
        qint64 frames;
    } cases[] = {
        {1.0, 48000},
        {2.5, 120000},
        {0.00390625, 188},   // 187.5 frames
        {-0.00390625, -188}, // -187.5 frames
        {1.0 / 96000 * 0.99, 0},
        {0.0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<qint64>::max()},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<qint64>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MediaAudio::frameCount(c.seconds), c.frames) << c.seconds;
}

TEST(MediaAudio, LongestDurationStillFitsSixtyFourBits)
{
    EXPECT_GT(MediaAudio::frameCount(MediaAudio::maximumSeconds), 0);
    EXPECT_LT(MediaAudio::frameCount(MediaAudio::maximumSeconds), std::numeric_limits<qint64>::max());
    EXPECT_DOUBLE_EQ(MediaAudio::seconds(72000), 1.5);
}
