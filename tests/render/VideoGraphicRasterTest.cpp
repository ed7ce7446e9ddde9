/*
 * Exercises the checks and the drawing of overlay graphics through VideoGraphicRaster. Error cases
 * go through failure(), which turns a thrown VideoEditorError into its message so that tables can
 * compare plain strings. Drawing cases pass a raster to frame(), which gives a picture of the full
 * frame, and measure the drawn area there with inkRect(). Places are fractions of the frame with
 * the centre as anchor, so the expected pixel rectangles follow from multiplying by the frame
 * size.
 */
#include "render/overlays/VideoGraphicRaster.h"

#include "OverlayTestSupport.h"
#include "support/TestImageFiles.h"

#include "model/VideoEditorError.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace OverlayTestSupport;

namespace {

// The default colour has no leading #, while the ellipse test passes one with it, so both
// spellings are covered.
VideoGraphic shape(VideoGraphicKind kind, QString colour = QStringLiteral("FF0000"))
{
    VideoGraphic g;
    g.kind = kind;
    g.color = std::move(colour);
    return g;
}

// Returns the message of a VideoEditorError, or an empty string when the work finishes. Exceptions
// of other types pass through and fail the test, so an empty result really means that nothing was
// thrown.
QString failure(const std::function<void()>& work)
{
    try {
        work();
    } catch (const VideoEditorError& error) {
        return error.message();
    }
    return {};
}

} // namespace

TEST(VideoGraphicRasterTest, ValidationInOrder)
{
    const QString timing = QStringLiteral("Check the graphic timing, size and opacity.");
    // The change edits a valid rectangle and a default layout, so a row names just what differs
    // from a passing input. An empty message means that validation must accept it.
    struct Case {
        const char* name;
        std::function<void(VideoGraphic&, VideoGraphicLayout&)> change;
        QString message;
    };
    // Limits are tested on both sides: opacity 1 and width 4 pass, 1.01 and 4.01 do not. A span
    // with equal start and end is empty and is refused. A NaN rotation passes here because image()
    // checks the rotation itself.
    const Case cases[] = {
        {"default", [](VideoGraphic&, VideoGraphicLayout&) {}, {}},
        {"opacity 0", [](VideoGraphic& g, VideoGraphicLayout&) { g.opacity = 0; }, {}},
        {"opacity 1", [](VideoGraphic& g, VideoGraphicLayout&) { g.opacity = 1; }, {}},
        {"opacity 1.01", [](VideoGraphic& g, VideoGraphicLayout&) { g.opacity = 1.01; }, timing},
        {"opacity NaN", [](VideoGraphic& g, VideoGraphicLayout&) { g.opacity = NAN; }, timing},
        {"width 4", [](VideoGraphic&, VideoGraphicLayout& l) { l.width = 4; }, {}},
        {"width 4.01", [](VideoGraphic&, VideoGraphicLayout& l) { l.width = 4.01; }, timing},
        {"height 0", [](VideoGraphic&, VideoGraphicLayout& l) { l.height = 0; }, timing},
        {"x infinite", [](VideoGraphic&, VideoGraphicLayout& l) { l.x = INFINITY; }, timing},
        {"start = end", [](VideoGraphic& g, VideoGraphicLayout&) { g.start = g.end = 2; }, timing},
        {"negative start", [](VideoGraphic& g, VideoGraphicLayout&) { g.start = -1; }, timing},
        {"rotation ignored", [](VideoGraphic&, VideoGraphicLayout& l) { l.rotation = NAN; }, {}},
        {"image without source",
         [](VideoGraphic& g, VideoGraphicLayout& l) {
             g.kind = VideoGraphicKind::image;
             l.width = 5; // the timing check comes first
         },
         timing},
        {"no source", [](VideoGraphic& g, VideoGraphicLayout&) { g.kind = VideoGraphicKind::image; },
         QStringLiteral("Choose an image for this graphic.")},
        {"missing file",
         [](VideoGraphic& g, VideoGraphicLayout&) {
             g.kind = VideoGraphicKind::image;
             g.source = VideoMediaReference();
             g.source->path = QStringLiteral("/nowhere/logo.png");
         },
         QStringLiteral("Missing media: logo.png. Relink it to restore this media or export.")},
        {"bad keys",
         [](VideoGraphic& g, VideoGraphicLayout&) {
             g.motionPath = QList<TitleMotionKeyframe>{{0, 3, 0, 1, 0}};
         },
         QStringLiteral("Check the graphic movement keys.")},
        {"bad keys, motion off",
         [](VideoGraphic& g, VideoGraphicLayout&) {
             // The same keys as in the row above are accepted once motion is off, so the keys are
             // checked only while they are in use.
             g.motionPath = QList<TitleMotionKeyframe>{{0, 3, 0, 1, 0}};
             g.motionEnabled = false;
         },
         {}},
    };
    for (const Case& c : cases) {
        // Both objects are made afresh for each row, since the changes would otherwise pile up
        // from case to case.
        VideoGraphic graphic = shape(VideoGraphicKind::rectangle);
        VideoGraphicLayout layout;
        c.change(graphic, layout);
        EXPECT_EQ(failure([&] { VideoGraphicRaster::validate(graphic, layout); }), c.message) << c.name;
    }
}

