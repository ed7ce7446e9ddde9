/*
 * Draws small designs with GraphicRenderer and checks the pixels, then exports designs to files
 * and checks what is left on disk. The helpers build layers in opaque red on a black background,
 * so a test can find what was drawn by looking for red. Most drawing tests go through render(),
 * which starts a fresh canvas and hands over or rethrows the error. The strict flag chooses
 * between the lenient preview and the export, which refuses a missing picture and reads files
 * afresh.
 */
#include "support/FileSizeLimit.h"
#include "support/FailureMessage.h"

#include "graphics/GraphicRenderer.h"

#include "graphics/GraphicError.h"

#include "platform/image/ImageAllocation.h"

#include "base/UuidSource.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The default colour is opaque red, which is what inkRows() and inkColumns() look for.
GraphicLayer makeLayer(GraphicLayerKind kind, GraphicLayout layout, GraphicColor color = {1, 0, 0, 1})
{
    GraphicLayer layer;
    layer.kind = kind;
    layer.layout = layout;
    layer.color = color;
    return layer;
}

// Black instead of the blank design's own background: its red is 0, so the ink scans see only the
// layers.
GraphicDesign makeDesign(QList<GraphicLayer> layers, GraphicFormat format = GraphicFormat::square)
{
    GraphicDesign design = GraphicDesign::blank();
    design.format = format;
    design.background = {0, 0, 0, 1};
    design.layers = std::move(layers);
    return design;
}

QImage canvasImage(int width, int height)
{
    // A new QImage holds undefined memory, so it has to be cleared before anything is drawn or
    // compared.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The design drawn on a fresh canvas; the error's message, if any, goes to `message`.
QImage render(const GraphicDesign& design, int width, int height, bool strict, QString* message = nullptr)
{
    // When drawing fails and the caller asked for the message, the image comes back as far as it
    // was drawn. Without a message pointer the error goes on and fails the test, so callers that
    // expect no error can leave it out.
    QImage image = canvasImage(width, height);
    QPainter painter(&image);
    try {
        GraphicRenderer::draw(painter, design, {double(width), double(height)}, strict);
    } catch (const GraphicError& error) {
        if (!message)
            throw;
        *message = error.message();
    }
    return image;
}

// The rows that hold a pixel with red above half.
std::pair<int, int> inkRows(const QImage& image)
{
    // Both stay -1 when no row has ink, which is why a caller checks the first row before
    // measuring.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qRed(image.pixel(x, y)) > 128) {
                if (first < 0)
                    first = y;
                // Moves on with each row that has ink, so it ends at the lowest one; both ends are
                // inclusive.
                last = y;
                break;
            }
    return {first, last};
}

// The columns that hold a pixel with red above half.
std::pair<int, int> inkColumns(const QImage& image)
{
    // The quarter turn takes column x to row x, so the pair reads from left to right.
    return inkRows(image.transformed(QTransform().rotate(90)));
}

// A picture whose left half is red and right half blue.
QImage halves(int width, int height)
{
    // The edge is at width / 2. RGB32 has no transparency, so the background can't show through
    // the picture.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, x < width / 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

// Scaling and blending round the channels, hence the tolerance. Alpha is not compared.
void expectNear(QRgb actual, QRgb expected, int tolerance = 2)
{
    EXPECT_NEAR(qRed(actual), qRed(expected), tolerance);
    EXPECT_NEAR(qGreen(actual), qGreen(expected), tolerance);
    EXPECT_NEAR(qBlue(actual), qBlue(expected), tolerance);
}

class GraphicRendererDrawTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return folder.filePath(name); }

    // The bookmark is left empty, so the asset is found by its path. The file need not exist,
    // which is how a missing picture is made.
    GraphicLayer imageLayer(const QString& file, GraphicLayout layout, GraphicImageFit fit = GraphicImageFit::fit) const
    {
        GraphicLayer layer = makeLayer(GraphicLayerKind::image, layout);
        layer.asset = GraphicAsset{{}, path(file), file, false};
        layer.imageFit = fit;
        return layer;
    }

    QStringList entries(const QString& directory) const
    {
        // Hidden names are listed too, so a temporary file that starts with a dot would be
        // noticed. A folder that doesn't exist gives an empty list.
        return QDir(directory).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // Each test gets its own folder, and it is removed together with its contents when the test
    // ends.
    QTemporaryDir folder;
};

} // namespace

