/*
 * Exercises the 3D title renderer from input checks to finished pixels, and reads its cache
 * statistics to see what was reused. The image and mesh caches are shared by the whole process, so
 * tests that assert how many entries exist call clearCaches first. The counters for renders, hits
 * and scene builds survive clearing and are compared as differences from an earlier reading. The
 * lighting tests render a black and white mask of the same geometry to tell faces from sides.
 */
#include "effects/Creator3DTextRenderer.h"

#include "model/Creator3DTextError.h"
#include "support/FailureMessage.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

#include <cmath>

namespace {

using namespace Creator3DTextRenderer;

// One message covers text, line count, font name and canvas size. A case proves its own limit only
// if its other inputs stay within theirs.
const QString tooLarge
    = QStringLiteral("Use up to 180 characters and a 3D title canvas no larger than 4096 pixels per side or 8 megapixels.");

// The font is registered on the first call, not during static initialisation, because
// QFontDatabase needs the application object. If the file can't be loaded, the family list is
// empty and value(0) gives an empty name, which the renderer rejects with the tooLarge message.
const QString& family()
{
    static const QString name = [] {
        const int id = QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        return QFontDatabase::applicationFontFamilies(id).value(0);
    }();
    return name;
}

// Gives the message of the error thrown by render, or "<no failure>" when it succeeds. The font
// comes last here so that it can default, whereas render takes it second.
QString failure(const QString& text, const Creator3DTextConfiguration& configuration, Geometry::Size size,
                const QString& font = family())
{
    return failureMessage<Creator3DTextError>([&] { render(text, font, configuration, size); });
}

// Works directly on the 8-bit channel values, so the result runs from 0 to 255, the scale of the
// thresholds used further down.
double luminance(QRgb p)
{
    return 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
}

} // namespace

TEST(Creator3DTextRendererTest, InputLimits)
{
    const Creator3DTextConfiguration c;
    const Geometry::Size small{16, 16};
    // 180 user-perceived characters, each two code units (e + combining acute).
    QString accented;
    for (int i = 0; i < 180; ++i)
        accented += QStringLiteral("e\u0301");
    EXPECT_EQ(failure(accented, c, {400, 100}), QStringLiteral("<no failure>"));
    EXPECT_EQ(failure(accented + QStringLiteral("e"), c, small), tooLarge);
    EXPECT_EQ(failure(QStringLiteral(" \n\t "), c, small), tooLarge);
    EXPECT_EQ(failure(QStringLiteral("A\nB\nC\nD\nE"), c, {64, 64}), QStringLiteral("<no failure>"));
    EXPECT_EQ(failure(QStringLiteral("A\nB\nC\nD\nE\nF"), c, small), tooLarge);
    // Three CR LF pairs count as six breaks and so seven lines, above the limit of five. Counted
    // as pairs they would make four lines and pass.
    EXPECT_EQ(failure(QStringLiteral("A\r\nB\r\nC\r\nD"), c, small), tooLarge); // CR LF counts twice
    // Five different separators make six lines. If one of them stopped counting as a break, five
    // lines would remain and the text would be accepted.
    EXPECT_EQ(failure(QStringLiteral("A\u2028B\u2029C\rD\vE\fF"), c, small), tooLarge);

    // Font names: empty and over 240 UTF-8 bytes fail the checks; 240 bytes pass them.
    EXPECT_EQ(failure(QStringLiteral("A"), c, small, QString()), tooLarge);
    EXPECT_EQ(failure(QStringLiteral("A"), c, small, QString(121, QChar(0x00E9))), tooLarge); // 242 bytes
    // The different message shows that the name passed the length check and failed only when the
    // font was looked up.
    EXPECT_EQ(failure(QStringLiteral("A"), c, small, QString(120, QChar(0x00E9))),
              QStringLiteral("The selected 3D title font is unavailable. Choose an installed or imported font."));

    // 15.9 would round to 16 but is refused, so the lower limit applies to the size as given. 4096
    // × 2049 keeps within the side limit and fails on area alone, 4096 pixels above 4096 × 2048.
    const struct {
        Geometry::Size size;
        bool accepted;
    } sizes[] = {
        {{16, 16}, true},        {{15.9, 100}, false},    {{100, 15.9}, false}, {{4097, 16}, false},
        {{4096, 2049}, false},   {{NAN, 100}, false},     {{100, INFINITY}, false},
    };
    for (const auto& s : sizes)
        EXPECT_EQ(failure(QStringLiteral("A"), c, s.size) == QStringLiteral("<no failure>"), s.accepted)
            << s.size.width << " × " << s.size.height;

    // The configuration's own check comes first.
    Creator3DTextConfiguration deep;
    deep.depth = 0.9;
    // The empty text and the 1 × 1 canvas are both invalid too, so this message can appear only if
    // the configuration is checked before them.
    EXPECT_EQ(failure(QString(), deep, {1, 1}), QStringLiteral("Check the 3D title depth, rotation, colors and lighting."));
}