TEST(VideoGraphicRasterTest, RotationMustBeFinite)
{
    VideoGraphicLayout layout;
    layout.rotation = INFINITY;
    EXPECT_EQ(failure([&] { VideoGraphicRaster::image(shape(VideoGraphicKind::rectangle), {100, 100}, layout); }),
              QStringLiteral("Check the graphic rotation."));
    // A frame without width is no error: the result is an empty optional. That differs from a
    // graphic outside a real frame, which gives a raster with a null image.
    EXPECT_FALSE(VideoGraphicRaster::image(shape(VideoGraphicKind::rectangle), {0, 100}, {}));
}

TEST(VideoGraphicRasterTest, RectanglesAndEllipsesFillTheirPlace)
{
    // The default layout is centred and takes half of each side: 50 of 100 pixels, from 25 to 74
    // inclusive. Checking both corner pixels for pure red shows that the edges are not blended
    // when they fall on whole pixels.
    const QImage rectangle = frame(VideoGraphicRaster::image(shape(VideoGraphicKind::rectangle), {100, 100}, {}));
    ASSERT_EQ(rectangle.size(), QSize(100, 100));
    EXPECT_EQ(inkRect(rectangle), QRect(QPoint(25, 25), QPoint(74, 74)));
    EXPECT_EQ(rectangle.pixel(25, 25), qRgb(255, 0, 0));
    EXPECT_EQ(rectangle.pixel(74, 74), qRgb(255, 0, 0));

    VideoGraphic ellipse = shape(VideoGraphicKind::ellipse, QStringLiteral("#00FF00"));
    ellipse.opacity = 0.5;
    const QImage round = frame(VideoGraphicRaster::image(ellipse, {100, 100}, {}));
    // Half opacity is 0.5 × 255 = 127.5, hence the tolerance of 1. Green has the same value as
    // alpha because the colour is already multiplied by the opacity.
    EXPECT_NEAR(qAlpha(round.pixel(50, 50)), 128, 1);
    EXPECT_NEAR(qGreen(round.pixel(50, 50)), 128, 1);
    // The pixel lies in the bounding box but outside the curve: its centre is 22.5 from the middle
    // on both axes with a radius of 25, and 0.81 + 0.81 is more than 1.
    EXPECT_EQ(qAlpha(round.pixel(27, 27)), 0); // outside the inscribed ellipse
}

