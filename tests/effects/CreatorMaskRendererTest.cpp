/*
 * Covers putting a creator mask on a frame: validation, polygon coverage, feathering, the raster
 * cache and person masks. Most tests go through `apply` and read pixels back, while `polygon` is
 * called directly where the cache itself is examined. The cache outlives a single test, so each
 * test that inspects it uses its own range of `square` indices, and the eviction tests draw enough
 * rasters to push older ones out. Frames have their origin at the bottom left but mask points
 * count from the top left, which decides the rows that are probed.
 */
#include "effects/CreatorMaskRenderer.h"
#include "effects/VideoBackgroundEffects.h"
#include "model/VideoEffectError.h"

#include "platform/vision/PersonSegmenter.h"

#include "support/FailureMessage.h"
#include "support/FrameImageSamples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

using Mode = CreatorMaskConfiguration::Mode;

const QString validationMessage =
    QStringLiteral("Use 3\u201364 mask points inside the source image and a feather from 0 to 8%.");
const QString sizeMessage = QStringLiteral("This source is too large for the mask workspace.");
// Fully opaque, so the alpha of a masked pixel is the mask's coverage itself.
const Rgba colour = opaque(0.2f, 0.5f, 0.8f);

CreatorMaskConfiguration polygonMask(QList<CreatorMaskPoint> points, double feather = 0, bool inverted = false)
{
    CreatorMaskConfiguration mask(Mode::polygon);
    mask.points = std::move(points);
    mask.feather = feather;
    mask.inverted = inverted;
    return mask;
}

// A distinct square outline per index, all inside the unit square.
QList<CreatorMaskPoint> square(int index)
{
    // `index / 40` is an integer division: squares step 0.01 to the right and, after forty of
    // them, 0.005 down. Index 517 gives left 0.37 and top 0.06.
    const double left = 0.01 * (index % 40), top = 0.005 * (index / 40);
    return {{left, top}, {left + 0.5, top}, {left + 0.5, top + 0.5}, {left, top + 0.5}};
}

float alphaAt(const FrameImage& image, int x, int y)
{
    return image.pixel(x, y).a;
}

QList<CreatorMaskRenderer::RasterKey> cachedKeys()
{
    // The order is that of the cache, oldest raster first.
    QList<CreatorMaskRenderer::RasterKey> keys;
    for (const CreatorMaskRenderer::RasterEntry& entry : CreatorMaskRenderer::cachedRasters())
        keys.append(entry.key);
    return keys;
}

qint64 cachedPixels()
{
    qint64 total = 0;
    for (const CreatorMaskRenderer::RasterEntry& entry : CreatorMaskRenderer::cachedRasters())
        total += entry.cost;
    return total;
}

// Answers every segmentation with the upper half of the picture (top rows first) as people.
class UpperHalfSegmenter : public PersonSegmenter {
public:
    cv::Mat segment(const cv::Mat& rgba) override
    {
        // Row 0 is the top of the picture: of 80 rows, 0 to 39 become 255 and the rest stay 0.
        cv::Mat mask(rgba.size(), CV_8UC1, cv::Scalar(0));
        mask.rowRange(0, rgba.rows / 2).setTo(255);
        return mask;
    }
};

} // namespace

TEST(CreatorMaskRenderer, NoOrSwitchedOffConfigurationKeepsTheFrameButIsStillValidated)
{
    const FrameImage frame = FrameImage::filled({0, 0, 40, 20}, colour);
    // A shared buffer shows that the frame is handed back without copying pixels.
    EXPECT_TRUE(CreatorMaskRenderer::apply(frame, std::nullopt).sharesBuffer(frame));

    CreatorMaskConfiguration off(Mode::polygon);
    off.enabled = false;
    EXPECT_TRUE(CreatorMaskRenderer::apply(frame, off).sharesBuffer(frame));

    off.points = {{0.1, 0.1}, {0.9, 0.9}};
    // The mask is still switched off, yet its two points are refused, so being off does not skip
    // validation.
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { CreatorMaskRenderer::apply(frame, off); }), validationMessage);
    CreatorMaskConfiguration feathered(Mode::polygon);
    feathered.feather = 0.0801;
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { CreatorMaskRenderer::apply(frame, feathered); }),
              validationMessage);
}

