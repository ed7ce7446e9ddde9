/*
 * Checks the still pictures the controller makes for previewing looks, both as finished images and
 * as the snapshot they are rendered from. The image tests build a project with the playhead at a
 * given second and then wait for the still, which carries either an image or a sentence of
 * failure. Canvas, output and layer function are fields of the fixture and are set before the
 * build that uses them. One test calls the snapshot function directly with an instruction and
 * source pictures made by hand, so it needs neither a build nor a playhead.
 */
#include "EditorFrameFixture.h"

#include "support/AwaitedTask.h"
#include "support/MediaFixtures.h"

#include <QTemporaryDir>

#include <stop_token>

namespace {

class Stills : public EditorFrameFixture {
protected:
    // Waits for the call to end and returns its outcome: an empty `failure` means that `value`
    // holds the image. The default stop token can never be stopped.
    TestTasks::Awaited<QImage> still(std::optional<QString> profileID = std::nullopt, bool includeOverlays = false,
                                     std::stop_token stop = {})
    {
        return TestTasks::await(controller->stylePreviewFrame(std::move(profileID), includeOverlays, std::move(stop)));
    }
    // Clip layers that show a stand-in picture of `size` instead of decoded frames.
    void showPicture(const FrameImage& picture)
    {
        // The function is kept in the fixture and runs after showPicture has returned, so it holds
        // its own copy of the picture.
        layer = [picture](const VideoClip& clip, qint32, const VideoOutputProfile&) {
            VideoFrameLayer made;
            made.trackID = -1;
            made.clipID = clip.id;
            made.sourceSize = {double(picture.width()), double(picture.height())};
            made.frozenImage = picture;
            return made;
        };
    }
};

const Rgba grey{0.2f, 0.2f, 0.2f, 1};

// Compares channel by channel and leaves alpha out. The tolerance absorbs rounding between float
// colours and 8-bit pixels: with 2, a red of 200 accepts 198 to 202.
bool near(QRgb pixel, QColor expected, int tolerance = 2)
{
    return std::abs(qRed(pixel) - expected.red()) <= tolerance && std::abs(qGreen(pixel) - expected.green()) <= tolerance
        && std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

// Whether every pixel of the image is within `tolerance` of `expected`.
bool uniform(const QImage& image, QColor expected, int tolerance = 2)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (!near(image.pixel(x, y), expected, tolerance))
                return false;
    // A null image has no pixels to fail the loops, so it is turned down here; otherwise a missing
    // still would pass as uniform.
    return !image.isNull();
}

} // namespace

TEST_F(Stills, FailuresAreSentences)
{
    EXPECT_EQ(still().failure, QStringLiteral("Load a video preview first."));

    VideoDesign design = frameProject();
    // Set before the build, so the second output has no composition; it is the one asked for in
    // the last check.
    withoutComposition = {ids(design)[1]};
    buildAt(design, 5);
    controller->playAll(1);
    ASSERT_TRUE(controller->playing());
    // A preview that cannot be found leaves playback alone; later failures come after the pause.
    EXPECT_EQ(still(QStringLiteral("no such output")).failure, QStringLiteral("Load a video preview first."));
    EXPECT_TRUE(controller->playing());
    // No clip lies under the playhead at second 5. The output itself exists, so this call gets as
    // far as pausing before it fails.
    EXPECT_EQ(still().failure, QStringLiteral("Move the playhead onto a video clip to preview looks."));
    EXPECT_FALSE(controller->playing());
    EXPECT_EQ(still(ids(design)[1]).failure, QStringLiteral("Move the playhead onto a video clip and try again."));
}

TEST_F(Stills, TheStillReusesTheCompositorsDecodedFrame)
{
    // The clip's file does not exist: only the cached frame can give a picture.
    const VideoDesign design = frameProject();
    buildAt(design, 12);
    const QColor colour(200, 60, 30);
    // The picture is cached for the first output at the playhead's own second, 12, which is where
    // the still looks for it.
    ASSERT_TRUE(warm(ids(design)[0], 12, colour));
    const auto result = still();
    ASSERT_EQ(result.failure, QString());
    EXPECT_EQ(result.value->size(), QSize(64, 36));
    EXPECT_TRUE(uniform(*result.value, colour));

    // Without a cached frame the layer is decoded from the clip, which fails with its sentence.
    EXPECT_FALSE(still(ids(design)[1]).failure.isEmpty());
}

