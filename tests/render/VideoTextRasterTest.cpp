/*
 * Checks how a title's text is laid out and painted into a raster for a frame: colour parsing,
 * font and box size, clipping, rotation, backdrop, highlight, gradient, treatments and 3D
 * lettering. TitleTextLayout turns title, frame size and layout into a font size and a text box;
 * VideoTextRaster paints from the same inputs, and bounds() reports the box with its backdrop but
 * without rotation. Most checks place the raster in a full frame image and then measure its ink or
 * sample pixels. Lengths scale with the shorter side of the frame over 1080, so frames with a
 * shorter side of 1080 make design units equal to pixels.
 */
#include "render/overlays/TitleTextLayout.h"
#include "render/overlays/VideoTextRaster.h"

#include "OverlayTestSupport.h"

#include "model/VideoEditorError.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace OverlayTestSupport;

namespace {

// Centre x and y and the box width as fractions of the frame, then clockwise degrees.
const VideoTextLayout centred{0.5, 0.5, 0.8, 0};

} // namespace

TEST(VideoTextRasterTest, HexColours)
{
    struct Case {
        const char* text;
        QColor expected;
    };
    // Every # is dropped, wherever it stands, and the rest is read as one hexadecimal number. Of
    // more than six digits the low 24 bits count, so FF00FF80 loses its first FF and gives 0, 255,
    // 128. A sign is accepted, but text that is empty, has a leading space or other characters, or
    // exceeds 64 bits gives white.
    const Case cases[] = {
        {"#FF0000", QColor(255, 0, 0)},   {"", QColor(255, 255, 255)},     {"#", QColor(255, 255, 255)},
        {"xyz", QColor(255, 255, 255)},   {"0x12", QColor(255, 255, 255)}, {"#FF00FF80", QColor(0, 255, 128)},
        {"#1a2B3c", QColor(0x1A, 0x2B, 0x3C)}, {"1A2B3C", QColor(0x1A, 0x2B, 0x3C)}, {"+00FF00", QColor(0, 255, 0)},
        {"-000", QColor(0, 0, 0)},        {"-1", QColor(255, 255, 255)},   {"+", QColor(255, 255, 255)},
        {" FF", QColor(255, 255, 255)},   {"12345678901234567", QColor(255, 255, 255)}, // 65 bits
        {"##00#00#FF", QColor(0, 0, 255)},
    };
    for (const Case& c : cases) {
        const QColor colour = VideoTextRaster::hex(QString::fromUtf8(c.text));
        // Comparing the packed 8-bit values leaves out how QColor stores the colour internally.
        EXPECT_EQ(colour.rgba(), c.expected.rgba()) << c.text;
    }
}

TEST(VideoTextRasterTest, FontAndBoxFollowTheFrame)
{
    struct Case {
        Geometry::Size frame;
        double layoutWidth;
        double pixelSize;
        double boxWidth;
    };
    // The scale s is the shorter side over 1080, so 1920 × 1080 and 1080 × 1920 both give 48
    // pixels and 3840 × 2160 gives 96. The box follows the frame's width instead: 0.05 × 1920 = 96
    // is raised to 192, and 1.4 is cut to 1920. For 100 × 100 the floor is the larger of 10 and 20
    // × s, about 1.85, so 10.
    const Case cases[] = {
        {{1920, 1080}, 0.5, 48, 960},
        {{1080, 1920}, 0.5, 48, 540},
        {{3840, 2160}, 0.5, 96, 1920},
        {{1920, 1080}, 0.05, 48, 192},  // at least a tenth of the frame
        {{1920, 1080}, 1.4, 48, 1920},  // at most the whole width
        {{100, 100}, 0.1, 48 * 100 / 1080.0, 20 * 100 / 1080.0 > 10 ? 20 * 100 / 1080.0 : 10},
        {{100, 10}, 0.1, 48 * 10 / 1080.0, 10}, // 20 × s is below the tenth here
        {{30, 1000}, 0.1, 48 * 30 / 1080.0, 20 * 30 / 1080.0 > 3 ? 20 * 30 / 1080.0 : 3},
    };
    for (const Case& c : cases) {
        const std::optional<TitleTextLayout> layout
            = TitleTextLayout::make(title("Hello"), c.frame, {0.5, 0.5, c.layoutWidth, 0});
        ASSERT_TRUE(layout);
        EXPECT_DOUBLE_EQ(layout->pixelSize(), c.pixelSize) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(layout->box().width(), c.boxWidth, 1e-9) << c.frame.width << "x" << c.frame.height;
        // One point is one pixel: a capital H of DejaVu Sans stands 0.729 em tall.
        if (c.pixelSize >= 40) {
            const QRect ink = inkRect(frame(VideoTextRaster::renderedImage(title("H"), c.frame, {0.5, 0.5, 0.5, 0})), 127);
            EXPECT_NEAR(ink.height(), 0.729 * c.pixelSize, 1.5) << c.frame.width << "x" << c.frame.height;
        }
    }
    // In a tiny frame the 20 × s floor wins over the tenth.
    const std::optional<TitleTextLayout> narrow = TitleTextLayout::make(title("Hi"), {1000, 10}, {0.5, 0.5, 0.1, 0});
    ASSERT_TRUE(narrow);
    EXPECT_DOUBLE_EQ(narrow->box().width(), 100);
}