TEST(CreatorMaskRenderer, FrameSidesMustBeOneTo16384Pixels)
{
    const CreatorMaskConfiguration mask(Mode::polygon);
    for (const PixelRect extent : {PixelRect{0, 0, 16385, 1}, PixelRect{0, 0, 1, 16385}, PixelRect{}}) {
        const FrameImage frame(extent);
        EXPECT_EQ(failureMessage<VideoEffectError>([&] { CreatorMaskRenderer::apply(frame, mask); }), sizeMessage)
            << extent.width << " x " << extent.height;
    }
    // The second frame is offset by 5, which shows that the limit applies to its sides and not to
    // its far edge at 5 + 16384.
    for (const PixelRect extent : {PixelRect{0, 0, 16384, 1}, PixelRect{5, 5, 1, 16384}}) {
        const FrameImage masked = CreatorMaskRenderer::apply(FrameImage::filled(extent, colour), mask);
        EXPECT_EQ(masked.extent(), extent);
    }
}

TEST(CreatorMaskRenderer, PolygonKeepsTheInsideOrWhenInvertedTheOutside)
{
    // x from 40 to 160 and, from the top, 15 to 85 of a 200 × 100 frame.
    const FrameImage frame = FrameImage::filled({0, 0, 200, 100}, colour);
    for (const bool inverted : {false, true}) {
        const FrameImage masked =
            CreatorMaskRenderer::apply(frame, polygonMask(CreatorMaskConfiguration::rectangle(), 0, inverted));
        ASSERT_EQ(masked.extent(), frame.extent());
        const Rgba inside = inverted ? Rgba{} : colour, outside = inverted ? colour : Rgba{};
        EXPECT_PIXEL_NEAR(masked.pixel(100, 50), inside, 1e-6f) << inverted;
        // These probes fix a half-open range: x from 40 to 159 is inside, 39 and 160 are not. Rows
        // 15 to 84 are the same counted from the top or the bottom, so the direction of y is not
        // tested here.
        EXPECT_PIXEL_NEAR(masked.pixel(40, 15), inside, 1e-6f) << inverted;
        EXPECT_PIXEL_NEAR(masked.pixel(159, 84), inside, 1e-6f) << inverted;
        EXPECT_PIXEL_NEAR(masked.pixel(39, 50), outside, 1e-6f) << inverted;
        EXPECT_PIXEL_NEAR(masked.pixel(160, 50), outside, 1e-6f) << inverted;
        EXPECT_PIXEL_NEAR(masked.pixel(100, 14), outside, 1e-6f) << inverted;
        EXPECT_PIXEL_NEAR(masked.pixel(100, 85), outside, 1e-6f) << inverted;
    }
    // The frame itself is untouched.
    EXPECT_PIXEL_NEAR(frame.pixel(5, 5), colour, 0);
}

TEST(CreatorMaskRenderer, PointsAreMeasuredFromTheTopLeftOfTheSource)
{
    const FrameImage frame = FrameImage::filled({0, 0, 100, 80}, colour);
    // The source's top-left quarter; images have their origin at the bottom left.
    const FrameImage masked =
        CreatorMaskRenderer::apply(frame, polygonMask({{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}}));
    // The upper half of the source is rows 40 to 79 of the image, so y = 70 is inside and y = 10
    // is not.
    EXPECT_EQ(alphaAt(masked, 10, 70), 1.0f);
    EXPECT_EQ(alphaAt(masked, 10, 10), 0.0f);
    EXPECT_EQ(alphaAt(masked, 70, 70), 0.0f);
}

TEST(CreatorMaskRenderer, PartlyCoveredEdgePixelsGetTheirCoveredArea)
{
    // Left edge at x = 0.25 × 10 = 2.5: pixel 2 is half covered.
    const FrameImage masked = CreatorMaskRenderer::apply(FrameImage::filled({0, 0, 10, 10}, colour),
                                                         polygonMask({{0.25, 0}, {1, 0}, {1, 1}, {0.25, 1}}));
    EXPECT_EQ(alphaAt(masked, 1, 5), 0.0f);
    // The tolerance is one step of an 8-bit value.
    EXPECT_NEAR(alphaAt(masked, 2, 5), 0.5f, 1.0f / 255);
    EXPECT_EQ(alphaAt(masked, 3, 5), 1.0f);
}

