/*
 * Supplies a layer's list name, its placement on a given canvas size, and its JSON form. placement
 * and setPlacement share the layouts map, keyed by the format's raw string, and a format without
 * an entry falls back to the shared layout. fromJson and toJson use the same keys, so a new field
 * must be added to both to survive a round trip.
 */
#include "GraphicLayer.h"

#include <QTextBoundaryFinder>

namespace {

// The first count user-perceived characters of the text.
QString leadingCharacters(const QString& text, int count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    // toNextBoundary gives -1 at the end of the text, so a 5-character text stops with seen at 5
    // and is returned whole. Cutting at a grapheme boundary keeps an emoji built from several
    // UTF-16 units in one piece.
    while (seen < count && finder.toNextBoundary() >= 0)
        ++seen;
    return seen < count ? text : text.left(finder.position());
}

} // namespace

QString GraphicLayer::title() const
{
    switch (kind) {
    case GraphicLayerKind::rectangle: return QStringLiteral("Rectangle");
    case GraphicLayerKind::ellipse: return QStringLiteral("Ellipse");
    case GraphicLayerKind::image: return asset ? asset->name : QStringLiteral("Photo");
    case GraphicLayerKind::text: return text.isEmpty() ? QStringLiteral("Empty text") : leadingCharacters(text, 32);
    }
    return {};
}

GraphicLayout GraphicLayer::placement(GraphicFormat format) const
{
    // value() returns the fallback without inserting it, so asking for a placement never gives the
    // format one of its own.
    return layouts.value(rawValue(format), layout);
}

void GraphicLayer::setPlacement(const GraphicLayout& placement, GraphicFormat format)
{
    layouts.insert(rawValue(format), placement);
}

GraphicLayer GraphicLayer::fromJson(const JsonReader& reader)
{
    GraphicLayer layer;
    layer.id = reader.read<QUuid>("id");
    layer.kind = reader.read<GraphicLayerKind>("kind");
    layer.text = reader.read<QString>("text");
    layer.fontName = reader.read<QString>("fontName");
    layer.fontSize = reader.read<double>("fontSize");
    layer.color = reader.read<GraphicColor>("color");
    layer.alignment = reader.read<GraphicAlignment>("alignment");
    layer.asset = reader.readOptional<GraphicAsset>("asset");
    layer.imageFit = reader.read<GraphicImageFit>("imageFit");
    layer.opacity = reader.read<double>("opacity");
    layer.layout = reader.read<GraphicLayout>("layout");
    layer.layouts = reader.read<QMap<QString, GraphicLayout>>("layouts");
    layer.visible = reader.read<bool>("visible");
    return layer;
}

Json GraphicLayer::toJson() const
{
    JsonWriter writer;
    writer.put("id", id)
        .put("kind", kind)
        .put("text", text)
        .put("fontName", fontName)
        .put("fontSize", fontSize)
        .put("color", color)
        .put("alignment", alignment)
        .putIfPresent("asset", asset)
        .put("imageFit", imageFit)
        .put("opacity", opacity)
        .put("layout", layout)
        .put("layouts", layouts)
        .put("visible", visible);
    return writer.take();
}