// Empty text, a frame without area and a layout with a NaN or infinite number all give an empty
// result, not an exception or a blank image.
TEST(VideoTextRasterTest, NothingToDraw)
{
    const double nan = std::nan("");
    EXPECT_FALSE(VideoTextRaster::renderedImage(title(""), {1920, 1080}, centred));
    EXPECT_FALSE(VideoTextRaster::renderedImage(title("A"), {0, 1080}, centred));
    EXPECT_FALSE(VideoTextRaster::renderedImage(title("A"), {1920, -1}, centred));
    EXPECT_FALSE(VideoTextRaster::renderedImage(title("A"), {1920, 1080}, {nan, 0.5, 0.5, 0}));
    EXPECT_FALSE(VideoTextRaster::renderedImage(title("A"), {1920, 1080}, {0.5, 0.5, 0.5, INFINITY}));
    EXPECT_FALSE(VideoTextRaster::bounds(title(""), {1920, 1080}, centred));
}

TEST(VideoTextRasterTest, TallTextIsCutAtTheFrame)
{
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("Line%1\n").arg(i);
    const std::optional<TitleTextLayout> layout = TitleTextLayout::make(title(text.trimmed()), {400, 300}, centred);
    ASSERT_TRUE(layout);
    // The box stops at the frame's height instead of growing with the text.
    EXPECT_DOUBLE_EQ(layout->box().height(), 300);
    // A pair is the start and the length of a line within the text, as the call to mid below uses
    // it.
    const QList<std::pair<int, int>> lines = layout->lineRanges();
    EXPECT_GT(lines.size(), 1);
    EXPECT_LT(lines.size(), 40);
    // The text keeps its beginning and loses its end. Ranges into the trimmed text also fit the
    // untrimmed one, because only the final line break was removed.
    EXPECT_EQ(text.mid(lines.first().first, lines.first().second).trimmed(), "Line0");

    const QImage drawn = frame(VideoTextRaster::renderedImage(title(text.trimmed()), {400, 300}, centred));
    ASSERT_FALSE(drawn.isNull());
    EXPECT_EQ(drawn.size(), QSize(400, 300));
}

TEST(VideoTextRasterTest, BoundsGrowByTheBackdropAndIgnoreRotation)
{
    VideoTitle t = title("Bounds");
    const Geometry::Size size{1280, 720};
    // 720 / 1080 is two thirds, so the backdrop adds 28 × s = 18.7 pixels to the width and 18 × s
    // = 12 to the height.
    const double s = 720 / 1080.0;
    const std::optional<Geometry::Rect> plain = VideoTextRaster::bounds(t, size, {0.25, 0.75, 0.5, 0});
    t.backdrop = true;
    const std::optional<Geometry::Rect> backed = VideoTextRaster::bounds(t, size, {0.25, 0.75, 0.5, 33});
    ASSERT_TRUE(plain && backed);
    // 0.5 × 1280 = 640 wide, centred on 0.25 × 1280 = 320 and 0.75 × 720 = 540.
    EXPECT_NEAR(plain->size.width, 640, 1e-9);
    EXPECT_NEAR(plain->midX(), 320, 1e-9);
    EXPECT_NEAR(plain->midY(), 540, 1e-9); // y from the top
    // The second box was asked for at 33°, so a difference of just the padding also shows that the
    // angle is left out.
    EXPECT_NEAR(backed->size.width - plain->size.width, 28 * s, 1e-9);
    EXPECT_NEAR(backed->size.height - plain->size.height, 18 * s, 1e-9);
    // The padding is shared equally between opposite sides: 14 × s left and right, 9 × s above and
    // below.
    EXPECT_NEAR(backed->midX(), plain->midX(), 1e-9);
    EXPECT_NEAR(backed->midY(), plain->midY(), 1e-9);
}