TEST(CreatorMaskRenderer, FrameIsMaskedInItsOwnCoordinatesAndKeepsItsExtent)
{
    // The frame covers x 100 to 299 and y 50 to 149, so the outline spans x 140 to 260 and y 65 to
    // 135. The two transparent probes lie 10 pixels in from opposite corners.
    const PixelRect extent{100, 50, 200, 100};
    const FrameImage masked = CreatorMaskRenderer::apply(FrameImage::filled(extent, colour),
                                                         polygonMask(CreatorMaskConfiguration::rectangle()));
    EXPECT_EQ(masked.extent(), extent);
    EXPECT_PIXEL_NEAR(masked.pixel(200, 100), colour, 1e-6f);
    EXPECT_EQ(alphaAt(masked, 110, 60), 0.0f);
    EXPECT_EQ(alphaAt(masked, 290, 140), 0.0f);
}

TEST(CreatorMaskRenderer, SelfCrossingStarLeavesItsCentreOutside)
{
    // Five points of a star joined every second point: the centre is covered twice.
    QList<CreatorMaskPoint> star;
    for (int k = 0; k < 5; ++k) {
        // Starts at the top and turns by 4π/5 = 144° each time, two fifths of the circle, so the
        // sides cross.
        const double angle = -M_PI / 2 + k * 4 * M_PI / 5;
        star.append({0.5 + 0.45 * std::cos(angle), 0.5 + 0.45 * std::sin(angle)});
    }
    const FrameImage masked = CreatorMaskRenderer::apply(FrameImage::filled({0, 0, 200, 200}, colour),
                                                         polygonMask(star));
    // Two windings are an even count, which the even-odd rule leaves out; a non-zero rule would
    // fill the centre.
    EXPECT_EQ(alphaAt(masked, 100, 100), 0.0f);
    // The top arm (y from the top 0.05 to 0.3) is inside.
    EXPECT_EQ(alphaAt(masked, 100, 200 - 40), 1.0f);
    // Beside the arm, outside the star.
    EXPECT_EQ(alphaAt(masked, 60, 200 - 20), 0.0f);
}

TEST(CreatorMaskRenderer, FeatherSoftensTheEdgeByTheShorterSide)
{
    const FrameImage frame = FrameImage::filled({0, 0, 400, 200}, colour);
    // Edge at x = 80; the shorter side is 200 pixels.
    const QList<CreatorMaskPoint> right{{0.2, 0}, {1, 0}, {1, 1}, {0.2, 1}};
    // 0.02 × 200 = 4 and 0.08 × 200 = 16 pixels; measuring by the longer side would double both.
    const FrameImage soft = CreatorMaskRenderer::apply(frame, polygonMask(right, 0.02));
    const FrameImage softer = CreatorMaskRenderer::apply(frame, polygonMask(right, 0.08));
    for (const FrameImage* masked : {&soft, &softer}) {
        EXPECT_GT(alphaAt(*masked, 79, 100), 0.05f);
        EXPECT_LT(alphaAt(*masked, 79, 100), 0.5f);
        EXPECT_GT(alphaAt(*masked, 80, 100), 0.5f);
        EXPECT_LT(alphaAt(*masked, 80, 100), 0.95f);
        // Pixels 79 and 80 lie equally far on either side of the edge, so a symmetric blur gives
        // them values that add up to 1.
        EXPECT_NEAR(alphaAt(*masked, 79, 100) + alphaAt(*masked, 80, 100), 1.0f, 1e-3f);
        // Colours stay premultiplied by the mask.
        const Rgba edge = masked->pixel(80, 100);
        // Dividing by alpha undoes the premultiplication. The original green comes back because
        // the mask is blurred and not the colour.
        EXPECT_NEAR(edge.g / edge.a, colour.g, 1e-5f);
        // The frame border does not darken the soft edge: the mask repeats outwards.
        EXPECT_NEAR(alphaAt(*masked, 399, 0), 1.0f, 1e-5f);
        EXPECT_NEAR(alphaAt(*masked, 399, 199), 1.0f, 1e-5f);
    }
    // Radius 4 pixels against 16 pixels: 16 pixels out only the larger feather reaches.
    EXPECT_EQ(alphaAt(soft, 64, 100), 0.0f);
    EXPECT_GT(alphaAt(softer, 64, 100), 0.1f);
    EXPECT_GT(alphaAt(soft, 120, 100), 0.9999f);

    // Inverting a feathered mask gives exactly what the plain one takes away.
    const FrameImage inverted = CreatorMaskRenderer::apply(frame, polygonMask(right, 0.08, true));
    // The samples run from outside the edge through the soft zone to the solid inside, so the two
    // masks are compared along the whole slope.
    for (const int x : {60, 79, 80, 95, 300})
        EXPECT_NEAR(alphaAt(inverted, x, 100) + alphaAt(softer, x, 100), 1.0f, 1e-5f) << x;
}

