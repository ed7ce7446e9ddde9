/*
 * Checks the design model apart from drawing: the format and destination tables, starter and blank
 * designs, palettes, colours, layer titles and placements, the stored JSON and the assets that
 * point at files. Most tests build a design or layer by hand and compare whole values. The JSON
 * tests change an encoded design and decode it again, and the asset tests work on real files in a
 * temporary folder, where renaming or emptying a file decides which way of finding it wins.
 */
#include "graphics/GraphicDesign.h"
#include "graphics/GraphicError.h"

#include "base/FileBookmark.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/FailureMessage.h"

#include <gtest/gtest.h>

namespace {

// Makes the parent folders too, and empties a file that already exists, which the resolve test
// uses to replace a picture. The file is closed on return, so its bytes are there for the caller.
QString makeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

// Everything except the kind keeps its default, so a test sets only the fields it is about.
GraphicLayer layerOf(GraphicLayerKind kind)
{
    GraphicLayer layer;
    layer.kind = kind;
    return layer;
}

// Only encodes; the tests decode the result themselves, after changing it where they need to.
Json roundTrip(const GraphicDesign& design)
{
    return StoredJson::toJson(design);
}

} // namespace

TEST(GraphicFormats, TablesOfSizesAndDestinations)
{
    // The order counts as well as the contents, since exportFormats() returns its formats in this
    // order.
    EXPECT_EQ(allCases<GraphicFormat>(),
              (QList<GraphicFormat>{GraphicFormat::square, GraphicFormat::vertical, GraphicFormat::horizontal,
                                    GraphicFormat::portrait, GraphicFormat::classic, GraphicFormat::albumArt}));
    EXPECT_EQ(label(GraphicFormat::vertical), QStringLiteral("Stories / Shorts · 9:16"));
    EXPECT_EQ(label(GraphicFormat::albumArt), QStringLiteral("Album art · 3000 × 3000"));
    EXPECT_EQ(size(GraphicFormat::portrait), (Geometry::Size{1080, 1350}));
    EXPECT_EQ(size(GraphicFormat::classic), (Geometry::Size{1440, 1080}));
    EXPECT_DOUBLE_EQ(ratio(GraphicFormat::horizontal), 16.0 / 9.0);
    EXPECT_EQ(rawValue(GraphicFormat::albumArt), QStringLiteral("albumArt"));

    EXPECT_EQ(allCases<GraphicDestination>().size(), 9);
    EXPECT_EQ(allCases<GraphicDestination>().first(), GraphicDestination::instagramSquare);
    EXPECT_EQ(format(GraphicDestination::shortsCover), GraphicFormat::vertical);
    EXPECT_EQ(format(GraphicDestination::facebookFeed), GraphicFormat::square);
    EXPECT_EQ(label(GraphicDestination::classic), QStringLiteral("Other · 4:3"));
    EXPECT_EQ(label(GraphicDestination::tikTokCover), QStringLiteral("TikTok vertical graphic"));
    EXPECT_EQ(fromRaw<GraphicDestination>(QStringLiteral("InstagramSquare")), std::nullopt);
}

TEST(GraphicDesign, ExportFormatsFollowFormatOrderOncePerSize)
{
    GraphicDesign design = GraphicDesign::blank();
    // Four destinations give three formats: the TikTok and Shorts covers are both vertical and
    // count once, and square comes first although the thumbnail was picked first.
    design.destinations = {GraphicDestination::youtubeThumbnail, GraphicDestination::instagramSquare,
                           GraphicDestination::tikTokCover, GraphicDestination::shortsCover};
    EXPECT_EQ(design.exportFormats(),
              (QList<GraphicFormat>{GraphicFormat::square, GraphicFormat::vertical, GraphicFormat::horizontal}));

    // Without destinations there is nothing to export; the design's own format is not used in
    // their place.
    design.destinations.clear();
    design.format = GraphicFormat::albumArt;
    EXPECT_TRUE(design.exportFormats().isEmpty());
}