TEST(GraphicRendererFit, FitsAndFillsCentredOnTheBox)
{
    using Geometry::Rect;
    struct Case {
        Geometry::Size image;
        Rect target;
        GraphicImageFit fit;
        Rect expected;
    };
    // A square picture in a 100 x 50 box at (10, 20) is halved by fit and moved 25 to the right,
    // to x = 35. Fill keeps it at 100 and lets it stick out 25 above, to y = -5. A size that is
    // zero or negative has no ratio and gives the empty rectangle.
    const Case cases[] = {
        // Fill scales by the box height and overflows left and right.
        {{4000, 1000}, {{0, 0}, {100, 100}}, GraphicImageFit::fill, {{-150, 0}, {400, 100}}},
        // Fit scales by the width and centres vertically.
        {{4000, 1000}, {{0, 0}, {100, 100}}, GraphicImageFit::fit, {{0, 37.5}, {100, 25}}},
        {{100, 100}, {{10, 20}, {100, 50}}, GraphicImageFit::fit, {{35, 20}, {50, 50}}},
        {{100, 100}, {{10, 20}, {100, 50}}, GraphicImageFit::fill, {{10, -5}, {100, 100}}},
        {{0, 100}, {{10, 20}, {100, 50}}, GraphicImageFit::fill, {}},
        {{100, -1}, {{10, 20}, {100, 50}}, GraphicImageFit::fit, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GraphicRenderer::imageRect(c.image, c.target, c.fit), c.expected)
            << c.image.width << "x" << c.image.height << " " << rawValue(c.fit).toStdString();
}

TEST_F(GraphicRendererDrawTest, DrawsShapesBottomFirst)
{
    GraphicDesign design = makeDesign({
        makeLayer(GraphicLayerKind::rectangle, {0.5, 0.5, 0.5, 0.5, 0}, {1, 0, 0, 1}),
        makeLayer(GraphicLayerKind::ellipse, {0.5, 0.5, 0.5, 0.5, 0}, {0, 1, 0, 1}),
    });
    design.background = {0, 0, 1, 1};
    // Both shapes share the box from 50 to 150. The pixel (54, 54) is about 65 from the centre,
    // beyond the ellipse's radius of 50, so the rectangle below still shows there.
    const QImage image = render(design, 200, 200, false);
    EXPECT_EQ(image.pixel(10, 10), qRgb(0, 0, 255));   // background
    EXPECT_EQ(image.pixel(54, 54), qRgb(255, 0, 0));   // box corner, outside the ellipse
    EXPECT_EQ(image.pixel(100, 100), qRgb(0, 255, 0)); // the ellipse lies on top
    EXPECT_EQ(image.pixel(160, 100), qRgb(0, 0, 255)); // outside the box
}

TEST_F(GraphicRendererDrawTest, RotatesAboutTheCentreWithClampedOpacity)
{
    struct Case {
        double opacity;
        int red;
    };
    // Half of 255 is about 128; 2 counts as 1 and -1 as 0, so opacity outside 0 to 1 is clamped,
    // not refused.
    const Case cases[] = {{0.5, 128}, {2, 255}, {-1, 0}};
    for (const Case& c : cases) {
        // A wide bar turned a quarter becomes a tall one.
        GraphicLayer bar = makeLayer(GraphicLayerKind::rectangle, {0.5, 0.5, 0.8, 0.1, 90});
        bar.opacity = c.opacity;
        const QImage image = render(makeDesign({bar}), 200, 200, false);
        // The bar is 160 x 20 before the turn and spans x 90 to 110, y 20 to 180 after it. (100,
        // 30) is covered only when turned, and (30, 100) only when not.
        EXPECT_NEAR(qRed(image.pixel(100, 30)), c.red, 2) << c.opacity;
        EXPECT_EQ(image.pixel(30, 100), qRgb(0, 0, 0)) << c.opacity;
    }
}

TEST_F(GraphicRendererDrawTest, TextSizeFollowsTheShorterSide)
{
    // The cap height of "H" in the bold fallback at `pixels`.
    const auto capHeight = [](double pixels) {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setWeight(QFont::Bold);
        font.setPixelSize(qRound(pixels));
        // The metrics are taken for an image like the canvas, so the screen's resolution has no
        // part in them.
        QImage device = canvasImage(1, 1);
        return QFontMetricsF(font, &device).tightBoundingRect(QStringLiteral("H")).height();
    };
    struct Case {
        int width, height;
        double fontSize;
        double pixels;
    };
    // Pixels are the font size times the shorter side over 1080: 90 * 600 / 1080 = 50, and 90 *
    // 3000 / 1080 = 250.
    const Case cases[] = {
        {1080, 1920, 90, 90},
        {600, 800, 90, 50},
        {3000, 3000, 90, 250},
        {1080, 1080, 1, 4}, // never below 4
    };
    for (const Case& c : cases) {
        GraphicLayer text = makeLayer(GraphicLayerKind::text, {0.5, 0.5, 1, 1, 0});
        text.text = QStringLiteral("H");
        // An unknown face gives the bold fallback that capHeight() measures. The strict render
        // below also shows that a missing font doesn't stop an export.
        text.fontName = QStringLiteral("No-Such-Face");
        text.fontSize = c.fontSize;
        const auto [top, bottom] = inkRows(render(makeDesign({text}), c.width, c.height, true));
        ASSERT_GE(top, 0) << c.width << "x" << c.height;
        // The rows are inclusive, hence the 1 added; smoothed edges account for the tolerance.
        EXPECT_NEAR(bottom - top + 1, capHeight(c.pixels), 1.5) << c.width << "x" << c.height << " " << c.fontSize;
        // The box is as tall as the canvas, so text centred vertically would start far lower than
        // one font size.
        EXPECT_LT(top, c.pixels) << "starts at the top edge";
    }
}

TEST_F(GraphicRendererDrawTest, UnknownFaceDrawsInTheBoldFallbackAtTheSameSize)
{
    const auto draw = [](const QString& face, double size) {
        GraphicLayer text = makeLayer(GraphicLayerKind::text, {0.5, 0.5, 0.9, 0.9, 0});
        text.text = QStringLiteral("Quiet night");
        text.fontName = face;
        text.fontSize = size;
        return render(makeDesign({text}), 540, 540, false);
    };
    // On 540 pixels a size of 120 is drawn at 60. The images are compared whole, so the face, size
    // and position must all agree.
    const QImage fallback = draw(QStringLiteral("Nobody-Knows-This"), 120);
    EXPECT_EQ(fallback, draw(QStringLiteral("DejaVuSans-Bold"), 120));
    EXPECT_NE(fallback, draw(QStringLiteral("DejaVu Sans"), 120)); // the regular face
    // Sizes 1 and 8 both end at 4 pixels: 8 * 540 / 1080 is exactly 4, and 0.5 is raised to it.
    EXPECT_EQ(draw(QStringLiteral("DejaVuSans-Bold"), 1), draw(QStringLiteral("DejaVuSans-Bold"), 8));
}

TEST_F(GraphicRendererDrawTest, TextWrapsAlignsAndStaysInItsBox)
{
    // Box (50, 50, 100, 100) on a 200 × 200 canvas; text 30 px.
    const auto draw = [](const QString& words, GraphicAlignment alignment) {
        GraphicLayer text = makeLayer(GraphicLayerKind::text, {0.5, 0.5, 0.5, 0.5, 0});
        text.text = words;
        text.fontName = QStringLiteral("DejaVuSans-Bold");
        // Undoes the scaling: 30 * 1080 / 200 = 162, which a 200-pixel canvas brings back to 30
        // pixels.
        text.fontSize = 30 * 1080 / 200.0;
        text.alignment = alignment;
        return render(makeDesign({text}), 200, 200, true);
    };
    // Two narrow letters leave most of the box free, so each alignment puts them in a clearly
    // different place.
    const auto [leftStart, leftEnd] = inkColumns(draw(QStringLiteral("ii"), GraphicAlignment::left));
    const auto [rightStart, rightEnd] = inkColumns(draw(QStringLiteral("ii"), GraphicAlignment::right));
    const auto [centreStart, centreEnd] = inkColumns(draw(QStringLiteral("ii"), GraphicAlignment::center));
    EXPECT_LT(leftStart, 60);
    EXPECT_GT(rightEnd, 140);
    EXPECT_NEAR((centreStart + centreEnd) / 2.0, 100, 3);

    // Two words that do not fit on one line take two lines.
    const auto [oneTop, oneBottom] = inkRows(draw(QStringLiteral("HH"), GraphicAlignment::center));
    const auto [twoTop, twoBottom] = inkRows(draw(QStringLiteral("HH HH"), GraphicAlignment::center));
    // The first line starts on the same row however many follow, so added lines grow downwards
    // only.
    EXPECT_EQ(twoTop, oneTop);
    EXPECT_GT(twoBottom, oneBottom + 25);
    // A line break in the text gives the same last row as the wrapped words, so both advance by
    // the same line height.
    EXPECT_EQ(inkRows(draw(QStringLiteral("HHH\nHH"), GraphicAlignment::center)).second, twoBottom);

    // A word wider than the box breaks anywhere; nothing spills out of the box, nothing shrinks.
    const QImage long_ = draw(QStringLiteral("HHHHHHHHHHHHHHHHHHHHHHHH"), GraphicAlignment::left);
    // The box covers the pixels 50 to 149 on both axes, so ink at 150 or beyond would be outside
    // it.
    const auto [longLeft, longRight] = inkColumns(long_);
    const auto [longTop, longBottom] = inkRows(long_);
    EXPECT_GE(longLeft, 50);
    EXPECT_LT(longRight, 150);
    EXPECT_EQ(longTop, oneTop);
    EXPECT_GE(longBottom, 140); // cut off at the bottom edge, not shrunk
    EXPECT_LT(longBottom, 150);
}

TEST_F(GraphicRendererDrawTest, InvalidDimensionsStopVisibleLayersOnly)
{
    struct Case {
        const char* name;
        void (*spoil)(GraphicLayer&);
    };
    // "own placement" spoils only the square entry and leaves the shared layout good, so the check
    // has to look at the placement in use. The font size counts too, although the spoiled layer is
    // an image and draws no text.
    const Case cases[] = {
        {"x", [](GraphicLayer& l) { l.layout.x = notANumber; }},
        {"height", [](GraphicLayer& l) { l.layout.height = inf; }},
        {"rotation", [](GraphicLayer& l) { l.layout.rotation = notANumber; }},
        {"own placement", [](GraphicLayer& l) { l.layouts.insert(QStringLiteral("square"), GraphicLayout{0.5, notANumber, 0.1, 0.1, 0}); }},
        {"opacity", [](GraphicLayer& l) { l.opacity = notANumber; }},
        {"font size", [](GraphicLayer& l) { l.fontSize = -inf; }},
    };
    // The two halves tell how far drawing got: the left one is below the spoiled layer, the right
    // one above it.
    const GraphicLayer left = makeLayer(GraphicLayerKind::rectangle, {0.25, 0.5, 0.5, 1, 0});
    const GraphicLayer right = makeLayer(GraphicLayerKind::rectangle, {0.75, 0.5, 0.5, 1, 0});
    for (const Case& c : cases)
        for (bool strict : {false, true}) {
            GraphicLayer spoiled = makeLayer(GraphicLayerKind::image, {0.5, 0.5, 1, 1, 0});
            c.spoil(spoiled);

            // While the layer is hidden its numbers don't matter, and the one above it is still
            // drawn.
            spoiled.visible = false;
            QString message;
            QImage image = render(makeDesign({left, spoiled, right}), 100, 100, strict, &message);
            EXPECT_TRUE(message.isEmpty()) << c.name;
            EXPECT_EQ(image.pixel(75, 50), qRgb(255, 0, 0)) << c.name;

            spoiled.visible = true;
            // Draws directly instead of through render(), because the painter's state has to be
            // looked at after the error.
            QImage canvas = canvasImage(100, 100);
            QPainter painter(&canvas);
            try {
                GraphicRenderer::draw(painter, makeDesign({left, spoiled, right}), {100, 100}, strict);
                ADD_FAILURE() << c.name << " did not throw";
            } catch (const GraphicError& error) {
                EXPECT_EQ(error.message(), "A layer contains invalid dimensions.") << c.name;
            }
            // The painter's state is back as it was.
            EXPECT_FALSE(painter.hasClipping()) << c.name;
            EXPECT_TRUE(painter.worldTransform().isIdentity()) << c.name;
            EXPECT_EQ(painter.opacity(), 1.0) << c.name;
            EXPECT_FALSE(painter.testRenderHint(QPainter::Antialiasing)) << c.name;
            // Drawing is finished here, before the canvas is read.
            painter.end();
            EXPECT_EQ(canvas.pixel(25, 50), qRgb(255, 0, 0)) << c.name << ": earlier layers stay drawn";
            // The layer above the spoiled one was not reached, so only the black background shows
            // in this half.
            EXPECT_EQ(canvas.pixel(75, 50), qRgb(0, 0, 0)) << c.name;
        }
}

TEST_F(GraphicRendererDrawTest, EmptyBoxesAreSkippedSilently)
{
    // An image layer without a picture would otherwise fail in export mode.
    const QList<GraphicLayout> boxes = {{0.5, 0.5, 0, 0.5, 0}, {0.5, 0.5, 0.5, -0.2, 0}};
    for (const GraphicLayout& box : boxes) {
        QString message;
        // Zero width and negative height both count as empty. The rectangle in the same box proves
        // that nothing is painted, and the silent message that the box is tested before the
        // picture is looked for.
        const QImage image = render(makeDesign({makeLayer(GraphicLayerKind::image, box),
                                                makeLayer(GraphicLayerKind::rectangle, box)}),
                                    100, 100, true, &message);
        EXPECT_TRUE(message.isEmpty());
        EXPECT_EQ(image.pixel(50, 50), qRgb(0, 0, 0));
    }
}

TEST_F(GraphicRendererDrawTest, NeedsAnActivePainter)
{
    for (bool strict : {false, true}) {
        // Without a device the painter is not active. The design has no layers, so the error comes
        // from the painter alone, in both modes.
        QPainter painter;
        try {
            GraphicRenderer::draw(painter, makeDesign({}), {10, 10}, strict);
            ADD_FAILURE() << "did not throw";
        } catch (const GraphicError& error) {
            EXPECT_EQ(error.message(), "Drawing context is unavailable.");
        }
    }
}

TEST_F(GraphicRendererDrawTest, MissingPicturesPreviewAsAPlaceholderAndFailExport)
{
    // Turned and faded, the placeholder still covers the plain box at full strength.
    GraphicLayer missing = imageLayer(QStringLiteral("gone.png"), {0.5, 0.5, 0.5, 0.5, 30});
    missing.opacity = 0.2;
    GraphicLayer photo = makeLayer(GraphicLayerKind::image, {0.5, 0.5, 0.5, 0.5, 0});

    // One layer has a file that is gone, the other has no asset; the preview treats them alike.
    for (const GraphicLayer& layer : {missing, photo}) {
        const QImage preview = render(makeDesign({layer}), 200, 200, false);
        // The placeholder is (255, 59, 48) at 15 percent over black, about (38, 9, 7). The layer's
        // own opacity of 0.2 would make it far darker.
        const QRgb tint = qRgb(qRound(255 * 0.15), qRound(59 * 0.15), qRound(48 * 0.15));
        expectNear(preview.pixel(51, 148), tint); // a corner the rotated box would miss
        expectNear(preview.pixel(148, 148), tint);
        EXPECT_EQ(preview.pixel(30, 30), qRgb(0, 0, 0));
        // "Relink image" in red at the top left, inset by 8.
        int redText = 0;
        // The tint's red is about 38, so a pixel above 150 can only belong to the words.
        for (int y = 50; y < 80; ++y)
            for (int x = 50; x < 150; ++x)
                if (qRed(preview.pixel(x, y)) > 150)
                    ++redText;
        EXPECT_GT(redText, 20);
        // The first 8 pixels along the diagonal hold the tint alone, which shows the inset of the
        // words.
        for (int i = 50; i < 58; ++i)
            expectNear(preview.pixel(i, i), tint);
    }

    QString message;
    render(makeDesign({missing}), 200, 200, true, &message);
    EXPECT_EQ(message, "Relink the missing or unreadable image: gone.png.");
    message.clear();
    // Without an asset there is no file name, so the message uses the layer's title, "Photo".
    render(makeDesign({photo}), 200, 200, true, &message);
    EXPECT_EQ(message, "Relink the missing or unreadable image: Photo.");
}

TEST_F(GraphicRendererDrawTest, DrawsPicturesFittedOrFilledInTheBox)
{
    ASSERT_TRUE(halves(4000, 1000).save(path("wide.png")));
    const GraphicLayout box{0.5, 0.5, 0.5, 0.5, 0}; // (50, 50, 100, 100) on 200 × 200

    // The picture is scaled to 400 x 100 about the middle, x from -100 to 300, with the colours
    // meeting at 100.
    const QImage filled = render(makeDesign({imageLayer("wide.png", box, GraphicImageFit::fill)}), 200, 200, true);
    // Scaled by the height: the middle 100 of 400 pixels shows, half red, half blue, cut at the box.
    EXPECT_EQ(filled.pixel(52, 52), qRgb(255, 0, 0));
    EXPECT_EQ(filled.pixel(147, 147), qRgb(0, 0, 255));
    // The scaled picture reaches both this pixel and the next one, so only the clipping to the box
    // keeps them black.
    EXPECT_EQ(filled.pixel(45, 100), qRgb(0, 0, 0));
    EXPECT_EQ(filled.pixel(155, 100), qRgb(0, 0, 0));

    const QImage fitted = render(makeDesign({imageLayer("wide.png", box, GraphicImageFit::fit)}), 200, 200, true);
    // Scaled by the width: 100 × 25 in the middle of the box.
    EXPECT_EQ(fitted.pixel(100, 60), qRgb(0, 0, 0));
    // The strip runs from y = 87.5 to 112.5, so row 100 crosses it while rows 60 and 140 show the
    // background.
    EXPECT_EQ(fitted.pixel(60, 100), qRgb(255, 0, 0));
    EXPECT_EQ(fitted.pixel(140, 100), qRgb(0, 0, 255));
    EXPECT_EQ(fitted.pixel(100, 140), qRgb(0, 0, 0));

    // The same file in two layers, side by side.
    const QImage twice = render(makeDesign({imageLayer("wide.png", {0.25, 0.5, 0.5, 1, 0}, GraphicImageFit::fill),
                                            imageLayer("wide.png", {0.75, 0.5, 0.5, 1, 0}, GraphicImageFit::fill)}),
                                200, 200, true);
    // Each picture is scaled to 800 x 200 about its box's centre, 50 and 150. 40 lies left of the
    // first colour change and 160 right of the second.
    EXPECT_EQ(twice.pixel(40, 100), qRgb(255, 0, 0));
    EXPECT_EQ(twice.pixel(160, 100), qRgb(0, 0, 255));
}

TEST_F(GraphicRendererDrawTest, PreviewUsesTheCacheAndExportDecodesAfresh)
{
    // Two pictures of the same byte size; the second replaces the first with the same date, so the
    // preview key stays the same.
    QImage red(64, 64, QImage::Format_RGB32), green(64, 64, QImage::Format_RGB32);
    red.fill(Qt::red);
    green.fill(Qt::green);
    // A failed ASSERT leaves only this lambda, not the test. The date is set after saving, because
    // saving gives the file a new one.
    const auto write = [this](const QImage& picture) {
        ASSERT_TRUE(picture.save(path("swap.bmp")));
        QFile file(path("swap.bmp"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC),
                                     QFileDevice::FileModificationTime));
    };
    write(red);
    const GraphicDesign design = makeDesign({imageLayer("swap.bmp", {0.5, 0.5, 1, 1, 0})});
    // This first preview fills the cache, so it must run before the file is replaced.
    EXPECT_EQ(render(design, 64, 64, false).pixel(32, 32), qRgb(255, 0, 0));

    write(green);
    EXPECT_EQ(render(design, 64, 64, false).pixel(32, 32), qRgb(255, 0, 0)) << "cached";
    EXPECT_EQ(render(design, 64, 64, true).pixel(32, 32), qRgb(0, 255, 0)) << "decoded afresh";
}