TEST(CreatorMaskRenderer, RastersAreAtMost2048PixelsOnTheLongerSide)
{
    struct Case {
        int width, height;
        cv::Size raster;
    };
    // The longer side is cut to 2048 and the other follows in proportion: 10 × 2048 / 3000 ≈ 6.83
    // gives 7. For 1 × 5000 the width would be 0.41 but stays 1, as a raster needs at least one
    // pixel. Sizes up to 2048 are kept as they are.
    const Case cases[] = {
        {4096, 2160, {2048, 1080}}, {1280, 720, {1280, 720}},  {2048, 2048, {2048, 2048}},
        {16384, 9216, {2048, 1152}}, {3000, 10, {2048, 7}},     {1, 5000, {1, 2048}},
        {2049, 1, {2048, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CreatorMaskRenderer::rasterSize(c.width, c.height), c.raster) << c.width << " x " << c.height;

    const QList<CreatorMaskPoint> outline = square(517);
    const cv::Mat coverage = CreatorMaskRenderer::polygon(outline, 4096, 2160);
    // Coverage comes back at the frame's size, one float per pixel, although the cache holds the
    // smaller raster.
    EXPECT_EQ(coverage.size(), cv::Size(4096, 2160));
    EXPECT_EQ(coverage.type(), CV_32FC1);
    // No other test uses index 517, so the call adds an entry, and new entries go last.
    const CreatorMaskRenderer::RasterEntry entry = CreatorMaskRenderer::cachedRasters().constLast();
    // The key holds the raster size and not the frame size, so a 2048 × 1080 frame with this
    // outline would find the same entry.
    EXPECT_EQ(entry.key, (CreatorMaskRenderer::RasterKey{outline, 2048, 1080}));
    EXPECT_EQ(entry.raster.size(), cv::Size(2048, 1080));
    EXPECT_EQ(entry.cost, 2048 * 1080);
}

TEST(CreatorMaskRenderer, CacheKeepsTheTwelveNewestRastersAndReusesHits)
{
    // Twelve of these rasters are 11,059,200 pixels, under the pixel limit, so here the number of
    // entries decides what goes. Thirteen new outlines also displace whatever earlier tests left.
    for (int i = 0; i < 13; ++i)
        CreatorMaskRenderer::polygon(square(i), 1280, 720);
    QList<CreatorMaskRenderer::RasterKey> expected;
    for (int i = 1; i < 13; ++i)
        expected.append({square(i), 1280, 720});
    EXPECT_EQ(cachedKeys(), expected);

    // A hit neither redraws nor reorders.
    const uchar* before = CreatorMaskRenderer::cachedRasters().at(4).raster.data;
    // With `square(0)` gone, position 4 holds `square(5)`. Copies of a `cv::Mat` share their
    // pixels, so an unchanged address means that nothing was redrawn.
    CreatorMaskRenderer::polygon(square(5), 1280, 720);
    EXPECT_EQ(cachedKeys(), expected);
    EXPECT_EQ(CreatorMaskRenderer::cachedRasters().at(4).raster.data, before);

    // The same outline at another raster size is another entry.
    CreatorMaskRenderer::polygon(square(5), 640, 360);
    EXPECT_EQ(cachedKeys().constLast(), (CreatorMaskRenderer::RasterKey{square(5), 640, 360}));
    // Still twelve, so an older entry made room for the new one.
    EXPECT_EQ(cachedKeys().size(), 12);
}

TEST(CreatorMaskRenderer, CacheHoldsAtMost25165824Pixels)
{
    // 2048 × 1080 rasters: eleven fit, a twelfth would exceed the limit.
    for (int i = 100; i < 112; ++i)
        CreatorMaskRenderer::polygon(square(i), 4096, 2160);
    // One raster is 2,211,840 pixels: eleven make 24,330,240, and twelve would make 26,542,080.
    // The pixel limit is therefore reached before the limit of twelve entries.
    QList<CreatorMaskRenderer::RasterKey> expected;
    for (int i = 101; i < 112; ++i)
        expected.append({square(i), 2048, 1080});
    EXPECT_EQ(cachedKeys(), expected);
    EXPECT_EQ(cachedPixels(), 11 * 2048 * 1080);
    EXPECT_LE(cachedPixels(), CreatorMaskRenderer::maximumCachedPixels);
    EXPECT_EQ(CreatorMaskRenderer::maximumCachedPixels, 25165824);
}

TEST(CreatorMaskRenderer, ConcurrentCallersGetCorrectMasksAndAConsistentCache)
{
    // Sixteen outlines compete for twelve places, so the threads keep evicting and redrawing
    // rasters.
    constexpr int outlines = 16, threads = 8, rounds = 40;
    // References drawn one at a time; every concurrent answer must equal them.
    std::vector<cv::Mat> references;
    // `clone` gives each reference pixels of its own, independent of what happens in the cache.
    for (int i = 0; i < outlines; ++i)
        references.push_back(CreatorMaskRenderer::polygon(square(200 + i), 320, 180).clone());

    // Each thread counts in its own slot, so no lock is needed; the slots are read after the
    // joins.
    std::vector<int> mismatches(threads, 0);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, &references, &mismatches] {
            for (int round = 0; round < rounds; ++round) {
                // The factor 7 starts the threads at different outlines (0, 7, 14, 5 and so on),
                // and 40 rounds visit each of the 16 at least twice.
                const int i = (t * 7 + round) % outlines;
                const cv::Mat coverage = CreatorMaskRenderer::polygon(square(200 + i), 320, 180);
                // This norm is the largest absolute difference, so zero means that every pixel is
                // equal.
                if (cv::norm(coverage, references[static_cast<size_t>(i)], cv::NORM_INF) != 0)
                    ++mismatches[static_cast<size_t>(t)];
                // The result is dropped; the call is there to read the list while other threads
                // change it.
                CreatorMaskRenderer::cachedRasters();
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();

    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(mismatches[static_cast<size_t>(t)], 0) << t;
    const QList<CreatorMaskRenderer::RasterKey> keys = cachedKeys();
    EXPECT_LE(keys.size(), CreatorMaskRenderer::maximumCachedRasters);
    EXPECT_LE(cachedPixels(), CreatorMaskRenderer::maximumCachedPixels);
    // Two threads can miss the same outline at the same time, and that must not leave two entries
    // with one key.
    for (qsizetype i = 0; i < keys.size(); ++i)
        for (qsizetype j = i + 1; j < keys.size(); ++j)
            EXPECT_FALSE(keys[i] == keys[j]) << i << " and " << j;
}

class CreatorPersonMaskTest : public ::testing::Test {
protected:
    void SetUp() override { VideoBackgroundEffects::setPersonSegmenter(std::make_shared<UpperHalfSegmenter>()); }
    // The segmenter is set for the whole program and would reach later tests; this runs even when
    // an assertion has ended the test early.
    void TearDown() override { VideoBackgroundEffects::setPersonSegmenter(nullptr); }
};

TEST_F(CreatorPersonMaskTest, KeepsThePeopleOrWhenInvertedTheBackground)
{
    // The rows are 20 to 99 and the halves meet at 60, so y = 95 shows people and y = 25
    // background.
    const PixelRect extent{30, 20, 120, 80};
    const FrameImage frame = FrameImage::filled(extent, colour);
    CreatorMaskConfiguration mask(Mode::person);
    mask.points = {}; // points play no part in person mode
    mask.feather = 0;
    for (const bool inverted : {false, true}) {
        mask.inverted = inverted;
        const FrameImage masked = CreatorMaskRenderer::apply(frame, mask);
        ASSERT_EQ(masked.extent(), extent);
        const Rgba people = inverted ? Rgba{} : colour, background = inverted ? colour : Rgba{};
        // The upper half of the picture is the higher rows of the image.
        EXPECT_PIXEL_NEAR(masked.pixel(90, 95), people, 1e-6f) << inverted;
        EXPECT_PIXEL_NEAR(masked.pixel(90, 25), background, 1e-6f) << inverted;
    }
}

TEST_F(CreatorPersonMaskTest, PersonFramesAbove8192PixelsFailWithThePersonMessage)
{
    const CreatorMaskConfiguration mask(Mode::person);
    // 8193 is well under the 16384 that a polygon mask accepts: person mode has a lower limit and
    // a message of its own.
    const FrameImage frame(PixelRect{0, 0, 8193, 1});
    EXPECT_EQ(failureMessage<VideoEffectError>([&] { CreatorMaskRenderer::apply(frame, mask); }),
              QStringLiteral("The person-cutout frame has an unsupported size."));
}