TEST(Creator3DTextRendererTest, PixelSizeIsRoundedHalfAwayFromZero)
{
    const QImage image = render(QStringLiteral("Size"), family(), {}, {100.5, 50.4});
    // 100.5 becomes 101, where rounding half to even would give 100; 50.4 becomes 50.
    EXPECT_EQ(image.size(), QSize(101, 50));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
    // The qualified name is needed because the local QImage called image hides the function.
    const FrameImage frame = Creator3DTextRenderer::image(QStringLiteral("Size"), family(), {}, {100.5, 50.4});
    EXPECT_EQ(frame.extent(), (PixelRect{0, 0, 101, 50}));
}

TEST(Creator3DTextRendererTest, UnknownFontsAndTextWithoutOutlinesFail)
{
    clearCaches();
    EXPECT_EQ(failure(QStringLiteral("A"), {}, {64, 64}, QStringLiteral("No Such Font Family 9")),
              QStringLiteral("The selected 3D title font is unavailable. Choose an installed or imported font."));
    // A zero-width space is not white space, but has no outline.
    EXPECT_EQ(failure(QStringLiteral("\u200B"), {}, {64, 64}),
              QStringLiteral("This text cannot form a 3D mesh. Use an outline font; color emoji fonts are not supported."));
    // The caches started empty, so zero entries here mean that a failed request leaves neither an
    // image nor a mesh behind.
    const CacheStatistics after = cacheStatistics();
    EXPECT_EQ(after.images, 0);
    EXPECT_EQ(after.meshes, 0);
    // Family and style as one name also resolve.
    EXPECT_EQ(failure(QStringLiteral("A"), {}, {64, 64}, family().toUpper()), QStringLiteral("<no failure>"));
    EXPECT_EQ(failure(QStringLiteral("A"), {}, {64, 64}, family() + QStringLiteral("-Book")), QStringLiteral("<no failure>"));
}

TEST(Creator3DTextRendererTest, RepeatedRequestIsAnsweredFromTheCache)
{
    clearCaches();
    const QImage first = render(QStringLiteral("Again"), family(), {}, {120, 60});
    const CacheStatistics before = cacheStatistics();
    const QImage second = render(QStringLiteral("Again"), family(), {}, {120, 60});
    const CacheStatistics after = cacheStatistics();
    // Equal addresses, not just equal pixels, show that both images share one buffer. constBits
    // doesn't detach, so asking for the address makes no copy.
    EXPECT_EQ(second.constBits(), first.constBits());
    EXPECT_EQ(after.imageHits, before.imageHits + 1);
    EXPECT_EQ(after.renderedImages, before.renderedImages);
    EXPECT_EQ(after.images, 1);
    EXPECT_EQ(after.bytes, 120 * 4 * 60);
    // The text is part of the key exactly as passed.
    render(QStringLiteral("Again "), family(), {}, {120, 60});
    EXPECT_EQ(cacheStatistics().renderedImages, after.renderedImages + 1);
}

TEST(Creator3DTextRendererTest, OnlyTextFontDepthAndBevelBuildMeshes)
{
    clearCaches();
    Creator3DTextConfiguration c;
    render(QStringLiteral("Mesh"), family(), c, {100, 50});
    const qint64 rendered = cacheStatistics().renderedImages;

    // Light, orientation, colours and material reuse the mesh.
    c.lightAzimuth = 60;
    c.yaw = 40;
    c.frontColor = QStringLiteral("ff0000");
    c.material = Creator3DTextConfiguration::Material::metal;
    const QImage changed = render(QStringLiteral("Mesh"), family(), c, {100, 50});
    CacheStatistics s = cacheStatistics();
    // Still one mesh, although four settings changed and a new image was rendered.
    EXPECT_EQ(s.meshes, 1);
    EXPECT_EQ(s.renderedImages, rendered + 1);
    // Lower-case colour digits differ from upper case for the cache.
    c.frontColor = QStringLiteral("FF0000");
    const QImage upper = render(QStringLiteral("Mesh"), family(), c, {100, 50});
    EXPECT_EQ(cacheStatistics().renderedImages, rendered + 2);
    EXPECT_EQ(upper, changed);

    c.depth = 0.5;
    render(QStringLiteral("Mesh"), family(), c, {100, 50});
    c.bevel = 0.05;
    render(QStringLiteral("Mesh"), family(), c, {100, 50});
    // The three meshes are the default one, the one with depth 0.5, and the one with both that
    // depth and bevel 0.05.
    EXPECT_EQ(cacheStatistics().meshes, 3);
}

