/*
 * Checks what a VideoFrameInstruction keeps and derives from its constructor arguments, without
 * composing a frame. The builders make layers that carry a frozen image, a RED source or neither,
 * which decides the source tracks the instruction asks for. The tests read the values back
 * directly and through a MediaVideoComposition that finds the instruction by time. The last test
 * covers titles, which the constructor draws itself when it is given no list.
 */
#include "render/compositor/VideoFrameInstruction.h"

#include "OverlayTestSupport.h"

#include "platform/media/MediaVideoComposition.h"

#include <gtest/gtest.h>

#include <memory>

using namespace OverlayTestSupport;

namespace {

const MediaTimeRange slice{MediaTime{0}, MediaTime{120000}};

// With neither a frozen image nor RED, the layer's picture has to come decoded from its track.
VideoFrameLayer composed(qint32 trackID)
{
    VideoFrameLayer layer;
    layer.trackID = trackID;
    return layer;
}

VideoFrameLayer frozen(qint32 trackID)
{
    VideoFrameLayer layer = composed(trackID);
    layer.frozenImage = FrameImage(PixelRect{0, 0, 4, 4});
    return layer;
}

// An empty RED source is enough, because only its presence counts here and nothing is decoded.
VideoFrameLayer red(qint32 trackID)
{
    VideoFrameLayer layer = composed(trackID);
    layer.nativeRED = NativeREDFrameLayer{};
    return layer;
}

VideoDesign withTitle(const VideoTitle& t)
{
    VideoDesign design;
    design.titles = {t};
    return design;
}

} // namespace