TEST(GraphicDesign, StarterAndBlankDesigns)
{
    // Default construction gives the starter design, not an empty one; blank() is the way to get
    // no layers.
    const GraphicDesign starter;
    EXPECT_EQ(starter.format, GraphicFormat::square);
    EXPECT_EQ(starter.destinations, (QList<GraphicDestination>{GraphicDestination::instagramSquare,
                                                                GraphicDestination::instagramStory,
                                                                GraphicDestination::youtubeThumbnail}));
    EXPECT_EQ(starter.background, GraphicColor::fromHex(0x17102E));
    // Stops the test here if the count is wrong, because the lines below index the layers.
    ASSERT_EQ(starter.layers.size(), 3);
    EXPECT_EQ(starter.layers[0].kind, GraphicLayerKind::rectangle);
    EXPECT_EQ(starter.layers[0].text, QStringLiteral("Your words here"));
    EXPECT_EQ(starter.layers[0].color, GraphicColor::fromHex(0xEC4899));
    EXPECT_EQ(starter.layers[0].layout, (GraphicLayout{0.5, 0.13, 0.12, 0.012, 0}));
    EXPECT_EQ(starter.layers[1].text, QStringLiteral("Your next release"));
    EXPECT_EQ(starter.layers[1].layout, (GraphicLayout{0.5, 0.48, 0.82, 0.42, 0}));
    EXPECT_EQ(starter.layers[2].text, QStringLiteral("Your music. Your story."));
    EXPECT_EQ(starter.layers[2].fontSize, 34);
    EXPECT_EQ(starter.layers[2].opacity, 0.8);
    EXPECT_EQ(starter.layers[2].color, GraphicColor::fromHex(0xFFFFFF));
    EXPECT_NE(starter.layers[1].id, starter.layers[2].id);
    EXPECT_TRUE(starter.importedFonts.isEmpty());

    // Each starter is made with new layer ids.
    EXPECT_NE(GraphicDesign().layers[0].id, starter.layers[0].id);

    // The palette sets three colours: the background, the headline in layer 1 and the accent shape
    // in layer 0.
    const GraphicDesign sage = GraphicDesign::starter(QStringLiteral("Out now"), QStringLiteral("sage"));
    EXPECT_EQ(sage.background, GraphicColor::fromHex(0xD7DFCB));
    EXPECT_EQ(sage.layers[1].color, GraphicColor::fromHex(0x223C33));
    EXPECT_EQ(sage.layers[0].color, GraphicColor::fromHex(0x688C70));
    // An unknown palette uses the first one.
    EXPECT_EQ(GraphicDesign::starter(QStringLiteral("x"), QStringLiteral("Sage")).background, GraphicColor::fromHex(0x17102E));

    // Blank differs from the starter in its layers; destinations and background stay the same.
    const GraphicDesign blank = GraphicDesign::blank();
    EXPECT_TRUE(blank.layers.isEmpty());
    EXPECT_EQ(blank.destinations, starter.destinations);
    EXPECT_EQ(blank.background, starter.background);
}

TEST(GraphicDesign, ApplyingAPaletteRecoloursTextAndShapesOnly)
{
    GraphicDesign design = GraphicDesign::blank();
    GraphicLayer text = layerOf(GraphicLayerKind::text);
    // Colour alpha and layer opacity are separate. The palette replaces the whole colour, so the
    // 0.5 here becomes 1, while the opacity of 0.4 has to survive.
    text.color = GraphicColor{0.2, 0.3, 0.4, 0.5};
    text.opacity = 0.4;
    GraphicLayer image = layerOf(GraphicLayerKind::image);
    image.color = GraphicColor{0.1, 0.1, 0.1, 0.3};
    image.opacity = 0.7;
    design.layers = {text, image, layerOf(GraphicLayerKind::ellipse)};

    GraphicDesign unchanged = design;
    // An unknown name changes nothing here, unlike starter(), which falls back to the first
    // palette.
    unchanged.applyPalette(QStringLiteral("nope"));
    EXPECT_EQ(unchanged, design);

    design.applyPalette(QStringLiteral("coral"));
    EXPECT_EQ(design.background, GraphicColor::fromHex(0x14263D));
    EXPECT_EQ(design.layers[0].color, GraphicColor::fromHex(0xFFF7EF));
    EXPECT_EQ(design.layers[0].opacity, 0.4);
    // The image layer is compared whole, so not even its unused colour may change.
    EXPECT_EQ(design.layers[1], image);
    // Shapes take the palette's accent, here 0xFF806E, and not the text colour that layer 0
    // received.
    EXPECT_EQ(design.layers[2].color, GraphicColor::fromHex(0xFF806E));
}

