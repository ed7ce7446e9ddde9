/*
 * Follows an output size through the guided layout: a 16:9 working canvas around it, the centred
 * crop of that canvas, the crop as a normalised guide, and the transform and render that scale it
 * to the output. Invalid sizes give an empty canvas size or no rectangle, while render throws. The
 * fixture at the end builds a project with two vertical outputs and changes one thing at a time to
 * see when both can share a composition. That decision rests on what each output finally shows,
 * not on how it is stored.
 */
#include "effects/CreatorGuidedGeometry.h"

#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Geometry::Rect;
using Geometry::Size;
namespace G = CreatorGuidedGeometry;

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Either side may be the bad one. NaN needs its own entry because each ordered comparison with it
// is false, so a plain test for "zero or less" would let it through.
const QList<Size> invalidSizes{{0, 1080}, {1080, 0}, {-1, 1080}, {1080, infinity}, {nan, 1080}, {1080, -infinity}};

TEST(CreatorGuidedGeometry, WorkingCanvasIsTheSmallestWholeUnitCanvasHoldingTheSize)
{
    EXPECT_DOUBLE_EQ(G::aspect, 1.7777777777777777);
    struct Case {
        Size size, canvas;
    };
    // The canvas grows in steps of 32 × 18. For 1080 × 1920 the height decides: 1920 / 18 is
    // 106.67, so 107 steps give 3424 × 1926. Even 1 × 1 gets one whole step.
    for (const Case& c : {Case{{1920, 1080}, {1920, 1080}}, Case{{1080, 1920}, {3424, 1926}}, Case{{1080, 1080}, {1920, 1080}},
                          Case{{1080, 1350}, {2400, 1350}}, Case{{1440, 1080}, {1920, 1080}}, Case{{1000, 1000}, {1792, 1008}},
                          Case{{1, 1}, {32, 18}}}) {
        EXPECT_EQ(G::workingCanvasSize(c.size), c.canvas) << c.size.width << " x " << c.size.height;
    }
    for (const Size& size : invalidSizes)
        EXPECT_EQ(G::workingCanvasSize(size), Size{}) << size.width << " x " << size.height;
}

TEST(CreatorGuidedGeometry, CropRectanglesAndGuidesAreCentredAndUnrounded)
{
    // The crop takes the full height, so its width is 1926 × 1080 / 1920 = 1083.375, and (3424 −
    // 1083.375) / 2 = 1170.3125 is left on each side. Rounding here would shift the crop off
    // centre.
    EXPECT_EQ(G::cropRectangle({3424, 1926}, {1080, 1920}), (Rect{{1170.3125, 0}, {1083.375, 1926}}));
    // Wider than the canvas: full width, centred vertically.
    EXPECT_EQ(G::cropRectangle({1600, 900}, {2000, 1000}), (Rect{{0, 50}, {1600, 800}}));

    struct Case {
        Size output;
        Rect guide;
    };
    // Values are fractions of the canvas. A 9:16 output in a 16:9 canvas is (9/16) / (16/9) =
    // 0.31640625 wide, with half of the remainder, 0.341796875, on the left.
    for (const Case& c : {Case{{1080, 1920}, {{0.341796875, 0}, {0.31640625, 1}}}, Case{{1080, 1080}, {{0.21875, 0}, {0.5625, 1}}},
                          Case{{1080, 1350}, {{0.275, 0}, {0.45, 1}}}, Case{{1440, 1080}, {{0.125, 0}, {0.75, 1}}},
                          Case{{1920, 1080}, {{0, 0}, {1, 1}}}}) {
        const auto guide = G::normalizedGuide({16, 9}, c.output);
        // Stops the test here, because the lines below dereference the guide.
        ASSERT_TRUE(guide) << c.output.width;
        EXPECT_DOUBLE_EQ(guide->minX(), c.guide.minX()) << c.output.width;
        EXPECT_DOUBLE_EQ(guide->minY(), c.guide.minY()) << c.output.width;
        EXPECT_DOUBLE_EQ(guide->size.width, c.guide.size.width) << c.output.width;
        EXPECT_DOUBLE_EQ(guide->size.height, c.guide.size.height) << c.output.width;
    }
}

