/*
 * Renders frames of a Replace Background hook and checks what CreatorHooks::preview returns and
 * which movie frames previewRequests asks for. The fixture writes a flat-coloured movie and a
 * still into a temporary folder and describes the project in `design`; replaceBackground() turns
 * that into a hook result, and preview() waits for the frame of the chosen output at a given
 * second. A test that needs another project changes `design` before calling replaceBackground(),
 * as the hook is built from it at that moment.
 */
#include "support/AwaitedTask.h"
#include "support/MediaFixtures.h"

#include "hooks/CreatorHooks.h"

#include "render/compositor/VideoFrameInstruction.h"
#include "render/compositor/VideoFrameSourceRequest.h"
#include "render/planner/VideoRenderer.h"

#include "assets/GraphicFonts.h"

#include "platform/image/FrameResample.h"
#include "platform/image/ImageConversion.h"

#include "model/VideoDesign.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Differs from the movie's (150, 120, 100) by 130, 80 and 60 in the three channels, so near() with
// its tolerance of 12 cannot mistake one for the other.
const QColor backdropColour(20, 200, 40);

class CreatorHookPreviewTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { GraphicFonts::registerBundled(); }

    // Also called by Failures before each row, so it has to restore what a row may change: the
    // files are written again and `design.clips` is replaced, which drops any effect slots added
    // to the clip.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        MediaFixtures::VideoSpec spec;
        spec.width = 64;
        spec.height = 48;
        spec.frames = 60;
        spec.matrix = AVCOL_SPC_BT709;
        spec.range = AVCOL_RANGE_MPEG;
        spec.paint = [](QImage& picture, int) { picture.fill(QColor(150, 120, 100)); };
        MediaFixtures::writeVideo(root.filePath("clip.mp4"), spec);
        QImage still(32, 32, QImage::Format_RGB32);
        still.fill(backdropColour);
        ASSERT_TRUE(still.save(root.filePath("backdrop.png")));

        design.destinations = {VideoDestination::tikTok};
        design.separateDestinations.clear();
        design.unlinkedDestinations.clear();
        design.timelineFPS = 30;
        // A 9:16 output then measures 720 x 1280, which the preview halves to 360 x 640.
        design.previewShortEdge = 720;
        VideoClip source(VideoMediaReference(QUrl::fromLocalFile(root.filePath("clip.mp4"))), 2);
        source.trackID = design.tracks.first().id;
        design.clips = {source};
    }

    const VideoClip& source() const { return design.clips.first(); }

    // A Replace Background hook over 0.5 ... 1.5 s with the still behind the artist.
    CreatorHookResult replaceBackground(const QString& headline = QStringLiteral("LOUD")) const
    {
        const VideoMediaReference background(QUrl::fromLocalFile(root.filePath("backdrop.png")));
        return CreatorHooks::scene(CreatorHook::replaceBackground, source().id, 0.5, 1, background, 1, headline,
                                   std::nullopt, design);
    }

    TestTasks::Awaited<QImage> preview(const CreatorHookResult& result, const std::optional<QString>& profileID,
                                       double time = 0.8)
    {
        return TestTasks::await(CreatorHooks::preview(result, profileID, time, root.filePath("Hook-cache")));
    }

    QTemporaryDir root;
    VideoDesign design;
};

// Each channel may differ by up to the tolerance, since video coding and scaling can shift colours
// a little; alpha is ignored. For white with a tolerance of 30, every channel has to be 225 or
// more, which neither the movie nor the backdrop reaches.
bool near(QRgb pixel, const QColor& colour, int tolerance = 12)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance
           && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

} // namespace

TEST(CreatorHookPreviewScale, LongerSideShrinksToTheEdgeAndSmallFramesStay)
{
    struct Row {
        int width, height;
        int expectedWidth, expectedHeight;
    };
    // The factor is 640 over the longer side, applied only when that side exceeds 640: 1080 x 1920
    // becomes 1080 * 640 / 1920 = 360 by 640, while 640 x 640 is right at the limit and stays.
    const Row rows[] = {{1080, 1920, 360, 640}, {400, 300, 400, 300}, {1920, 1080, 640, 360}, {640, 640, 640, 640}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << " x " << row.height);
        QImage picture(row.width, row.height, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::white);
        const FrameImage shrunk = FrameResample::shrunk(ImageConversion::fromQImage(picture), 640);
        EXPECT_EQ(shrunk.width(), row.expectedWidth);
        EXPECT_EQ(shrunk.height(), row.expectedHeight);
        EXPECT_EQ(shrunk.extent().x, 0);
        EXPECT_EQ(shrunk.extent().y, 0);
    }
}