TEST(GraphicColor, FromHexIgnoresHighBitsAndConvertsQtColours)
{
    const GraphicColor pink = GraphicColor::fromHex(0xEC4899);
    // 0xEC, 0x48 and 0x99 are 236, 72 and 153, each divided by 255; alpha is 1 unless it is given.
    EXPECT_EQ(pink, (GraphicColor{236 / 255.0, 72 / 255.0, 153 / 255.0, 1}));
    // The extra 1 lies above the 24 colour bits and is dropped.
    EXPECT_EQ(GraphicColor::fromHex(0x1EC4899), pink);
    EXPECT_EQ(GraphicColor::fromHex(0xEC4899, 0.5).alpha, 0.5);

    // A default QColor is invalid, and becomes opaque white instead of the black its channels
    // hold.
    EXPECT_EQ(GraphicColor::fromQColor(QColor()), (GraphicColor{1, 1, 1, 1}));
    const GraphicColor fromQt = GraphicColor::fromQColor(QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.5f));
    EXPECT_NEAR(fromQt.red, 0.25, 1e-6);
    EXPECT_NEAR(fromQt.blue, 0.75, 1e-6);
    EXPECT_NEAR(fromQt.alpha, 0.5, 1e-6);
    EXPECT_EQ(pink.toQColor().rgb(), QColor(236, 72, 153).rgb());
}

TEST(GraphicLayer, TitlesAndPlacements)
{
    GraphicLayer text = layerOf(GraphicLayerKind::text);
    // Titles stop at 32 characters, with no ellipsis added.
    text.text = QString(40, QLatin1Char('a'));
    EXPECT_EQ(text.title(), QString(32, QLatin1Char('a')));
    // Whole characters: a flag is one character of two code points.
    text.text = QString(31, QLatin1Char('b')) + QStringLiteral("🇫🇷🇫🇷");
    // 31 letters and one flag make 32 characters. A flag takes four UTF-16 units, so a cut at 32
    // units would split it.
    EXPECT_EQ(text.title(), QString(31, QLatin1Char('b')) + QStringLiteral("🇫🇷"));
    text.text = QStringLiteral("Short");
    EXPECT_EQ(text.title(), QStringLiteral("Short"));
    text.text.clear();
    EXPECT_EQ(text.title(), QStringLiteral("Empty text"));

    GraphicLayer image = layerOf(GraphicLayerKind::image);
    // An image layer without an asset still needs a name; the renderer's relink message uses the
    // same word.
    EXPECT_EQ(image.title(), QStringLiteral("Photo"));
    image.asset = GraphicAsset{{}, QStringLiteral("/photos/cover.png"), QStringLiteral("cover.png"), false};
    EXPECT_EQ(image.title(), QStringLiteral("cover.png"));
    EXPECT_EQ(layerOf(GraphicLayerKind::rectangle).title(), QStringLiteral("Rectangle"));
    EXPECT_EQ(layerOf(GraphicLayerKind::ellipse).title(), QStringLiteral("Ellipse"));

    GraphicLayer layer = layerOf(GraphicLayerKind::text);
    // A placement for another format must not be picked up: vertical has none yet, so it gets the
    // shared layout, not the square one.
    layer.layouts.insert(QStringLiteral("square"), GraphicLayout{0.1, 0.1, 0.2, 0.2, 0});
    EXPECT_EQ(layer.placement(GraphicFormat::vertical), layer.layout);
    const GraphicLayout p{0.3, 0.7, 0.5, 0.1, 15};
    layer.setPlacement(p, GraphicFormat::vertical);
    EXPECT_EQ(layer.placement(GraphicFormat::vertical), p);
    EXPECT_EQ(layer.placement(GraphicFormat::portrait), layer.layout);
    // setPlacement stores an entry for its own format and leaves the shared layout at its default.
    EXPECT_EQ(layer.layout, GraphicLayout{});

    // On 1000 x 2000 the centre is (500, 500) and the size 500 x 200, so the corner is (250, 400).
    // The rotation is left to whoever draws the box.
    const Geometry::Rect box = GraphicLayout{0.5, 0.25, 0.5, 0.1, 30}.rect({1000, 2000});
    EXPECT_EQ(box, (Geometry::Rect{{250, 400}, {500, 200}}));
}

