/*
 * Creates designs, recolours them from a fixed table of palettes and reads and writes them as
 * JSON. blank(), starter() and fromJson() all begin with the private Empty constructor and fill in
 * the fields themselves, while the public default constructor goes through starter(). Palettes are
 * looked up by id in one helper, and each caller decides what an unknown id means.
 */
#include "GraphicDesign.h"

#include <QDir>

#include <algorithm>

namespace {

// The pointer leads into the static table of palettes(), so it stays valid after the call; null
// means that no palette has the id.
const GraphicPalette* findPalette(const QString& id)
{
    for (const GraphicPalette& palette : GraphicDesign::palettes()) {
        if (palette.id == id)
            return &palette;
    }
    return nullptr;
}

const QList<GraphicDestination> defaultDestinations{GraphicDestination::instagramSquare,
                                                    GraphicDestination::instagramStory,
                                                    GraphicDestination::youtubeThumbnail};

// The path of a file URL made from the text, with "." and ".." segments removed.
QString standardizedPath(const QString& path)
{
    // Works on the text alone: "/a/./b/../f.ttf" becomes "/a/f.ttf", links are not followed and
    // the file need not exist. A relative path is taken from the current directory, so its result
    // depends on that.
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// Fields not set here keep the defaults of GraphicLayer. Opacity goes to the layer and not into
// the colour, whose alpha stays 1.
GraphicLayer starterLayer(GraphicLayerKind kind, const QString& text, double fontSize, quint32 color, double opacity,
                          const GraphicLayout& layout)
{
    GraphicLayer layer;
    layer.kind = kind;
    layer.text = text;
    layer.fontSize = fontSize;
    layer.color = GraphicColor::fromHex(color);
    layer.opacity = opacity;
    layer.layout = layout;
    return layer;
}

} // namespace

// starter() must not use this constructor itself, or the two would call each other without end;
// that is what Empty prevents.
GraphicDesign::GraphicDesign() : GraphicDesign(starter(QStringLiteral("Your next release"), QStringLiteral("vellumtide")))
{
}

const QList<GraphicPalette>& GraphicDesign::palettes()
{
    // The order matters: the first entry is the fallback of starter(). Each row holds id, name,
    // background, foreground and accent.
    static const QList<GraphicPalette> table{
        {QStringLiteral("vellumtide"), QStringLiteral("Vellumtide"), 0x17102E, 0xFFFFFF, 0xEC4899},
        {QStringLiteral("cream"), QStringLiteral("Cream & black"), 0xF8F2E6, 0x1B1B1B, 0x1B1B1B},
        {QStringLiteral("coral"), QStringLiteral("Coral & navy"), 0x14263D, 0xFFF7EF, 0xFF806E},
        {QStringLiteral("sage"), QStringLiteral("Sage & cream"), 0xD7DFCB, 0x223C33, 0x688C70},
        {QStringLiteral("mono"), QStringLiteral("Monochrome"), 0xFFFFFF, 0x161616, 0x161616},
    };
    return table;
}

GraphicDesign GraphicDesign::blank()
{
    GraphicDesign design{Empty{}};
    design.format = GraphicFormat::square;
    design.destinations = defaultDestinations;
    design.background = GraphicColor::fromHex(0x17102E);
    return design;
}

GraphicDesign GraphicDesign::starter(const QString& text, const QString& palette)
{
    const GraphicPalette* found = findPalette(palette);
    // Both branches refer to entries of the static table, so the reference does not dangle.
    const GraphicPalette& colours = found ? *found : palettes().first();
    GraphicDesign design{Empty{}};
    design.format = GraphicFormat::square;
    design.destinations = defaultDestinations;
    design.background = GraphicColor::fromHex(colours.background);
    // Bottom first, so the tagline ends up on top. Its 0.8 is layer opacity, which applyPalette()
    // leaves alone when it replaces the colour.
    design.layers = {
        starterLayer(GraphicLayerKind::rectangle, QStringLiteral("Your words here"), 90, colours.accent, 1,
                     {0.5, 0.13, 0.12, 0.012, 0}),
        starterLayer(GraphicLayerKind::text, text, 90, colours.foreground, 1, {0.5, 0.48, 0.82, 0.42, 0}),
        starterLayer(GraphicLayerKind::text, QStringLiteral("Your music. Your story."), 34, colours.foreground, 0.8,
                     {0.5, 0.82, 0.82, 0.12, 0}),
    };
    return design;
}

QList<GraphicFormat> GraphicDesign::exportFormats() const
{
    QList<GraphicFormat> formats;
    // Looping over the formats on the outside yields each at most once and in enum order, however
    // the destinations are arranged; two destinations of the same format give one entry, and no
    // destinations give an empty list.
    for (const GraphicFormat candidate : allCases<GraphicFormat>()) {
        // The leading :: is needed because the member `format` hides the free function of that
        // name.
        const bool wanted = std::any_of(destinations.cbegin(), destinations.cend(),
                                        [&](GraphicDestination destination) { return ::format(destination) == candidate; });
        if (wanted)
            formats.append(candidate);
    }
    return formats;
}

void GraphicDesign::applyPalette(const QString& paletteID)
{
    const GraphicPalette* palette = findPalette(paletteID);
    if (!palette)
        return;
    background = GraphicColor::fromHex(palette->background);
    for (GraphicLayer& layer : layers) {
        // There is no default case, so compilers that check enum switches can point here when a
        // layer kind is added. Pictures keep their colour.
        switch (layer.kind) {
        case GraphicLayerKind::text: layer.color = GraphicColor::fromHex(palette->foreground); break;
        case GraphicLayerKind::rectangle:
        case GraphicLayerKind::ellipse: layer.color = GraphicColor::fromHex(palette->accent); break;
        case GraphicLayerKind::image: break;
        }
    }
}

void GraphicDesign::rememberImportedFont(const GraphicAsset& font)
{
    // Fonts are compared by path and not by bookmark bytes. The entry already listed stays as it
    // is, even if the new one carries a different bookmark.
    const QString path = standardizedPath(font.originalPath);
    for (const GraphicAsset& known : std::as_const(importedFonts)) {
        if (standardizedPath(known.originalPath) == path)
            return;
    }
    importedFonts.append(font);
}

GraphicDesign GraphicDesign::fromJson(const JsonReader& reader)
{
    // Starting empty avoids building the starter layers only to overwrite them.
    GraphicDesign design{Empty{}};
    design.format = reader.read<GraphicFormat>("format");
    design.destinations = reader.read<QList<GraphicDestination>>("destinations");
    design.background = reader.read<GraphicColor>("background");
    design.layers = reader.read<QList<GraphicLayer>>("layers");
    design.importedFonts = reader.read<QList<GraphicAsset>>("importedFonts");
    return design;
}

Json GraphicDesign::toJson() const
{
    JsonWriter writer;
    // These key names must match the ones fromJson() reads; renaming one on either side makes
    // stored designs unreadable.
    writer.put("format", format)
        .put("destinations", destinations)
        .put("background", background)
        .put("layers", layers)
        .put("importedFonts", importedFonts);
    return writer.take();
}