TEST_F(Stills, TheRecomposedFrame)
{
    VideoMediaReference media;
    media.path = QStringLiteral("/media/a.mov");
    VideoClip running(media, 30);
    running.position = 10;
    running.inPoint = 3;
    running.speed = 2;
    // A copy with only a new id, so that the source picture given for its track is what decides
    // whether a frame is requested for it.
    VideoClip cached = running;
    cached.id = QUuid::createUuid();
    VideoDesign design = frameProject();
    design.clips = {running, cached};
    design.look = {VideoLook::warm, 0.7, true};
    design.masterVideoEffects.brightness = 0.3;
    VideoTitle title;
    title.font = QStringLiteral("DejaVu Sans");
    title.start = 0;
    title.end = 30;
    design.titles = {title};

    const auto plain = [](qint32 track, std::optional<QUuid> clip) {
        VideoFrameLayer layer;
        layer.trackID = track;
        layer.clipID = clip;
        layer.sourceSize = {64, 36};
        return layer;
    };
    // Carries its own picture on track -1, so it needs neither a request nor a source track.
    VideoFrameLayer frozen = plain(-1, running.id);
    frozen.frozenImage = FrameImage::filled({0, 0, 64, 36}, grey);
    // Four kinds of layer: a clip without a source, an id that no clip of the design has, a
    // picture of its own, and a clip whose track 3 already has a source.
    const QList<VideoFrameLayer> layers{plain(1, running.id), plain(2, QUuid::createUuid()), frozen,
                                        plain(3, cached.id)};
    const MediaTimeRange range{MediaTime::fromSeconds(8), MediaTime::fromSeconds(16)};
    OverlayRaster graphic;
    graphic.image = QImage(4, 4, QImage::Format_ARGB32_Premultiplied);
    graphic.frameSize = QSize(64, 36);
    const VideoFrameInstruction found(range, layers, design, {64, 36}, QStringLiteral("p"), false,
                                      QList<VideoRenderedTitle>{}, {{0, 30, graphic}}, 9, Geometry::Size{32, 36});
    const QMap<qint32, FrameImage> sources{{3, FrameImage::filled({0, 0, 64, 36}, grey)}};

    for (const bool overlays : {false, true}) {
        SCOPED_TRACE(overlays ? "with overlays" : "bare");
        const VideoFrameSnapshot snapshot =
            VideoEditorController::stylePreviewSnapshot(found, sources, design, QStringLiteral("p"), overlays, 12);
        EXPECT_EQ(snapshot.time, 12);
        EXPECT_EQ(snapshot.sources.keys(), QList<qint32>{3});
        // Only the running clip's layer lacks a source and names a clip: 3 + 2 × (12 − 10).
        EXPECT_EQ(snapshot.requests, (QMap<qint32, VideoFrameSourceRequest>{{1, {running.source, 7}}}));

        const VideoFrameInstruction& made = *snapshot.instruction;
        EXPECT_NE(&made, &found);
        EXPECT_EQ(made.timeRange(), range);
        EXPECT_EQ(made.layers().size(), 4);
        EXPECT_EQ(made.size(), (Geometry::Size{64, 36}));
        EXPECT_EQ(made.outputSize(), (Geometry::Size{32, 36}));
        EXPECT_EQ(made.profileID(), QStringLiteral("p"));
        EXPECT_EQ(made.clockTrackID(), 9);
        EXPECT_TRUE(made.cacheForInteraction());
        EXPECT_TRUE(made.enablePostProcessing());
        EXPECT_TRUE(made.containsTweening());
        EXPECT_EQ(made.passthroughTrackID(), 0);
        // The tracks of the layers except the frozen one at -1, plus the clock track 9. Track 2
        // counts even though its clip is unknown.
        EXPECT_EQ(made.requiredSourceTrackIDs(), (QList<qint32>{1, 2, 3, 9}));
        // The instruction passed in does hold a graphic. It is dropped in both rounds, and only
        // the flag checked next follows `overlays`.
        EXPECT_TRUE(made.graphicImages().isEmpty());
        EXPECT_EQ(made.rendersAnimatedGraphics(), overlays);
        // The instruction passed in had no rendered titles, so the images seen with overlays are
        // made during the recomposition.
        EXPECT_EQ(made.titleImages().isEmpty(), !overlays);
        EXPECT_EQ(made.design().clips, design.clips);
        // A bare still keeps the clips but swaps the look and the master effects for neutral ones,
        // so the warm look and the brightness of 0.3 must not survive.
        if (overlays) {
            EXPECT_EQ(made.design().look, design.look);
            EXPECT_EQ(made.design().masterVideoEffects, design.masterVideoEffects);
        } else {
            EXPECT_EQ(made.design().look, VideoLookSettings{});
            EXPECT_EQ(made.design().masterVideoEffects, VideoVisualEffects(true, 0, 1, 1, 0, 0));
        }
    }
}

