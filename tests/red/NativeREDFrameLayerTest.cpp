/*
 * Tests a layer that places a clip on a timeline: it turns a timeline time into a clip time and
 * fetches that clip frame with its own settings and divisor. The first test checks the arithmetic
 * alone and needs no clip; the second follows a time through to decoded pixels and to the errors
 * that come back.
 */
#include "NativeREDTestSupport.h"

#include "red/NativeREDFrameLayer.h"
#include "red/NativeREDMedia.h"

#include "model/REDMediaError.h"

#include "support/FailureMessage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class NativeREDFrameLayerTest : public NativeREDTest::Fixture { };

TEST_F(NativeREDFrameLayerTest, TimelineTimesMapToClipTimes)
{
    NativeREDFrameLayer layer{nullptr, REDRawSettings(), 3, 10, 4, 1};
    struct Case {
        double speed;
        double timelineTime;
        double sourceTime;
    };
    // The clip time is 3 + (time - 10) * speed, and times before 10 count as 10. At speed 0.5,
    // time 14 gives 3 + 4 * 0.5 = 5. Speed 0 holds the frame at 3, and NaN also falls back to 3.
    const Case cases[] = {
        {1, 9, 3},   {1, 10, 3},    {1, 11.5, 4.5}, {2, 11, 5},        {2, -100, 3},
        {0, 10, 3},  {0, 50, 3},    {0.5, 14, 5},   {1, std::nan(""), 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << test.speed << " at " << test.timelineTime);
        layer.speed = test.speed;
        EXPECT_DOUBLE_EQ(layer.sourceTime(test.timelineTime), test.sourceTime);
    }
}

TEST_F(NativeREDFrameLayerTest, TheImageIsTheClipFrameAtTheMappedTime)
{
    REDTest::ClipSpec spec;
    spec.frames = 48;
    spec.fps = 24;
    const auto source = NativeREDMedia::open(clip(folder(), QStringLiteral("clip.R3D"), spec));
    // Clip time 0.5 sits at timeline time 2, with divisor 4 and speed 2. So 2.25 maps to 0.5 +
    // 0.25 * 2 = 1.0, while 4 maps to 4.5, past the 48 / 24 = 2 seconds of the clip.
    NativeREDFrameLayer layer{source, REDRawSettings(), 0.5, 2, 4, 2};

    const REDFrame image = layer.image(2.25); // clip time 1.0: frame 24
    EXPECT_EQ(int(image.row(0)[2]), 24);
    EXPECT_EQ(image.width, 16);
    // Equal pointers show that the layer and a direct request get the same cached frame.
    EXPECT_EQ(image.pixels, source->frame(1.0, REDRawSettings(), 4).pixels);

    // Past the clip's end, and a copy that does not keep the clip's Rec.709 output.
    EXPECT_EQ(failureMessage<REDMediaError>([&] { layer.image(4); }),
              QStringLiteral("The requested RED frame is outside this clip."));
    NativeREDFrameLayer log = layer;
    log.raw.output = REDOutputSpace::srgb;
    // Time 2 maps to 0.5, inside the clip, so only the output space can cause this failure.
    EXPECT_EQ(failureMessage<REDMediaError>([&] { log.image(2); }),
              QStringLiteral("Choose Rec.709 for native RED preview and export."));
    EXPECT_EQ(log.source, source);
}

} // namespace