TEST_F(GraphicRendererDrawTest, BitmapHasTheFormatsPixelSize)
{
    for (GraphicFormat format : {GraphicFormat::square, GraphicFormat::vertical, GraphicFormat::classic}) {
        GraphicDesign design = makeDesign({}, format);
        design.background = {0, 0.5, 1, 0.5};
        const QImage image = GraphicRenderer::bitmap(design);
        const Geometry::Size expected = size(format);
        // The pixel size is that of the format, with a device pixel ratio of 1, whatever screen
        // the program runs on.
        EXPECT_EQ(image.size(), QSize(int(expected.width), int(expected.height)));
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(image.devicePixelRatio(), 1.0);
        // The canvas starts transparent, so a background at half alpha stays at 128 instead of
        // turning opaque.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 128);
    }
}

TEST_F(GraphicRendererDrawTest, ExportsIntoANewFolder)
{
    GraphicDesign design = GraphicDesign::starter(QStringLiteral("Night drive"), QStringLiteral("coral"));
    // Neither of the two folder levels exists yet; the export makes them.
    const QString directory = path("out/graphics");
    // Gives known ids, so the eight digits in the file name can be compared exactly.
    SequentialUuidSource uuids;
    const QString written = GraphicRenderer::exportImage(design, directory, false, uuids);
    EXPECT_EQ(written, QDir(directory).absoluteFilePath("Graphic-square-00000000.png"));
    EXPECT_EQ(entries(directory), QStringList{"Graphic-square-00000000.png"});
    QImageReader reader(written);
    EXPECT_EQ(reader.format(), "png");
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(1080, 1080));
    expectNear(image.pixel(5, 5), qRgb(0x14, 0x26, 0x3D));

    design.format = GraphicFormat::albumArt;
    // No id source is passed here, so the name's digits are not known and only its pattern is
    // checked.
    const QString art = GraphicRenderer::exportImage(design, directory, true);
    EXPECT_TRUE(QRegularExpression("^Graphic-albumArt-[0-9A-F]{8}\\.jpg$").match(QFileInfo(art).fileName()).hasMatch())
        << art.toStdString();
    QImageReader jpeg(art);
    EXPECT_EQ(jpeg.format(), "jpeg");
    // The size is asked for without decoding the 3000 x 3000 picture.
    EXPECT_EQ(jpeg.size(), QSize(3000, 3000));
    // The second export adds a file and leaves the first in place.
    EXPECT_EQ(entries(directory).size(), 2);
}