TEST_F(Stills, SizesAndTheGuidedCrop)
{
    // A 192 × 108 picture, green from x 64 to 128 and red elsewhere, filling the canvas.
    const FrameImage picture = FrameImage::filled({0, 0, 192, 108}, Rgba{0.8f, 0, 0, 1});
    // The pixels start without defined values; the loops write all 192 × 108 of them.
    FrameImage banded = FrameImage::uninitialized({0, 0, 192, 108});
    // A centred 9:16 crop of 108 rows is 108 × 9/16 = 60.75 columns wide, from about 65.6 to
    // 126.4. That lies inside the band from 64 to 128, so no red may show.
    for (int row = 0; row < 108; ++row)
        for (int x = 0; x < 192; ++x)
            banded.mutableRow(row)[x] = x >= 64 && x < 128 ? Rgba{0, 0.8f, 0, 1} : Rgba{0.8f, 0, 0, 1};
    // Linear 0.8 in sRGB: 1.055 × 0.8^(1/2.4) − 0.055 is about 0.906, and 0.906 × 255 is about
    // 231.
    const QColor green(0, 231, 0), red(231, 0, 0);
    // The longer side comes down to 480 and a smaller output keeps its size: 1920 × 1080 is scaled
    // by 480/1920 to 480 × 270, while 320 × 180 stays as it is.
    const struct {
        const char* name;
        Geometry::Size canvas;
        Geometry::Size output;
        FrameImage picture;
        QSize size;
        QColor colour;
    } cases[] = {
        {"landscape output", {1920, 1080}, {1920, 1080}, picture, {480, 270}, red},
        {"small output", {320, 180}, {320, 180}, picture, {320, 180}, red},
        // The crop holds only the green band of the canvas.
        {"portrait output of a guided canvas", {1920, 1080}, {1080, 1920}, banded, {270, 480}, green},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        canvas = c.canvas;
        output = c.output;
        showPicture(c.picture);
        buildAt(frameProject(), 12);
        const auto result = still();
        ASSERT_EQ(result.failure, QString());
        EXPECT_EQ(result.value->size(), c.size);
        EXPECT_TRUE(uniform(*result.value, c.colour, 3));
        controller->cancel();
    }
}

TEST_F(Stills, WithoutAClipFrameCachedTheLayerIsDecodedAtTheClipsSourceTime)
{
    // The folder deletes itself at the end of the scope, so it has to outlive the stills decoded
    // from the movie.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("counted.mp4"));
    MediaFixtures::VideoSpec spec;
    // At ten frames a second the frame number is the source time times ten, so 7 s is frame 70.
    spec.frameRate = 10;
    spec.frames = 100;
    MediaFixtures::writeVideo(file, spec);
    canvas = {double(spec.width), double(spec.height)};
    output = canvas;

    const struct {
        const char* name;
        std::optional<double> freeze;
        int frame;
    } cases[] = {
        {"running", std::nullopt, 70}, // 3 + 2 × (12 − 10) = 7 s
        {"frozen", 2.0, 30},           // the in point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VideoDesign design = frameProject();
        VideoClip& clip = design.clips[0];
        clip.source = VideoMediaReference(QUrl::fromLocalFile(file));
        clip.inPoint = 3;
        clip.outPoint = 10;
        clip.freezeDuration = c.freeze;
        // The freeze of 2 s covers seconds 10 to 12, and 11 lies inside it. A running clip would
        // show 3 + 2 × (11 − 10) = 5 s there, frame 50, so frame 30 proves that the in point is
        // held.
        buildAt(design, c.freeze ? 11 : 12);
        const auto result = still();
        ASSERT_EQ(result.failure, QString());
        EXPECT_EQ(MediaFixtures::readIndex(*result.value), c.frame);
        controller->cancel();
    }
}

TEST_F(Stills, WithoutOverlaysTheStillShowsNeitherLookNorTitles)
{
    VideoDesign design = frameProject();
    design.look = {VideoLook::warm, 1, true};
    design.masterVideoEffects.brightness = 0.3;
    VideoTitle title;
    title.font = QStringLiteral("DejaVu Sans");
    title.text = QStringLiteral("WWWW");
    title.start = 0;
    title.end = 24;
    title.size = 200;
    design.titles = {title};
    showPicture(FrameImage::filled({0, 0, 64, 36}, grey));
    buildAt(design, 12);

    const auto bare = still(std::nullopt, false);
    ASSERT_EQ(bare.failure, QString());
    EXPECT_TRUE(uniform(*bare.value, QColor(124, 124, 124))); // linear 0.2 in sRGB
    const auto dressed = still(std::nullopt, true);
    ASSERT_EQ(dressed.failure, QString());
    // The wider tolerance keeps rounding from passing as a look: at least one pixel has to be
    // clearly off the plain grey.
    EXPECT_FALSE(uniform(*dressed.value, QColor(124, 124, 124), 10));
}

TEST_F(Stills, AStopFailsTheCall)
{
    showPicture(FrameImage::filled({0, 0, 64, 36}, grey));
    buildAt(frameProject(), 12);
    std::stop_source stop;
    // Stopped before the call begins, on a setup that otherwise yields a picture, so the failure
    // can come only from the token.
    stop.request_stop();
    EXPECT_EQ(still(std::nullopt, false, stop.get_token()).failure, QStringLiteral("The operation was cancelled."));
}