TEST(CreatorGuidedGeometry, FittedStageIsCentredInTheContainer)
{
    // The width limits the first stage: 1000 × 9 / 16 = 562.5 high, leaving 218.75 above and
    // below. In the second the height limits, so the space is at the left and right.
    EXPECT_EQ(G::fittedStageRect({1000, 1000}, {16, 9}), (Rect{{0, 218.75}, {1000, 562.5}}));
    EXPECT_EQ(G::fittedStageRect({400, 100}, {16, 9}), (Rect{{111.11111111111111, 0}, {177.77777777777777, 100}}));
}

TEST(CreatorGuidedGeometry, InvalidSizesGiveNothingAndRenderThrows)
{
    const FrameImage canvasFrame = FrameImage::filled({0, 0, 64, 36}, opaque(1, 1, 1));
    for (const Size& bad : invalidSizes) {
        EXPECT_FALSE(G::cropRectangle(bad, {1080, 1920}));
        EXPECT_FALSE(G::cropRectangle({3424, 1926}, bad));
        EXPECT_FALSE(G::normalizedGuide({16, 9}, bad));
        EXPECT_FALSE(G::fittedStageRect(bad, {16, 9}));
        EXPECT_FALSE(G::fittedStageRect({100, 100}, bad));
        // Pairs the bad size once with a valid output and once with a valid canvas, so each
        // argument is checked on its own.
        for (const auto& [canvas, output] : {std::pair{bad, Size{18, 32}}, std::pair{Size{64, 36}, bad}}) {
            try {
                G::render(canvasFrame, canvas, output);
                // Reached only if render returned normally; without it a missing exception would
                // go unnoticed.
                ADD_FAILURE() << "render accepted " << bad.width << " x " << bad.height;
            } catch (const G::GeometryError& error) {
                EXPECT_EQ(error.message(), QStringLiteral("The guided canvas or output dimensions are invalid."));
                EXPECT_EQ(error.errorCase(), G::GeometryError::Case::invalidSize);
            }
        }
    }
}

TEST(CreatorGuidedGeometry, OutputTransformMovesTheCropToTheOriginAndScalesIt)
{
    const Geometry::AffineTransform t = G::outputTransform({3424, 1926}, {1080, 1920});
    // The horizontal and vertical scales are both about 0.99688, because the crop already has the
    // output's shape and nothing gets stretched.
    EXPECT_DOUBLE_EQ(t.a, 1080 / 1083.375);
    EXPECT_DOUBLE_EQ(t.d, 1920.0 / 1926);
    // The crop's left edge must land on 0 and its far corner on 1080 × 1920, which fails if the
    // scaling is applied without the matching shift.
    EXPECT_DOUBLE_EQ(t.apply(Geometry::Point{1170.3125, 0}).x, 0);
    EXPECT_DOUBLE_EQ(t.apply(Geometry::Point{1170.3125 + 1083.375, 1926}).x, 1080);
    EXPECT_DOUBLE_EQ(t.apply(Geometry::Point{1170.3125 + 1083.375, 1926}).y, 1920);
}

TEST(CreatorGuidedGeometry, RenderCutsTheOutputFromTheCanvas)
{
    // Left half of a 64 × 36 canvas white, right half uncovered.
    const FrameImage leftHalf = FrameImage::filled({0, 0, 32, 36}, opaque(1, 1, 1));
    // Square output: the crop is x 14 ... 50, scaled by 0.5 to 18 × 18.
    const FrameImage square = G::render(leftHalf, {64, 36}, {18, 18});
    ASSERT_EQ(square.extent(), (PixelRect{0, 0, 18, 18}));
    for (int y : {0, 9, 17}) {
        // The white ends at canvas x 32, which is (32 − 14) × 0.5 = 9 in the output. Columns 0 to
        // 8 are therefore opaque and columns 9 to 17 empty.
        for (int x = 0; x < 18; ++x)
            EXPECT_FLOAT_EQ(square.pixel(x, y).a, x < 9 ? 1.0f : 0.0f) << x << ", " << y;
    }
}