TEST_F(GraphicRendererDrawTest, FailedExportsLeaveNoTemporaryFile)
{
    const GraphicDesign design = makeDesign({});
    const QString directory = path("out");
    const QString sentence =
        "“Graphic-square-00000000.png” could not be saved. Check that the disk has space and the folder can be written to.";

    // The target name is taken by a folder: the move fails.
    ASSERT_TRUE(QDir().mkpath(directory + "/Graphic-square-00000000.png"));
    SequentialUuidSource uuids;
    try {
        GraphicRenderer::exportImage(design, directory, false, uuids);
        ADD_FAILURE() << "did not throw";
    } catch (const UserFacingError& error) {
        EXPECT_EQ(error.message(), sentence);
    }
    // Only the folder in the way remains, so the picture written before the failed move has been
    // removed.
    EXPECT_EQ(entries(directory), QStringList{"Graphic-square-00000000.png"});

    // The folder cannot be made: a file stands in its way.
    ASSERT_TRUE(QFile(path("blocked")).open(QIODevice::WriteOnly));
    // A new source starts counting again, so the same name appears in the sentence.
    SequentialUuidSource again;
    try {
        GraphicRenderer::exportImage(design, path("blocked/inner"), false, again);
        ADD_FAILURE() << "did not throw";
    } catch (const UserFacingError& error) {
        EXPECT_EQ(error.message(), sentence);
    }

    // A picture that is gone fails the render; nothing is written.
    const QString clean = path("clean");
    // The default layout has an area. With an empty box the layer would be skipped and the export
    // would succeed.
    GraphicLayer missing = makeLayer(GraphicLayerKind::image, {});
    missing.asset = GraphicAsset{{}, path("gone.jpg"), QStringLiteral("gone.jpg"), false};
    try {
        GraphicRenderer::exportImage(makeDesign({missing}), clean, true);
        ADD_FAILURE() << "did not throw";
    } catch (const GraphicError& error) {
        // A failed render keeps its own message and is not reported as a file that could not be
        // saved.
        EXPECT_EQ(error.message(), "Relink the missing or unreadable image: gone.jpg.");
    }
    EXPECT_TRUE(entries(clean).isEmpty());
}