TEST(GraphicDesign, RemembersEachFontFileOnce)
{
    GraphicDesign design = GraphicDesign::blank();
    // Both assets mean /fonts/Display.otf once the dots in the second path are worked out. The
    // differing bookmarks don't make them two fonts, and the one remembered first is kept.
    const GraphicAsset first{QByteArray("one"), QStringLiteral("/fonts/Display.otf"), QStringLiteral("Display.otf"), false};
    const GraphicAsset again{QByteArray("two"), QStringLiteral("/fonts/extra/../././Display.otf"), QStringLiteral("Display.otf"),
                             false};
    design.rememberImportedFont(first);
    design.rememberImportedFont(again);
    EXPECT_EQ(design.importedFonts, QList<GraphicAsset>{first});
    const GraphicAsset other{QByteArray("three"), QStringLiteral("/fonts/Body.ttf"), QStringLiteral("Body.ttf"), false};
    design.rememberImportedFont(other);
    EXPECT_EQ(design.importedFonts, (QList<GraphicAsset>{first, other}));
}

TEST(GraphicDesignJson, RoundTripsEveryField)
{
    // The starter brings three layers, which makes the image appended below layer 3 in the JSON.
    GraphicDesign design = GraphicDesign::starter(QStringLiteral("Tour"), QStringLiteral("mono"));
    design.format = GraphicFormat::portrait;
    GraphicLayer image = layerOf(GraphicLayerKind::image);
    // The \x01 byte shows that a bookmark is binary data; JSON holds text, so it is stored as
    // base64.
    image.asset = GraphicAsset{QByteArray("bookmark\x01"), QStringLiteral("/p/a.png"), QStringLiteral("a.png"), true};
    image.imageFit = GraphicImageFit::fill;
    image.alignment = GraphicAlignment::right;
    image.visible = false;
    image.setPlacement(GraphicLayout{0.2, 0.3, 0.4, 0.5, -12.5}, GraphicFormat::albumArt);
    design.layers.append(image);
    design.importedFonts = {GraphicAsset{QByteArray("f"), QStringLiteral("/f.ttf"), QStringLiteral("f.ttf"), false}};

    const Json json = roundTrip(design);
    // Full equality covers every field at once; the checks after it pin the stored names and
    // forms, which a matching encoder and decoder could change together unnoticed.
    EXPECT_EQ(StoredJson::fromJson<GraphicDesign>(json), design);
    const Json& layer = json["layers"][3];
    EXPECT_EQ(layer["kind"], "image");
    EXPECT_EQ(layer["imageFit"], "fill");
    EXPECT_EQ(layer["asset"]["bookmark"], QByteArray("bookmark\x01").toBase64().toStdString());
    EXPECT_EQ(layer["layouts"]["albumArt"]["rotation"], -12.5);
    EXPECT_EQ(layer["id"], StoredJson::uuidText(image.id).toStdString());
    // A layer without an asset leaves the key out instead of writing null, though both can be
    // read.
    EXPECT_FALSE(json["layers"][0].contains("asset"));
}

TEST(GraphicDesignJson, ReadsStrictly)
{
    const Json good = roundTrip(GraphicDesign());
    // True when decoding raises nothing: failureMessage then returns this fixed text instead of a
    // message.
    const auto reads = [](const Json& json) {
        return failureMessage<UserFacingError>([&] { StoredJson::fromJson<GraphicDesign>(json); }) == QStringLiteral("<no failure>");
    };
    EXPECT_TRUE(reads(good));

    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        bool readable;
    };
    // Only the asset may be absent or null, and unknown keys are skipped. A missing field
    // elsewhere or an unknown raw value, such as "Square" with a capital, refuses the whole
    // design.
    const QList<Case> cases{
        {"layer without asset", [](Json& j) { j["layers"][0].erase("asset"); }, true},
        {"asset null", [](Json& j) { j["layers"][0]["asset"] = nullptr; }, true},
        {"unknown key", [](Json& j) { j["later"] = 1; }, true},
        {"layer without visible", [](Json& j) { j["layers"][0].erase("visible"); }, false},
        {"design without importedFonts", [](Json& j) { j.erase("importedFonts"); }, false},
        {"layer without layouts", [](Json& j) { j["layers"][1].erase("layouts"); }, false},
        {"colour without alpha", [](Json& j) { j["background"].erase("alpha"); }, false},
        {"layout without rotation", [](Json& j) { j["layers"][2]["layout"].erase("rotation"); }, false},
        {"unknown kind", [](Json& j) { j["layers"][0]["kind"] = "triangle"; }, false},
        {"unknown destination", [](Json& j) { j["destinations"][0] = "myspace"; }, false},
        {"unknown format", [](Json& j) { j["format"] = "Square"; }, false},
        {"asset without bundledLogo",
         [](Json& j) {
             // The other three asset keys are present, so the refusal can only come from the one
             // left out.
             j["layers"][0]["asset"] = Json{{"bookmark", ""}, {"originalPath", "/a"}, {"name", "a"}};
         },
         false},
    };
    for (const Case& c : cases) {
        // Each case starts from its own copy, so the changes don't add up.
        Json json = good;
        c.change(json);
        EXPECT_EQ(reads(json), c.readable) << c.name;
    }
}