TEST_F(CreatorHookPreviewTest, ReplaceBackgroundFrameShowsTheBackdropAndTheHeadline)
{
    const CreatorHookResult result = replaceBackground();
    const auto shown = preview(result, std::nullopt);
    ASSERT_TRUE(shown.value) << shown.failure.toStdString();
    const QImage& picture = *shown.value;
    EXPECT_EQ(picture.size(), QSize(360, 640));
    EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(near(picture.pixel(10, 630), backdropColour)) << QColor(picture.pixel(10, 630)).name().toStdString();
    // The headline sits in the upper part: white text over the backdrop.
    int white = 0;
    // The band holds 120 x 360 = 43,200 pixels; asking for more than 200 near white proves that
    // text was drawn without depending on exact glyph shapes.
    for (int y = 60; y < 180; ++y) {
        for (int x = 0; x < picture.width(); ++x)
            white += near(picture.pixel(x, y), Qt::white, 30) ? 1 : 0;
    }
    EXPECT_GT(white, 200);
    int whiteBelow = 0;
    // Finding no near-white pixel down here shows that the headline stays in the upper part and
    // that the picture behind it is not itself white.
    for (int y = 400; y < 640; ++y) {
        for (int x = 0; x < picture.width(); ++x)
            whiteBelow += near(picture.pixel(x, y), Qt::white, 30) ? 1 : 0;
    }
    EXPECT_EQ(whiteBelow, 0);
}

TEST_F(CreatorHookPreviewTest, OnlyLayersReadFromTheirClipsAskForFrames)
{
    const CreatorHookResult result = replaceBackground(QString());
    const auto profiles = result.after.profiles();
    ASSERT_FALSE(profiles.isEmpty());
    const VideoRenderPlan plan =
        VideoRenderer::prepare(result.after, profiles.first(), root.filePath("Hook-cache"), false, true);
    const auto* slice =
        dynamic_cast<const VideoFrameInstruction*>(plan.videoComposition->instruction(VideoRenderer::time(0.8)));
    ASSERT_NE(slice, nullptr);

    const VideoClip& artist = result.after.clips.last();
    int frozen = 0;
    QMap<qint32, VideoFrameSourceRequest> expected;
    for (const VideoFrameLayer& layer : slice->layers()) {
        // A frozen layer carries its own image and needs no frame from a source, so it is counted
        // but left out of `expected`.
        if (layer.frozenImage) {
            ++frozen;
            continue;
        }
        ASSERT_TRUE(layer.clipID.has_value());
        for (const VideoClip& clip : result.after.clips) {
            // Worked out without previewRequests: the key is the layer's track, and sourceTime
            // turns timeline second 0.8 into the clip's own seconds.
            if (clip.id == *layer.clipID)
                expected.insert(layer.trackID, {clip.source, clip.sourceTime(0.8)});
        }
    }
    EXPECT_EQ(frozen, 1); // the still backdrop
    const auto requests = CreatorHooks::previewRequests(*slice, result.after, 0.8);
    EXPECT_EQ(requests, expected);
    // The source clip and the artist, both read from the movie at 0.8 s.
    EXPECT_EQ(requests.size(), 2);
    bool artistAsked = false;
    for (const VideoFrameSourceRequest& request : requests)
        artistAsked = artistAsked || (request.media == artist.source && std::abs(request.seconds - 0.8) < 1e-9);
    EXPECT_TRUE(artistAsked);
}