TEST(VideoTextRasterTest, RotationIsNormalised)
{
    VideoTitle t = title("Turn me");
    // The backdrop gives the turned shape a long straight box, so a change of angle shows plainly
    // in the ink's height.
    t.backdrop = true;
    const Geometry::Size size{640, 360};
    const QImage a = frame(VideoTextRaster::renderedImage(t, size, {0.5, 0.5, 0.5, 190}));
    const QImage b = frame(VideoTextRaster::renderedImage(t, size, {0.5, 0.5, 0.5, -170}));
    const QImage c = frame(VideoTextRaster::renderedImage(t, size, {0.5, 0.5, 0.5, 360}));
    const QImage d = frame(VideoTextRaster::renderedImage(t, size, {0.5, 0.5, 0.5, 0}));
    // 190 - 360 = -170, and 360 is no turn. The images must match pixel for pixel, so the angle
    // has to be reduced before any drawing: sines of 190° and -170° computed separately could
    // differ in the last digits.
    EXPECT_EQ(a, b);
    EXPECT_EQ(c, d);
    EXPECT_NE(a, d);
    // Turned clockwise by 30°, the box's right end drops below its left end.
    const QImage turned = frame(VideoTextRaster::renderedImage(t, size, {0.5, 0.5, 0.5, 30}));
    const QRect ink = inkRect(turned);
    // The box is about 329 pixels long, and half of that, by the sine of 30°, goes into the
    // height; 50 is a cautious lower limit.
    EXPECT_GT(ink.height(), inkRect(d).height() + 50);
}

TEST(VideoTextRasterTest, BackdropIsTranslucentBlackWithRoundedCorners)
{
    VideoTitle t = title("Backdrop");
    t.color = QStringLiteral("000000");
    t.backdrop = true;
    // The shorter side is 1080, so padding and corner radius can be given in plain pixels.
    const Geometry::Size size{1080, 1080};
    const std::optional<Geometry::Rect> box = VideoTextRaster::bounds(t, size, centred);
    const QImage drawn = frame(VideoTextRaster::renderedImage(t, size, centred));
    ASSERT_TRUE(box);
    // Inside the backdrop away from the text (its bottom edge band): black at alpha 0.66.
    const QColor inside = QColor::fromRgba(drawn.pixel(static_cast<int>(box->minX()) + 20, static_cast<int>(box->maxY()) - 3));
    // 0.66 × 255 = 168.3.
    EXPECT_NEAR(inside.alpha(), 168, 1);
    EXPECT_EQ(inside.red(), 0);
    // The corner pixel lies outside the radius of 10 pixels.
    EXPECT_EQ(qAlpha(drawn.pixel(static_cast<int>(box->minX()) + 1, static_cast<int>(box->minY()) + 1)), 0);
    EXPECT_EQ(qAlpha(drawn.pixel(static_cast<int>(box->minX()) - 2, static_cast<int>(box->midY()))), 0);
}

TEST(VideoTextRasterTest, HighlightsTheWordByIndex)
{
    // Runs of spaces and tabs separate words without counting as empty ones, so "three" has index
    // 2.
    const VideoTitle t = title("one   two \t three");
    const Geometry::Size size{1280, 720};
    const QColor orange(0xFF, 0xB3, 0x47);
    // The same text without an index has no orange at all, so the orange found below can only come
    // from the highlight.
    EXPECT_EQ(countNear(frame(VideoTextRaster::renderedImage(t, size, centred)), orange), 0);

    const QImage third = frame(VideoTextRaster::renderedImage(t, size, centred, 2));
    const QRect box = inkRect(frame(VideoTextRaster::renderedImage(t, size, centred)));
    EXPECT_GT(countNear(third, orange), 50);
    // Only the right-hand word turns orange.
    EXPECT_EQ(countNear(third.copy(0, 0, box.center().x(), 720), orange), 0);

    // One past the last word and -1 are both accepted and highlight nothing.
    for (int index : {3, -1})
        EXPECT_EQ(countNear(frame(VideoTextRaster::renderedImage(t, size, centred, index)), orange), 0) << index;
}

