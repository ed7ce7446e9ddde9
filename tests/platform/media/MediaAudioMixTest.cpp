/*
 * Checks how volume ramps turn into a level at a given time, and how that level is applied to
 * interleaved samples. Ramps are set on the parameters of one track, and a mix finds those
 * parameters by track number. Later calls win over earlier ones, so the order of the set calls
 * matters.
 */
#include "platform/media/MediaAudioMix.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

MediaTime sec(double seconds)
{
    return MediaTime::fromSeconds(seconds);
}

// The second argument is a duration, not an end: span(4, 2) covers 4 s to 6 s.
MediaTimeRange span(double start, double duration)
{
    return {sec(start), sec(duration)};
}

} // namespace

TEST(MediaAudioMix, RampsAreLinearAndHoldTheirLastValue)
{
    MediaAudioMixInputParameters parameters(3);
    EXPECT_FLOAT_EQ(parameters.volume(sec(0.5)), 1.0f);

    parameters.setVolumeRamp(0, 1, span(0, 1));
    parameters.setVolumeRamp(1, 0.25f, span(4, 2));
    // At 3 s the first ramp's end value still holds. At 5 s, halfway through the second, the level
    // is 1 + (0.25 - 1) × 0.5 = 0.625.
    const struct {
        double at;
        float volume;
    } cases[] = {{0, 0}, {0.5, 0.5f}, {0.999, 0.999f}, {1, 1}, {3, 1}, {5, 0.625f}, {6, 0.25f}, {60, 0.25f}};
    for (const auto& c : cases)
        EXPECT_NEAR(parameters.volume(sec(c.at)), c.volume, 1e-5) << c.at;

    // Before the first ramp the level is 1, however late the ramp starts.
    MediaAudioMixInputParameters late(4);
    late.setVolumeRamp(0.2f, 0.2f, span(2, 1));
    EXPECT_FLOAT_EQ(late.volume(sec(1)), 1.0f);
    late.setVolume(0.5f, sec(10));
    // setVolume is a step at its time, not a ramp towards it, so 0.2 holds right up to 10 s.
    EXPECT_FLOAT_EQ(late.volume(sec(5)), 0.2f);
    EXPECT_FLOAT_EQ(late.volume(sec(10)), 0.5f);
}

TEST(MediaAudioMix, ALaterRampOverridesWhereItOverlaps)
{
    MediaAudioMixInputParameters parameters(1);
    parameters.setVolumeRamp(0, 1, span(0, 1));
    parameters.setVolumeRamp(1, 0, span(9, 1));
    parameters.setVolumeRamp(0, 0, span(0, 10));
    // 20 s lies after all ramps and takes the end value of the one set last.
    for (double at : {0.0, 0.5, 1.0, 5.0, 9.5, 10.0, 20.0})
        EXPECT_FLOAT_EQ(parameters.volume(sec(at)), 0.0f) << at;

    // Copies are values: the mix keeps what it was given.
    MediaAudioMix mix;
    MediaAudioMixInputParameters fade(2);
    fade.setVolumeRamp(1, 0, span(0, 2));
    mix.inputParameters.append(fade);
    fade.setVolumeRamp(0, 0, span(0, 2));
    ASSERT_NE(mix.parameters(2), nullptr);
    EXPECT_FLOAT_EQ(mix.parameters(2)->volume(sec(1)), 0.5f);
    EXPECT_EQ(mix.parameters(5), nullptr);
}

TEST(MediaAudioMix, AppliesTheVolumeToEverySampleAtItsTime)
{
    MediaAudioMixInputParameters parameters(1);
    parameters.setVolumeRamp(0, 1, span(0, 1));
    // Two seconds of stereo: frame n has its samples at 2n and 2n + 1, so index 24000 * 2 is the
    // left sample at 0.5 s.
    std::vector<float> samples(2 * 48000 * 2, 1.0f);
    parameters.applyVolume(0, samples.data(), 96000, 2);
    EXPECT_FLOAT_EQ(samples[0], 0.0f);
    EXPECT_NEAR(samples[24000 * 2], 0.5f, 1e-6);
    EXPECT_NEAR(samples[24000 * 2 + 1], 0.5f, 1e-6);
    EXPECT_NEAR(samples[12000 * 2], 0.25f, 1e-6);
    EXPECT_FLOAT_EQ(samples[48000 * 2], 1.0f);
    EXPECT_FLOAT_EQ(samples.back(), 1.0f);

    // Frames are placed by their absolute position.
    std::vector<float> block(4, 1.0f);
    // The position applies to the block's first frame: 36000 / 48000 = 0.75 s, and the ramp gives
    // 0.75 there.
    parameters.applyVolume(36000, block.data(), 2, 2);
    EXPECT_NEAR(block[0], 0.75f, 1e-6);
}