TEST_F(CreatorHookPreviewTest, OutputIsMatchedThroughTheFirstDestination)
{
    design.destinations = {VideoDestination::tikTok, VideoDestination::youtube};
    const QList<VideoOutputProfile> before = design.profiles();
    std::optional<QString> landscapeID;
    for (const VideoOutputProfile& profile : before) {
        if (profile.destinations.contains(VideoDestination::youtube))
            landscapeID = profile.id();
    }
    ASSERT_TRUE(landscapeID.has_value());
    const CreatorHookResult result = replaceBackground();
    // If youtube came first, the landscape row would also pass through the fallback to the first
    // output and prove nothing about matching.
    ASSERT_NE(result.after.profiles().first().destinations.first(), VideoDestination::youtube);

    struct Row {
        const char* name;
        std::optional<QString> profileID;
        QSize size;
    };
    const Row rows[] = {
        {"the landscape output", landscapeID, {640, 360}},
        {"none: the first output of the hook", std::nullopt, {360, 640}},
        {"an unknown id: the first output", QStringLiteral("no-such-profile"), {360, 640}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto shown = preview(result, row.profileID);
        ASSERT_TRUE(shown.value) << shown.failure.toStdString();
        EXPECT_EQ(shown.value->size(), row.size);
    }
}

TEST_F(CreatorHookPreviewTest, SmallOutputsAreNotEnlarged)
{
    design.destinations = {VideoDestination::instagramFeed};
    // The 4:5 output is 360 wide and 360 * 5 / 4 = 450 high; its longer side stays below 640, so
    // the size is kept.
    design.previewShortEdge = 360;
    const auto shown = preview(replaceBackground(), std::nullopt);
    ASSERT_TRUE(shown.value) << shown.failure.toStdString();
    EXPECT_EQ(shown.value->size(), QSize(360, 450));
}

TEST_F(CreatorHookPreviewTest, Failures)
{
    struct Row {
        const char* name;
        std::function<CreatorHookResult(CreatorHookPreviewTest&)> make;
        double time;
        QString message;
    };
    // The second row asks for 2.0, the very end of the two-second clip: the end itself no longer
    // belongs to the composition, so there is no frame to prepare.
    const Row rows[] = {
        {"no output format",
         [](CreatorHookPreviewTest& test) {
             // Cleared after the hook is built, so the refusal has to come from preview() and not
             // from scene().
             CreatorHookResult result = test.replaceBackground();
             result.after.destinations.clear();
             return result;
         },
         0.8, QStringLiteral("Choose an output format first.")},
        {"the composition's end", [](CreatorHookPreviewTest& test) { return test.replaceBackground(); }, 2.0,
         QStringLiteral("The hook preview could not be prepared.")},
        {"a source with sixteen effect slots",
         [](CreatorHookPreviewTest& test) {
             for (int i = 0; i < VideoVisualEffects::maximumSlots; ++i)
                 test.design.clips.first().videoEffects.effectSlots << VideoEffectSlot(VideoEffectKind::colorControls);
             return test.replaceBackground();
         },
         0.8, QStringLiteral("Check the video effect settings (up to 16 distinct slots per clip or track).")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        const auto shown = preview(row.make(*this), std::nullopt, row.time);
        EXPECT_FALSE(shown.value.has_value());
        EXPECT_EQ(shown.failure, row.message);
    }
}

TEST_F(CreatorHookPreviewTest, RequestsSkipRedFixedAndUnknownLayers)
{
    VideoClip slow = source();
    // The copy would otherwise share the id of the source clip, and a layer finds its clip by id.
    slow.id = QUuid::createUuid();
    slow.position = 1;
    slow.inPoint = 0.25;
    // At timeline 1.5 the clip has played for 0.5 s since its position at 1; at half speed that is
    // 0.25 s of source, and adding the in point of 0.25 gives 0.5. Leaving out the position, the
    // in point or the speed would give 1.0, 0.25 or 0.75 instead, so each mistake shows.
    slow.speed = 0.5;
    design.clips << slow;

    struct Row {
        const char* name;
        std::function<void(VideoFrameLayer&)> make;
        std::optional<double> seconds; // none: no request
    };
    const Row rows[] = {
        {"a clip layer", [&](VideoFrameLayer& layer) { layer.clipID = slow.id; }, 0.25 + 0.5 * 0.5},
        {"a RED layer",
         [&](VideoFrameLayer& layer) {
             layer.clipID = slow.id;
             // clipID is set as well, so without nativeRED this layer would give a request like
             // the first row; the same holds for the fixed image below.
             layer.nativeRED = NativeREDFrameLayer{};
         },
         std::nullopt},
        {"a fixed image",
         [&](VideoFrameLayer& layer) {
             layer.clipID = slow.id;
             layer.frozenImage = FrameImage::filled(PixelRect{0, 0, 2, 2}, {0, 0, 0, 1});
         },
         std::nullopt},
        {"no clip", [](VideoFrameLayer&) {}, std::nullopt},
        {"a clip not in the project", [](VideoFrameLayer& layer) { layer.clipID = QUuid::createUuid(); }, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        VideoFrameLayer layer;
        layer.trackID = 7;
        row.make(layer);
        const VideoFrameInstruction slice(MediaTimeRange::fromStartEnd(VideoRenderer::time(0), VideoRenderer::time(2)),
                                          {layer}, design, {64, 64}, QStringLiteral("p"), false,
                                          QList<VideoRenderedTitle>{});
        const auto requests = CreatorHooks::previewRequests(slice, design, 1.5);
        if (!row.seconds) {
            EXPECT_TRUE(requests.isEmpty());
            continue;
        }
        // Asserted before the lookups, because operator[] on a const QMap returns a default value
        // for a missing key.
        ASSERT_EQ(requests.keys(), QList<qint32>{7});
        EXPECT_EQ(requests[7].media, slow.source);
        EXPECT_DOUBLE_EQ(requests[7].seconds, *row.seconds);
    }
}