TEST(CreatorGuidedGeometry, RenderShowsNothingOfTheImageOutsideTheCanvas)
{
    // White on the canvas, red beyond its left and right edges.
    const FrameImage wide = makeImage({-8, 0, 80, 36}, [](int x, int) { return x < 0 || x >= 64 ? opaque(1, 0, 0) : opaque(1, 1, 1); });
    // A 2:1 output takes the full canvas width; enlarged, its edge pixels sample next to the edge.
    const FrameImage output = G::render(wide, {64, 36}, {256, 128});
    // The scale is 4, so the centre of output column 0 lies at canvas x 0.125, left of the first
    // canvas pixel's centre at 0.5. Interpolation there would reach the red column at −1 unless
    // the image is confined to the canvas first.
    ASSERT_EQ(output.extent(), (PixelRect{0, 0, 256, 128}));
    for (int y : {0, 64, 127}) {
        for (int x : {0, 1, 128, 254, 255})
            EXPECT_PIXEL_NEAR(output.pixel(x, y), opaque(1, 1, 1), 1e-6f) << x << ", " << y;
    }
}

TEST(CreatorGuidedGeometry, RenderOfAWholeCanvasIsOpaqueToTheOutputEdges)
{
    const Size canvas = G::workingCanvasSize({1080, 1920});
    // The canvas sides are whole numbers, so the casts to int lose nothing.
    const FrameImage frame = makeImage({0, 0, int(canvas.width), int(canvas.height)},
                                       [](int x, int y) { return opaque(float(x % 7) / 7, float(y % 5) / 5, 0.5f); });
    const FrameImage output = G::render(frame, canvas, {1080, 1920});
    ASSERT_EQ(output.extent(), (PixelRect{0, 0, 1080, 1920}));
    // The outermost rows and columns are where sampling could mix in transparent surroundings and
    // lower the alpha. The crop also starts at a fractional x, 1170.3125.
    for (int y : {0, 1, 960, 1918, 1919}) {
        for (int x : {0, 1, 540, 1078, 1079})
            EXPECT_FLOAT_EQ(output.pixel(x, y).a, 1) << x << ", " << y;
    }
}

// Sharing a composition.