TEST(Creator3DTextRendererTest, ImageCacheKeepsTheMostRecentTwentyFour)
{
    clearCaches();
    // Only the yaw varies, so each number gets its own image entry while the text stays the same.
    const auto request = [](int i) {
        Creator3DTextConfiguration c;
        c.yaw = i;
        return render(QStringLiteral("LRU"), family(), c, {16, 16});
    };
    for (int i = 0; i < 24; ++i)
        request(i);
    EXPECT_EQ(cacheStatistics().images, 24);
    // Without this hit, image 0 would be the oldest and would go when image 24 arrives. Touching
    // it makes image 1 the oldest instead.
    request(0); // touched: now the most recent
    request(24);
    CacheStatistics s = cacheStatistics();
    EXPECT_EQ(s.images, 24);
    EXPECT_EQ(s.bytes, 24 * 16 * 4 * 16);
    request(0);
    EXPECT_EQ(cacheStatistics().imageHits, s.imageHits + 1);
    request(1); // evicted by the 25th
    // The hit on image 0 rendered nothing, so the single extra render since s was read belongs to
    // image 1.
    EXPECT_EQ(cacheStatistics().renderedImages, s.renderedImages + 1);
}

TEST(Creator3DTextRendererTest, ImageCacheStaysWithinItsByteLimit)
{
    clearCaches();
    // 4096 × 2048 × 4 bytes is exactly the limit: cached, and alone.
    render(QStringLiteral("Big"), family(), {}, {16, 16});
    render(QStringLiteral("Big"), family(), {}, {4096, 2048});
    CacheStatistics s = cacheStatistics();
    EXPECT_EQ(s.images, 1);
    // 4096 × 2048 × 4 is 33,554,432 bytes. An image that fills the limit exactly is kept, but the
    // 16 × 16 one before it has to go.
    EXPECT_EQ(s.bytes, maximumImageBytes);
    render(QStringLiteral("Big"), family(), {}, {32, 16});
    s = cacheStatistics();
    // Even 2,048 more bytes exceed the limit, so the big image is dropped and only the new one
    // remains.
    EXPECT_EQ(s.images, 1);
    EXPECT_EQ(s.bytes, 32 * 4 * 16);
}

TEST(Creator3DTextRendererTest, MeshCacheKeepsTwelve)
{
    clearCaches();
    // Each text needs its own mesh, so 13 are built for 12 places. Only the count is checked, not
    // which mesh was dropped.
    for (int i = 0; i < 13; ++i)
        render(QStringLiteral("T%1").arg(i), family(), {}, {16, 16});
    EXPECT_EQ(cacheStatistics().meshes, 12);
}

TEST(Creator3DTextRendererTest, ClearingKeepsTheCountersAndRebuildsTheScene)
{
    render(QStringLiteral("Clear"), family(), {}, {40, 20});
    const CacheStatistics before = cacheStatistics();
    clearCaches();
    CacheStatistics s = cacheStatistics();
    // The statistics are filled by position: the three cache contents must be zero and the three
    // counters unchanged. Reordering the fields would change what this line compares.
    EXPECT_EQ((CacheStatistics{0, 0, 0, before.renderedImages, before.imageHits, before.sceneBuilds}), s);
    render(QStringLiteral("Clear"), family(), {}, {40, 20});
    s = cacheStatistics();
    EXPECT_EQ(s.sceneBuilds, before.sceneBuilds + 1);
    // A width of 41 misses the image cache, so this really renders and still reuses the scene
    // built just before.
    render(QStringLiteral("Clear"), family(), {}, {41, 20});
    EXPECT_EQ(cacheStatistics().sceneBuilds, s.sceneBuilds);
}