TEST(VideoTextRasterTest, GradientRunsByAngleAndKeepsTheHighlight)
{
    VideoTitle t = title("WWWWWWWW", 120);
    t.gradient = VideoTextGradient{QStringLiteral("FF0000"), QStringLiteral("0000FF"), 0};
    const Geometry::Size size{1080, 1080};
    // The full frame width leaves room for the eight wide letters.
    const VideoTextLayout wide{0.5, 0.5, 1, 0};
    const QImage across = frame(VideoTextRaster::renderedImage(t, size, wide));
    // A threshold of 250 keeps the soft edges out, so the samples a few pixels inside the
    // rectangle lie close to solid lettering.
    const QRect ink = inkRect(across, 250);
    const auto colourAt = [](const QImage& image, int x, int y) { return QColor::fromRgba(image.pixel(x, y)); };
    // Angle 0: red on the left, blue on the right.
    int leftRed = 0, rightBlue = 0;
    // The sides of a W slant, so one fixed row might miss the letter. All rows are tried, and only
    // fully opaque pixels count.
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        const QColor l = colourAt(across, ink.left() + 3, y), r = colourAt(across, ink.right() - 3, y);
        leftRed += l.alpha() == 255 && l.red() > l.blue();
        rightBlue += r.alpha() == 255 && r.blue() > r.red();
    }
    EXPECT_GT(leftRed, 5);
    EXPECT_GT(rightBlue, 5);

    // Angle 90: red at the bottom, blue at the top.
    t.text = QStringLiteral("III\nIII\nIII");
    // Angles run anticlockwise here, unlike the layout's rotation: the first colour starts at the
    // bottom and the second ends at the top.
    t.gradient->angle = 90;
    const QImage upward = frame(VideoTextRaster::renderedImage(t, size, wide));
    const QRect column = inkRect(upward, 250);
    const QColor top = colourAt(upward, column.center().x(), column.top() + 2);
    const QColor bottom = colourAt(upward, column.center().x(), column.bottom() - 2);
    EXPECT_GT(top.blue(), top.red());
    EXPECT_GT(bottom.red(), bottom.blue());

    // With a highlight the word keeps the highlight colour over the gradient.
    t.text = QStringLiteral("first second");
    const QImage highlighted = frame(VideoTextRaster::renderedImage(t, size, wide, 1));
    EXPECT_GT(countNear(highlighted, QColor(0xFF, 0xB3, 0x47)), 50);
    // The wide tolerance of 120 takes in mixed shades near either end of the gradient. It shows
    // that the other word keeps the gradient and does not fall back to the plain colour.
    EXPECT_GT(countNear(highlighted, QColor(255, 0, 0), 120) + countNear(highlighted, QColor(0, 0, 255), 120), 50);
}

TEST(VideoTextRasterTest, OutlineIsHollow)
{
    VideoTitle t = title("O", 300);
    const Geometry::Size size{1080, 1080};
    const QImage solid = frame(VideoTextRaster::renderedImage(t, size, centred));
    t.treatment = VideoTextTreatment::outline;
    const QImage outline = frame(VideoTextRaster::renderedImage(t, size, centred));
    // Both rectangles are taken at about half opacity, so edge smoothing shifts the two in the
    // same way and hardly affects their distance.
    const QRect solidInk = inkRect(solid, 128), ringInk = inkRect(outline, 128);
    // The ring reaches about max(3k, 0.6) = 3 × 300 / 72 = 12.5 pixels beyond the letter.
    EXPECT_NEAR(solidInk.left() - ringInk.left(), 12, 2);
    EXPECT_NEAR(ringInk.right() - solidInk.right(), 12, 2);
    // Where the letter was solid, the outline is clear.
    int letterPixels = 0, clearInside = 0;
    for (int y = solidInk.top(); y <= solidInk.bottom(); ++y)
        for (int x = solidInk.left(); x <= solidInk.right(); ++x)
            if (qAlpha(solid.pixel(x, y)) == 255) {
                // Only fully opaque pixels of the solid letter are counted, which leaves its
                // smoothed rim out of the comparison.
                ++letterPixels;
                clearInside += qAlpha(outline.pixel(x, y)) == 0;
            }
    // Without a minimum, an empty drawing would make both counts 0 and say nothing about the
    // outline.
    EXPECT_GT(letterPixels, 1000);
    // The outline lies outside the letter's shape, so at least nine tenths of the former strokes
    // must be fully clear; the rest allows for its inner edge.
    EXPECT_GT(clearInside, letterPixels * 9 / 10);
}

