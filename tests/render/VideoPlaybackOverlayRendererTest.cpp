/*
 * Draws small designs through VideoPlaybackOverlayRenderer and judges the result by its pixels. A
 * test fills a VideoDesign, builds a renderer from it with a profile id and the canvas size, and
 * calls frame() with a base picture and a time in seconds. The resulting frame is converted to a
 * QImage, where colours are counted or a single pixel is read. Image graphics come from files in a
 * temporary folder, and deleting such a file between two frames shows whether the renderer has
 * kept its raster. Errors are compared by their message, which thrown() extracts.
 */
#include "render/overlays/VideoPlaybackOverlayRenderer.h"

#include "OverlayTestSupport.h"
#include "support/TestImageFiles.h"

#include "model/VideoEditorError.h"

#include "platform/image/ImageConversion.h"

#include "base/StoredJson.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace OverlayTestSupport;

namespace {

const Geometry::Size canvasSize{640, 360};
// Has to describe the same 640 × 360 area as canvasSize: the renderer gets the size, while the
// frames are built and compared with this rectangle.
const PixelRect canvasRect{0, 0, 640, 360};

FrameImage clearCanvas()
{
    return FrameImage(canvasRect);
}

QImage picture(const FrameImage& frame)
{
    return ImageConversion::toQImage(frame);
}

// Covers the whole canvas from `start` to `end`.
VideoGraphic backdrop(QColor colour, double start, double end)
{
    VideoGraphic g;
    // QColor::name() gives "#ff0000" for red; mid(1) drops the hash and the rest becomes "FF0000",
    // the form the titles and graphics here use for colours.
    g.color = colour.name().mid(1).toUpper();
    g.start = start;
    g.end = end;
    g.layouts.insert(QStringLiteral("shared"), {0.5, 0.5, 1, 1, 0});
    return g;
}

// Runs the work and returns the message of a UserFacingError, or an empty string when none was
// thrown. An exception of another type is not caught here and fails the test by itself.
QString thrown(const std::function<void()>& work)
{
    try {
        work();
    } catch (const UserFacingError& error) {
        return error.message();
    }
    return {};
}

} // namespace

class VideoPlaybackOverlayRendererTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }

    // An image graphic of one colour in the middle of the canvas, shown from 0 to 4 s.
    VideoGraphic imageGraphic(const QString& name, QColor colour)
    {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path(name), "PNG"));
        return fileGraphic(name);
    }

    // Builds the graphic from the name alone and does not look whether the file exists. The suffix
    // in the name matters, since it decides whether the graphic counts as moving.
    VideoGraphic fileGraphic(const QString& name)
    {
        VideoGraphic g;
        g.kind = VideoGraphicKind::image;
        g.source = VideoMediaReference(QUrl::fromLocalFile(path(name)));
        g.start = 0;
        g.end = 4;
        return g;
    }

    // Created anew for each test and deleted with its content afterwards, so files of the same
    // name in two tests cannot meet.
    QTemporaryDir folder;
};

TEST_F(VideoPlaybackOverlayRendererTest, NothingVisibleLeavesTheFrameCroppedToTheCanvas)
{
    // Reaches from (-20, -10) to (680, 390) and so overlaps the canvas on all four sides; a result
    // with the canvas extent must therefore have been cropped.
    const FrameImage larger = FrameImage::filled({-20, -10, 700, 400}, {0.2f, 0.3f, 0.4f, 1});
    VideoDesign design;
    design.graphics = {backdrop(Qt::red, 0, 4)};
    // At 1 s the red backdrop is within its time, so hiding its track is the one thing that keeps
    // it out of the frame.
    design.hiddenOverlayTracks = {QStringLiteral("graphics")};
    VideoPlaybackOverlayRenderer renderer(design, "out", canvasSize);
    EXPECT_TRUE(renderer.titles().isEmpty());
    EXPECT_EQ(renderer.profileID(), "out");
    EXPECT_EQ(renderer.size(), canvasSize);
    EXPECT_EQ(renderer.design(), design);

    const FrameImage result = renderer.frame(larger, 1);
    EXPECT_EQ(result.extent(), canvasRect);
    const Rgba pixel = result.pixel(320, 180);
    // Compared without a tolerance: with nothing to draw, the base picture's values must come
    // through unaltered.
    EXPECT_EQ(pixel, (Rgba{0.2f, 0.3f, 0.4f, 1}));
}