TEST(GraphicAsset, MadeOnlyFromNonEmptyRegularFiles)
{
    QTemporaryDir dir;
    const QString empty = makeFile(dir.filePath(QStringLiteral("empty.png")), {});
    const QString photo = makeFile(dir.filePath(QStringLiteral("photo.png")), "pixels");
    const QString refusal = QStringLiteral("Choose a readable, nonempty file on this computer.");
    // An empty file, a folder, a missing path and a web address all get the same sentence,
    // whatever the reason.
    for (const QUrl& url : {QUrl::fromLocalFile(empty), QUrl::fromLocalFile(dir.path()),
                            QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.png"))),
                            QUrl(QStringLiteral("https://example.com/a.png"))})
        EXPECT_EQ(failureMessage<GraphicError>([&] { GraphicAsset::make(url); }), refusal) << url.toString().toStdString();

    const GraphicAsset asset = GraphicAsset::make(QUrl::fromLocalFile(photo));
    EXPECT_EQ(asset.originalPath, photo);
    EXPECT_EQ(asset.name, QStringLiteral("photo.png"));
    EXPECT_FALSE(asset.bundledLogo);
    EXPECT_EQ(FileBookmark::resolveData(asset.bookmark), photo);
}

TEST(GraphicAsset, ResolvesLogoThenBookmarkThenPath)
{
    QTemporaryDir dir;
    const QString photo = makeFile(dir.filePath(QStringLiteral("photo.png")), "pixels");
    GraphicAsset asset = GraphicAsset::make(QUrl::fromLocalFile(photo));
    EXPECT_EQ(asset.resolve(), QUrl::fromLocalFile(photo));

    // Renamed in place: the bookmark finds it.
    const QString renamed = dir.filePath(QStringLiteral("renamed.png"));
    // The asset is not told of the rename, so originalPath now names nothing and only the bookmark
    // leads to the file.
    ASSERT_TRUE(QFile::rename(photo, renamed));
    EXPECT_EQ(asset.resolve(), QUrl::fromLocalFile(renamed));

    // A bookmark that no longer resolves falls back to a good file at the stored path.
    asset.bookmark = QByteArray("stale");
    makeFile(photo, "new pixels");
    EXPECT_EQ(asset.resolve(), QUrl::fromLocalFile(photo));
    // An empty file is refused on the fallback path, as it is in make(), so nothing is left to
    // resolve.
    makeFile(photo, {});
    EXPECT_EQ(asset.resolve(), std::nullopt);

    // The logo comes from the resources whatever the bookmark and path say.
    const QString resources = dir.filePath(QStringLiteral("share"));
    GraphicAsset logo = GraphicAsset::make(QUrl::fromLocalFile(renamed));
    logo.bundledLogo = true;
    // The bookmark still leads to renamed.png, but a logo doesn't fall back to it: while the
    // resource folder lacks the file, the result is empty.
    EXPECT_EQ(logo.resolve(resources), std::nullopt);
    const QString logoFile = makeFile(QDir(resources).filePath(GraphicAsset::logoResourcePath()), "png");
    EXPECT_EQ(logo.resolve(resources), QUrl::fromLocalFile(logoFile));
}