TEST(VideoTextRasterTest, NeonGlowsAndOffsetCopiesInPink)
{
    VideoTitle t = title("I", 200);
    const Geometry::Size size{1080, 1080};
    const QImage plain = frame(VideoTextRaster::renderedImage(t, size, centred));
    const QRect ink = inkRect(plain, 250);

    t.treatment = VideoTextTreatment::neon;
    const QImage neon = frame(VideoTextRaster::renderedImage(t, size, centred));
    // The letter stays; just beside it lies a faint white glow (at most 28 % alpha).
    EXPECT_EQ(neon.pixel(ink.center()), plain.pixel(ink.center()));
    const QColor glow = QColor::fromRgba(neon.pixel(ink.right() + 4, ink.center().y()));
    EXPECT_GT(glow.alpha(), 5);
    // 0.28 × 255 = 71.4, rounded up to 72.
    EXPECT_LE(glow.alpha(), 72);
    EXPECT_EQ(inkRect(plain, 0).right() < ink.right() + 20, true);
    // The glow has to reach well past the sample taken at 4 pixels, not just soften the letter's
    // edge.
    EXPECT_GT(inkRect(neon, 0).right(), ink.right() + 14);

    t.treatment = VideoTextTreatment::offset;
    const QImage offset = frame(VideoTextRaster::renderedImage(t, size, centred));
    // A pink copy 5 pixels right and 5 pixels down, under the text.
    const QColor pink = QColor::fromRgba(offset.pixel(ink.right() + 3, ink.bottom() + 3));
    EXPECT_EQ(pink.alpha(), 255);
    EXPECT_GT(pink.red(), 230);
    EXPECT_LT(pink.green(), 120);
    EXPECT_GT(pink.blue(), 150);
    // Seven pixels is past the shift of 5, so the copy has a hard end and no glow.
    EXPECT_EQ(qAlpha(offset.pixel(ink.right() + 7, ink.center().y())), 0);
    EXPECT_EQ(offset.pixel(ink.center()), plain.pixel(ink.center()));
}

TEST(VideoTextRasterTest, ThreeDCaptionsAreRefused)
{
    VideoTitle t = title("Caption");
    t.threeD = Creator3DTextConfiguration();
    t.isCaption = true;
    // Caught by hand because the message is compared as well as the type.
    try {
        VideoTextRaster::renderedImage(t, {1920, 1080}, centred);
        FAIL() << "a 3D caption was drawn";
    } catch (const VideoEditorError& error) {
        EXPECT_EQ(error.message(), QString::fromUtf8(VideoTextRaster::threeDCaptionMessage));
    }
    // For the same title renderedImage() throws while image() gives an empty result, so a caller
    // of image() does not learn the reason.
    EXPECT_FALSE(VideoTextRaster::image(t, {1920, 1080}, centred));
}

TEST(VideoTextRasterTest, ThreeDLetteringFillsItsGrownBox)
{
    VideoTitle t = title("3D", 20);
    t.threeD = Creator3DTextConfiguration();
    // The margin is depth × size × 0.6 but at least 4, so 2.4 is raised to 4.
    t.threeD->depth = 0.2; // margin 0.2 × 20 × 0.6 = 2.4, so the box grows by 4
    t.backdrop = true;
    const Geometry::Size size{1080, 1080};
    const std::optional<TitleTextLayout> layout = TitleTextLayout::make(t, size, centred);
    const std::optional<OverlayRaster> raster = VideoTextRaster::renderedImage(t, size, centred);
    ASSERT_TRUE(layout && raster);
    // The layout's box is the plain text box. In 3D the backdrop takes only this margin, not the
    // 14 and 9 pixels of flat text.
    const QRectF grown = layout->box().adjusted(-4, -4, 4, 4);
    // The backdrop fills the grown box itself, corners rounded.
    const QImage drawn = raster->frameImage();
    const QRect ink = inkRect(drawn);
    EXPECT_NEAR(ink.left(), grown.left(), 1);
    // QRect::right() is the last column inside the rectangle, one less than the edge that QRectF
    // reports; bottom() differs in the same way.
    EXPECT_NEAR(ink.right() + 1, grown.right(), 1);
    EXPECT_NEAR(ink.top(), grown.top(), 1);
    EXPECT_NEAR(ink.bottom() + 1, grown.bottom(), 1);

    // A big depth grows the box by the margin.
    t.size = 200;
    t.threeD->depth = 0.5; // 0.5 × 200 × 0.6 = 60
    const std::optional<TitleTextLayout> big = TitleTextLayout::make(t, size, centred);
    const QRect bigInk = inkRect(frame(VideoTextRaster::renderedImage(t, size, centred)));
    ASSERT_TRUE(big);
    EXPECT_NEAR(bigInk.top(), big->box().top() - 60, 1);
}