// The raster covers only the part inside the frame (a pixel more for the antialiased edge); a
// graphic that misses the frame, however far, gives an empty raster of the frame's size.
TEST(VideoGraphicRasterTest, OnlyThePartInsideTheFrameIsRasterised)
{
    struct Case {
        const char* name;
        VideoGraphicLayout layout;
        QRect covered; // of the raster's image in the frame; empty for none
    };
    // For the left edge case the box runs from x -25 to 25 and y 25 to 75. Clipped and widened by
    // the edge pixel, that is x 0 to 26 and y 24 to 76, so 26 × 52. With x -0.26 the box ends at
    // -1, and even the extra pixel does not reach the frame. At 1e300, adding or subtracting half
    // the height no longer changes the number.
    const QList<Case> cases{
        {"far below and left", {-1e9, 1e7, 4, 4, 0}, {}},
        {"far right, turned", {1e12, 0.5, 4, 0.5, 30}, {}},
        {"beyond the limit of double precision", {0.5, 1e300, 1, 1, 0}, {}},
        {"just beyond the left edge", {-0.26, 0.5, 0.5, 0.5, 0}, {}},
        {"across the left edge", {0, 0.5, 0.5, 0.5, 0}, {0, 24, 26, 52}},
        {"over the whole frame", {0.5, 0.5, 4, 4, 0}, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<OverlayRaster> raster
            = VideoGraphicRaster::image(shape(VideoGraphicKind::rectangle), {100, 100}, c.layout);
        ASSERT_TRUE(raster);
        EXPECT_EQ(raster->frameSize, QSize(100, 100));
        // A null image is compared as an empty rectangle, so its origin plays no part.
        EXPECT_EQ(raster->image.isNull() ? QRect() : QRect(raster->origin, raster->image.size()), c.covered);
    }
}

TEST(VideoGraphicRasterTest, MovementAndRotation)
{
    VideoGraphic graphic = shape(VideoGraphicKind::rectangle);
    graphic.start = 0;
    graphic.end = 2;
    // Key times are fractions of the graphic's span: time 1 of 0 to 2 is 0.5, half-way between the
    // keys at 0 and 1. The shift of 0.1 is 20 pixels of the 200 wide frame, taking 50–149 to
    // 70–169.
    graphic.motionPath = QList<TitleMotionKeyframe>{{0, 0, 0, 1, 0}, {1, 0.2, 0, 1, 0}};
    // Half-way the path moves it by x 0.1.
    const QRect moved = inkRect(frame(VideoGraphicRaster::image(graphic, {200, 100}, {}, 1)));
    EXPECT_EQ(moved, QRect(QPoint(70, 25), QPoint(169, 74)));

    // Unturned, the box is 60 × 20 pixels. A quarter turn about the centre swaps the sides, giving
    // 20 × 60 at x 40 to 59 and y 20 to 79.
    VideoGraphicLayout turned;
    turned.width = 0.6;
    turned.height = 0.2;
    turned.rotation = 90;
    const QRect ink = inkRect(frame(VideoGraphicRaster::image(shape(VideoGraphicKind::rectangle), {100, 100}, turned)), 127);
    EXPECT_EQ(ink, QRect(QPoint(40, 20), QPoint(59, 79)));
}

TEST(VideoGraphicRasterTest, ImagesAreFittedAndCentred)
{
    QTemporaryDir folder;
    QImage square(40, 40, QImage::Format_RGB32);
    square.fill(Qt::blue);
    ASSERT_TRUE(square.save(folder.filePath("square.png")));
    VideoGraphic graphic;
    graphic.kind = VideoGraphicKind::image;
    graphic.source = VideoMediaReference(QUrl::fromLocalFile(folder.filePath("square.png")));
    VideoGraphicLayout wide;
    wide.width = 0.8;
    wide.height = 0.4;
    const QImage drawn = frame(VideoGraphicRaster::image(graphic, {200, 100}, wide));
    // The rectangle is 160 × 40: the square is drawn 40 × 40 in its middle.
    EXPECT_EQ(inkRect(drawn, 127), QRect(80, 30, 40, 40));
    EXPECT_EQ(drawn.pixel(100, 50), qRgb(0, 0, 255));

    // The path stays the same and the file still exists, so the missing media check passes and the
    // failure comes from decoding. It also shows that the picture drawn above is not reused once
    // the file has changed.
    ASSERT_TRUE(TestImageFiles::write(folder.filePath("square.png"), "no longer a picture"));
    EXPECT_EQ(failure([&] { VideoGraphicRaster::image(graphic, {200, 100}, wide); }),
              QStringLiteral("The graphic image could not be read: square.png."));
}