TEST(Creator3DTextRendererTest, LettersAreReadableOnClear)
{
    // Seen straight on, "HI" shows its strokes: above the bar, a row crosses three of them.
    Creator3DTextConfiguration c;
    // With no turn or tilt the sides don't widen the strokes, so gaps between letters stay clear.
    c.yaw = c.pitch = 0;
    const QImage image = render(QStringLiteral("HI"), family(), c, {400, 200});
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(399, 199)), 0);
    int runs = 0, opaque = 0, partial = 0;
    bool inside = false;
    // Rows count downwards, so this is row 55 of 200.
    const int row = 200 / 2 - 45; // upper part of the letters, above the bar of the H
    for (int x = 0; x < image.width(); ++x) {
        const int a = qAlpha(image.pixel(x, row));
        opaque += a == 255;
        partial += a > 0 && a < 255;
        // A run starts where alpha rises above 128, so soft edge pixels neither split a stroke nor
        // add one.
        if (a > 128 && !inside)
            ++runs;
        inside = a > 128;
    }
    EXPECT_EQ(runs, 3);
    EXPECT_GT(opaque, 40);
    // Partly transparent pixels must occur, which shows that the outlines are antialiased.
    EXPECT_GT(partial, 0);
    // The bar of the H joins its stems at mid height.
    int barRuns = 0;
    inside = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool on = qAlpha(image.pixel(x, 100)) > 128;
        barRuns += on && !inside;
        inside = on;
    }
    EXPECT_EQ(barRuns, 2);
}

namespace {

struct FaceLight {
    double front = 0;
    double side = 0;
};

// Mean luminance of `lit` over the faces and over the sides of `mask`, a render of the same
// geometry with white faces and black sides.
FaceLight faceLight(const QImage& mask, const QImage& lit)
{
    // Both images must have the same size, since lit is read at the coordinates of mask.
    double front = 0, side = 0;
    int frontCount = 0, sideCount = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const QRgb m = mask.pixel(x, y);
            // Pixels that aren't fully opaque in both images are skipped, so blended outline
            // pixels don't distort the means.
            if (qAlpha(m) < 255 || qAlpha(lit.pixel(x, y)) < 255)
                continue;
            // Mask values from 40 to 150 are neither clearly face nor clearly side and count for
            // nothing.
            if (luminance(m) > 150) {
                front += luminance(lit.pixel(x, y));
                ++frontCount;
            } else if (luminance(m) < 40) {
                side += luminance(lit.pixel(x, y));
                ++sideCount;
            }
        }
    // These checks keep a mean from resting on a handful of pixels. They don't stop the function,
    // hence the divisor of at least 1 below.
    EXPECT_GT(frontCount, 1000);
    EXPECT_GT(sideCount, 300);
    return {front / std::max(frontCount, 1), side / std::max(sideCount, 1)};
}

// Takes the configuration by value: yaw, pitch, depth and bevel are kept so the mask lines up with
// the caller's render, while the caller's colours and light stay untouched.
QImage faceMask(Creator3DTextConfiguration c)
{
    c.material = Creator3DTextConfiguration::Material::matte;
    c.frontColor = QStringLiteral("FFFFFF");
    c.sideColor = QStringLiteral("000000");
    c.lightAzimuth = c.lightElevation = 0;
    c.ambientIntensity = 0;
    return render(QStringLiteral("HI"), family(), c, {400, 200});
}

} // namespace

TEST(Creator3DTextRendererTest, LitFrontIsBrighterThanTheSides)
{
    // One colour everywhere, the key light from the camera: the light alone sets the faces apart.
    Creator3DTextConfiguration c;
    // The turn and the large depth bring enough of the sides into view to measure them.
    c.yaw = -20;
    c.pitch = 0;
    c.depth = 0.8;
    const QImage mask = faceMask(c);
    const qint64 meshes = cacheStatistics().meshes;
    c.material = Creator3DTextConfiguration::Material::matte;
    c.frontColor = c.sideColor = QStringLiteral("B0B0B0");
    c.lightAzimuth = 0;
    c.lightElevation = 0;
    const FaceLight lit = faceLight(mask, render(QStringLiteral("HI"), family(), c, {400, 200}));
    // No new mesh was built, so the lit image has the same geometry as the mask.
    EXPECT_EQ(cacheStatistics().meshes, meshes);
    EXPECT_GT(lit.front, lit.side * 1.2);
    EXPECT_GT(lit.side, 20); // the sides get the fill and ambient light

    // The default look: light faces over darker sides.
    const FaceLight standard = faceLight(faceMask({}), render(QStringLiteral("HI"), family(), {}, {400, 200}));
    EXPECT_GT(standard.front, standard.side + 60);
}