TEST_F(GraphicRendererDrawTest, NoMemoryForTheImageOrNoRoomOnDiskFailsAndLeavesNothing)
{
    const GraphicDesign design = GraphicDesign::starter(QStringLiteral("Night drive"), QStringLiteral("coral"));
    const QString saveSentence =
        "“Graphic-square-00000000.png” could not be saved. Check that the disk has space and the folder can be written to.";
    const struct {
        const char* name;
        bool noMemory;
        QString sentence;
    } cases[] = {
        {"no memory for the image", true, "Could not allocate the export image."},
        {"the disk fills while writing", false, saveSentence},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // The case's name serves as the folder, so nothing from one case can be found in the
        // other.
        const QString directory = path(each.name);
        SequentialUuidSource uuids;
        QString message;
        {
            // Optionals let each case set up just one of the two limits. Both end with this block,
            // so the checks on the folder below run without them.
            std::optional<ImageAllocation::Shortage> shortage;
            std::optional<FileSizeLimit> full;
            if (each.noMemory) {
                shortage.emplace(1080 * 1080);
            } else {
                full.emplace(512);
                // Without this check, a limit that didn't take hold would show up as a confusing
                // mismatch of messages.
                ASSERT_TRUE(full->active());
            }
            message = failureMessage([&] { GraphicRenderer::exportImage(design, directory, false, uuids); });
        }
        EXPECT_EQ(message, each.sentence);
        // The folder is made before the image is allocated and stays after either failure; only
        // its contents must be gone.
        EXPECT_TRUE(QFileInfo(directory).isDir());
        EXPECT_TRUE(entries(directory).isEmpty()) << entries(directory).join(", ").toStdString();
    }
}

TEST_F(GraphicRendererDrawTest, EmptyEncoderResultIsAnError)
{
    for (bool jpeg : {false, true}) {
        try {
            // A null image gives the encoder nothing to write. Both formats must report that, so
            // an empty file is never taken for a finished export.
            GraphicRenderer::encode(QImage(), jpeg);
            ADD_FAILURE() << "did not throw";
        } catch (const GraphicError& error) {
            EXPECT_EQ(error.message(), "The image encoder did not return a file.");
        }
    }
}