TEST_F(VideoPlaybackOverlayRendererTest, GraphicsBelowTitlesFromStartToEnd)
{
    VideoDesign design;
    design.graphics = {backdrop(Qt::red, 1, 2)};
    VideoTitle caption = title(QStringLiteral("On top"), 60);
    caption.start = 1;
    caption.end = 2;
    design.titles = {caption};
    VideoPlaybackOverlayRenderer renderer(design, "out", canvasSize);
    ASSERT_EQ(renderer.titles().size(), 1);
    EXPECT_FALSE(renderer.titles()[0].still()); // drawn on first use

    struct Case {
        double seconds;
        bool shown;
    };
    // The range is half open: the start at 1 s is shown and the end at 2 s is not, so of two items
    // that follow each other without a gap just one is drawn at the joint.
    const Case cases[] = {{0.99, false}, {1, true}, {1.5, true}, {1.999, true}, {2, false}};
    for (const Case& c : cases) {
        const QImage image = picture(renderer.frame(clearCanvas(), c.seconds));
        EXPECT_EQ(countNear(image, Qt::red) > 0, c.shown) << c.seconds;
        // The backdrop fills the canvas, so white can be found together with red only if the title
        // was drawn after it.
        EXPECT_EQ(countNear(image, Qt::white) > 0, c.shown) << c.seconds;
    }

    // The title has no layout: it sits centred at a fifth of the height from the top.
    const QImage over = picture(renderer.frame(clearCanvas(), 1.5));
    // Starts as a null rectangle; uniting it with the first white pixel gives that pixel, and
    // further ones widen it to the bounds of the text.
    QRect white;
    for (int y = 0; y < over.height(); ++y)
        for (int x = 0; x < over.width(); ++x)
            if (countNear(over.copy(x, y, 1, 1), Qt::white) > 0)
                white |= QRect(x, y, 1, 1);
    ASSERT_FALSE(white.isEmpty());
    EXPECT_NEAR(white.center().x(), 320, 4);
    // 0.2 · 360 puts the centre at 72. The tolerance leaves room for glyph shapes, whose painted
    // bounds need not be centred on the line.
    EXPECT_NEAR(white.center().y(), 0.2 * 360, 6);
}

TEST_F(VideoPlaybackOverlayRendererTest, StillGraphicsAreKeptMovingOnesRedrawn)
{
    struct Case {
        const char* name;
        std::function<void(VideoGraphic&)> change;
        bool moving;
    };
    const QList<TitleMotionKeyframe> keys{{0, 0, 0, 1, 0}, {1, 0.1, 0, 1, 0}};
    // A path makes a graphic move only when it has keys and movement is not switched off. A switch
    // that was never set counts as on, as the last case shows.
    const Case cases[] = {
        {"no movement", [](VideoGraphic&) {}, false},
        {"empty path", [](VideoGraphic& g) { g.motionPath = QList<TitleMotionKeyframe>{}; }, false},
        {"keys, switch off",
         [&](VideoGraphic& g) {
             g.motionPath = keys;
             g.motionEnabled = false;
         },
         false},
        {"keys, switch absent", [&](VideoGraphic& g) { g.motionPath = keys; }, true},
    };
    int index = 0;
    for (const Case& c : cases) {
        // A separate file for each case, because the loop deletes it halfway through.
        const QString name = QStringLiteral("still-%1.png").arg(index++);
        VideoGraphic graphic = imageGraphic(name, Qt::blue);
        c.change(graphic);
        EXPECT_EQ(VideoPlaybackOverlayRenderer::isMoving(graphic), c.moving) << c.name;
        VideoDesign design;
        design.graphics = {graphic};
        VideoPlaybackOverlayRenderer renderer(design, "out", canvasSize);
        // This first frame must be drawn while the file still exists: it is the one from which a
        // still graphic's raster is kept.
        EXPECT_GT(countNear(picture(renderer.frame(clearCanvas(), 0.5)), Qt::blue), 0) << c.name;

        // Without its file only a kept raster can still be drawn.
        ASSERT_TRUE(QFile::remove(path(name)));
        // Asks for another time than the first frame, so a result kept for 0.5 s alone would not
        // be enough.
        const QString failure = thrown([&] { renderer.frame(clearCanvas(), 0.6); });
        if (c.moving) {
            EXPECT_TRUE(failure.startsWith(QStringLiteral("Missing media: ") + name)) << c.name;
        } else {
            EXPECT_TRUE(failure.isEmpty()) << c.name << ": " << failure.toStdString();
            EXPECT_GT(countNear(picture(renderer.frame(clearCanvas(), 0.6)), Qt::blue), 0) << c.name;
        }
    }
}