TEST(VideoFrameInstructionTest, RequiredSourceTracks)
{
    struct Case {
        const char* name;
        QList<VideoFrameLayer> layers;
        std::optional<qint32> clock;
        QList<qint32> expected;
    };
    // Order and repeats follow the layers. In the fourth case the tracks 1, -1, 1, -2 with clock 9
    // give 1, 1, 9: the frozen and RED layers ask for nothing, and the clock comes after the
    // layers. A clock is requested even when there are no layers.
    const Case cases[] = {
        {"nothing", {}, std::nullopt, {}},
        {"clock only", {}, 9, {9}},
        {"in layer order with repeats", {composed(2), composed(1), composed(2)}, std::nullopt, {2, 1, 2}},
        {"stand-ins skipped, clock last", {composed(1), frozen(-1), composed(1), red(-2)}, 9, {1, 1, 9}},
        {"only stand-ins", {frozen(-1), red(-2)}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const VideoFrameInstruction instruction(slice, c.layers, VideoDesign(), {1080, 1920}, "out", false, QList<VideoRenderedTitle>{},
                                                {}, c.clock);
        EXPECT_EQ(instruction.requiredSourceTrackIDs(), c.expected) << c.name;
        EXPECT_EQ(instruction.clockTrackID(), c.clock) << c.name;
        EXPECT_EQ(instruction.layers().size(), c.layers.size()) << c.name;
    }
}

TEST(VideoFrameInstructionTest, StoresTheSlice)
{
    const VideoFrameInstruction::GraphicImage logo{1, 2, OverlayRaster{QImage(2, 2, QImage::Format_ARGB32_Premultiplied), {3, 4}, {64, 36}}};
    // The shortest argument list, to pin the defaults: an output size equal to the canvas, no
    // caching, no graphics. The object is not const because the animation flag is set after
    // construction.
    auto instruction = std::make_shared<VideoFrameInstruction>(slice, QList<VideoFrameLayer>{composed(5)},
                                                               VideoDesign(), Geometry::Size{1920, 1080}, "out");
    EXPECT_EQ(instruction->timeRange(), slice);
    EXPECT_EQ(instruction->size(), (Geometry::Size{1920, 1080}));
    EXPECT_EQ(instruction->outputSize(), (Geometry::Size{1920, 1080}));
    EXPECT_EQ(instruction->profileID(), "out");
    EXPECT_FALSE(instruction->cacheForInteraction());
    EXPECT_TRUE(instruction->graphicImages().isEmpty());
    EXPECT_EQ(instruction->passthroughTrackID(), 0);
    EXPECT_TRUE(instruction->enablePostProcessing());
    EXPECT_TRUE(instruction->containsTweening());
    EXPECT_FALSE(instruction->rendersAnimatedGraphics());
    instruction->setRendersAnimatedGraphics(true);

    // Handed to a video composition, the platform finds it by time and reads the same members.
    MediaVideoComposition composition;
    // The composition holds the shared pointer, so the lookup returns this very object, and the
    // flag set above can be read through it.
    composition.instructions = {instruction};
    const VideoCompositionInstruction* found = composition.instruction(MediaTime{90000});
    ASSERT_EQ(found, instruction.get());
    EXPECT_EQ(found->requiredSourceTrackIDs(), QList<qint32>{5});
    EXPECT_EQ(found->passthroughTrackID(), 0);
    // The range excludes its end: 90000 lies within 0 to 120000, but 120000 itself finds nothing.
    EXPECT_EQ(composition.instruction(slice.end()), nullptr);
    EXPECT_TRUE(dynamic_cast<const VideoFrameInstruction*>(found)->rendersAnimatedGraphics());

    // With an output size given, the two sizes are kept apart: a 1920 × 1920 canvas and a 1080 ×
    // 1920 output.
    const VideoFrameInstruction guided(slice, {}, VideoDesign(), {1920, 1920}, "out", true, QList<VideoRenderedTitle>{},
                                       {logo}, std::nullopt, Geometry::Size{1080, 1920});
    EXPECT_EQ(guided.size(), (Geometry::Size{1920, 1920}));
    EXPECT_EQ(guided.outputSize(), (Geometry::Size{1080, 1920}));
    EXPECT_TRUE(guided.cacheForInteraction());
    ASSERT_EQ(guided.graphicImages().size(), 1);
    EXPECT_EQ(guided.graphicImages()[0].start, 1);
    EXPECT_EQ(guided.graphicImages()[0].end, 2);
    EXPECT_EQ(guided.graphicImages()[0].image.origin, QPoint(3, 4));
}

TEST(VideoFrameInstructionTest, TitlesRenderedWhenNotGiven)
{
    const VideoTitle plain = title(QStringLiteral("Plain"));
    // No title list is passed, so the constructor draws the design's one title.
    const VideoFrameInstruction drawn(slice, {}, withTitle(plain), {640, 360}, "out");
    ASSERT_EQ(drawn.titleImages().size(), 1);
    EXPECT_EQ(drawn.titleImages()[0].title().id, plain.id);
    EXPECT_TRUE(drawn.titleImages()[0].still());

    // A given list is kept as it is, even an empty one.
    const VideoFrameInstruction given(slice, {}, withTitle(plain), {640, 360}, "out", false,
                                      QList<VideoRenderedTitle>{});
    EXPECT_TRUE(given.titleImages().isEmpty());

    // Titles that cannot be drawn leave the instruction without titles; asked directly, they fail.
    VideoTitle broken = plain;
    // A caption with a 3D configuration is the combination that cannot be drawn.
    broken.threeD = Creator3DTextConfiguration();
    broken.isCaption = true;
    const VideoDesign design = withTitle(broken);
    EXPECT_THROW(VideoFrameInstruction::renderTitles(design, {640, 360}, "out"), UserFacingError);
    // The constructor meets the same failure but does not throw: it drops the titles and keeps the
    // layers, so track 1 is still required.
    const VideoFrameInstruction failed(slice, {composed(1)}, design, {640, 360}, "out");
    EXPECT_TRUE(failed.titleImages().isEmpty());
    EXPECT_EQ(failed.requiredSourceTrackIDs(), QList<qint32>{1});
}