class SharedComposition : public ::testing::Test {
protected:
    // Builds the state that the tests start from: Reels is split off so that it has a profile of
    // its own, and the project holds one clip, one title and one graphic.
    void SetUp() override
    {
        design.guidedCanvas = true;
        design.destinations = {VideoDestination::tikTok, VideoDestination::instagramReels, VideoDestination::youtube};
        design.separateDestinations = {VideoDestination::instagramReels};
        for (const VideoOutputProfile& profile : design.profiles()) {
            if (profile.destinations.contains(VideoDestination::tikTok))
                tikTok = profile;
            if (profile.destinations.contains(VideoDestination::instagramReels))
                reels = profile;
        }
        // The tests need two different outputs of the same shape. Otherwise a result could come
        // from comparing an output with itself, or from the aspect instead of the content.
        ASSERT_NE(tikTok.id(), reels.id());
        ASSERT_EQ(tikTok.settings.aspect, reels.settings.aspect);

        VideoClip clip;
        clip.id = QUuid(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        clip.outPoint = clip.sourceDuration = 4;
        design.clips = {clip};
        VideoTitle title;
        title.id = QUuid(2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        title.text = QStringLiteral("Hello");
        design.titles = {title};
        VideoGraphic graphic;
        graphic.id = QUuid(3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        design.graphics = {graphic};
    }

    // Reads the project afresh on each call, so a test can edit it and ask again.
    bool shares() const { return G::sharesComposition(design, tikTok, reels); }
    // Fresh references: the project's lists may be shared with copies taken by earlier calls.
    VideoClip& clip() { return design.clips[0]; }
    VideoTitle& title() { return design.titles[0]; }
    VideoGraphic& graphic() { return design.graphics[0]; }

    VideoDesign design;
    VideoOutputProfile tikTok, reels;
};

TEST_F(SharedComposition, OnlyOnTheGuidedCanvas)
{
    EXPECT_TRUE(G::sharesComposition(design, tikTok, tikTok));
    EXPECT_TRUE(shares());
    design.guidedCanvas = false;
    // Off the guided canvas the answer is no even for an output compared with itself.
    EXPECT_FALSE(G::sharesComposition(design, tikTok, tikTok));
    EXPECT_FALSE(shares());
}

TEST_F(SharedComposition, ClipsCompareByScopeAndResolvedFraming)
{
    clip().destinationScope = QSet<VideoDestination>{VideoDestination::tikTok};
    // The clip now appears in TikTok but not in Reels, so the two outputs differ.
    EXPECT_FALSE(shares());
    clip().destinationScope = QSet<VideoDestination>{VideoDestination::tikTok, VideoDestination::instagramReels};
    EXPECT_TRUE(shares());
    // An empty scope keeps the clip out of both.
    clip().destinationScope = QSet<VideoDestination>{};
    EXPECT_TRUE(shares());
    // An unset scope is not the same as an empty one. The framing cases below need the clip back
    // in both outputs.
    clip().destinationScope.reset();

    const VideoFraming left(true, 0, 0.5, 1, 0, 0, 0);
    clip().frames = {{QStringLiteral("9:16"), left}};
    EXPECT_TRUE(shares());
    // Reels now has an entry of its own with the same value, which shows that framings are
    // compared by value and not by the key they were found under.
    clip().frames.insert(reels.id(), left);
    EXPECT_TRUE(shares());
    clip().frames.insert(reels.id(), VideoFraming(true, 1, 0.5, 1, 0, 0, 0));
    EXPECT_FALSE(shares());
    // The first output's id is also the settings key that the separate output falls back to.
    clip().frames = {{tikTok.id(), VideoFraming(true, 1, 0.5, 1, 0, 0, 0)}};
    EXPECT_TRUE(shares());
    // The default framing equals an empty map's fallback.
    clip().frames = {{reels.id(), VideoFraming()}};
    EXPECT_TRUE(shares());
}

TEST_F(SharedComposition, TitlesIgnoreVariantsAndScopesButNotResolvedLayouts)
{
    // The title has to appear in both outputs, so that what follows depends only on the variant.
    title().destinationScope = QSet<VideoDestination>{VideoDestination::tikTok, VideoDestination::instagramReels};
    // TikTok shows a variant equal to the title but for its scope; Reels the title itself.
    VideoTitle same = title();
    same.destinationScope = QSet<VideoDestination>{VideoDestination::tikTok};
    title().variants = QMap<QString, VideoTitle>{{rawValue(VideoDestination::tikTok), same}};
    EXPECT_TRUE(shares());
    title().variants = QMap<QString, VideoTitle>{{rawValue(VideoDestination::tikTok), same}};
    // The variant now differs in its text, which TikTok shows and Reels doesn't.
    title().variants->first().text = QStringLiteral("Hi");
    EXPECT_FALSE(shares());
    title().variants.reset();

    // The "shared" layout serves both outputs until one has its own entry.
    title().layouts = {{QStringLiteral("shared"), VideoTextLayout{0.3, 0.4, 0.5, 0}}};
    EXPECT_TRUE(shares());
    title().layouts.insert(reels.id(), VideoTextLayout{0.3, 0.4, 0.5, 0});
    EXPECT_TRUE(shares());
    title().layouts.insert(reels.id(), VideoTextLayout{0.3, 0.6, 0.5, 0});
    EXPECT_FALSE(shares());
    // A layout equal to the default fallback.
    title().layouts = {{tikTok.id(), VideoTextLayout{}}};
    EXPECT_TRUE(shares());

    title().layouts.clear();
    // With the layouts cleared, only visibility differs: the title is shown in Reels alone.
    title().destinationScope = QSet<VideoDestination>{VideoDestination::instagramReels};
    EXPECT_FALSE(shares());
}

TEST_F(SharedComposition, GraphicsCompareByResolvedLayout)
{
    // Equals the layout that Reels gets without an entry of its own, so the outputs still match.
    graphic().layouts = {{tikTok.id(), VideoGraphicLayout{0.5, 0.5, 0.5, 0.5, 0}}};
    EXPECT_TRUE(shares());
    // Only the last value changes, from 0 to 10. Sharing ends, so unlike a clip's framing, a
    // graphic layout stored under the first output's id doesn't carry over to Reels.
    graphic().layouts.insert(tikTok.id(), VideoGraphicLayout{0.5, 0.5, 0.5, 0.5, 10});
    EXPECT_FALSE(shares());
    graphic().layouts = {{QStringLiteral("shared"), VideoGraphicLayout{0.2, 0.2, 0.3, 0.3, 0}}};
    EXPECT_TRUE(shares());
}

} // namespace