TEST_F(VideoPlaybackOverlayRendererTest, GifGraphicsFollowTheTime)
{
    ASSERT_TRUE(TestImageFiles::write(path("anim.GIF"),
                                      TestImageFiles::gif(16, 16, {{QColor(255, 0, 0), 30}, {QColor(0, 255, 0), 30}})));
    VideoDesign design;
    // The capitals in the suffix are deliberate: the GIF must be recognised as moving for the
    // second frame to turn green.
    design.graphics = {fileGraphic(QStringLiteral("anim.GIF"))};
    VideoPlaybackOverlayRenderer renderer(design, "out", canvasSize);
    const QImage first = picture(renderer.frame(clearCanvas(), 0.1));
    const QImage second = picture(renderer.frame(clearCanvas(), 0.4));
    EXPECT_EQ(first.pixel(320, 180), qRgb(255, 0, 0));
    EXPECT_EQ(second.pixel(320, 180), qRgb(0, 255, 0));
}

TEST_F(VideoPlaybackOverlayRendererTest, MovingByFileExtension)
{
    struct Case {
        const char* path;
        bool moving;
    };
    // The last suffix decides, in any mix of case. "logo.gif.png" is a PNG, "gif" has no suffix,
    // and "logo.jpgif" merely ends in the same letters. None of these paths is written by the
    // test, so the answer has to come from the name.
    const Case cases[] = {
        {"/media/logo.gif", true}, {"/media/logo.GIF", true},      {"/media/logo.gIf", true},
        {"/media/logo.png", false}, {"/media/logo.gif.png", false}, {"/media/gif", false},
        {"/media/logo.jpgif", false},
    };
    for (const Case& c : cases) {
        VideoGraphic g;
        g.kind = VideoGraphicKind::image;
        g.source = VideoMediaReference();
        g.source->path = QString::fromUtf8(c.path);
        EXPECT_EQ(VideoPlaybackOverlayRenderer::isMoving(g), c.moving) << c.path;
    }
    EXPECT_FALSE(VideoPlaybackOverlayRenderer::isMoving(VideoGraphic()));
}

TEST_F(VideoPlaybackOverlayRendererTest, GraphicsTrackEffects)
{
    VideoDesign design;
    // White has the most to lose: if the effect were skipped, red would read 255 and miss the
    // limit of 128.
    design.graphics = {backdrop(Qt::white, 0, 4)};
    design.graphicsTrackEffects = VideoVisualEffects(true, -0.8, 1, 1, 0, 0);
    VideoPlaybackOverlayRenderer darkened(design, "out", canvasSize);
    const QColor centre = QColor::fromRgba(picture(darkened.frame(clearCanvas(), 1)).pixel(320, 180));
    EXPECT_EQ(centre.alpha(), 255);
    EXPECT_LT(centre.red(), 128);

    // The chain's own errors pass unchanged, every frame: nothing is kept of a failed graphic.
    design.graphicsTrackEffects = VideoVisualEffects(true, 5, 1, 1, 0, 0);
    // Construction succeeds with the unusable value; the error appears when a frame is drawn.
    VideoPlaybackOverlayRenderer broken(design, "out", canvasSize);
    const QString first = thrown([&] { broken.frame(clearCanvas(), 1); });
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(thrown([&] { broken.frame(clearCanvas(), 1.5); }), first);
}

TEST_F(VideoPlaybackOverlayRendererTest, TitleThatCannotBePreparedFailsConstruction)
{
    VideoDesign design;
    VideoTitle t = title(QStringLiteral("Broken"));
    t.size = NAN;
    design.titles = {t};
    // The same design must fail here and not at the first frame, although the picture of a valid
    // title is drawn only on first use.
    EXPECT_THROW(VideoPlaybackOverlayRenderer(design, "out", canvasSize), UserFacingError);
}
