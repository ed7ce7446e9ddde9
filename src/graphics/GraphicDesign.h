#pragma once

#include "graphics/GraphicAsset.h"
#include "graphics/GraphicColor.h"
#include "graphics/GraphicDestination.h"
#include "graphics/GraphicFormat.h"
#include "graphics/GraphicLayer.h"
#include "graphics/GraphicPalette.h"

#include "base/StoredJson.h"

#include <QList>
#include <QString>

// A still graphic: a background colour and a stack of layers, bottom first, with the posting
// destinations chosen for export and the fonts imported for it.
struct GraphicDesign {
    GraphicFormat format = GraphicFormat::square; // the canvas size shown, edited and rendered
    QList<GraphicDestination> destinations;       // in the order chosen
    GraphicColor background;
    QList<GraphicLayer> layers;          // bottom first
    QList<GraphicAsset> importedFonts;   // at most one per file path

    // The starter design with the text "Your next release" in the first palette.
    GraphicDesign();

    bool operator==(const GraphicDesign&) const = default;

    // Square, the default destinations, the first palette's background, no layers.
    static GraphicDesign blank();
    // An accent bar, a headline with the text and a tagline in the palette's colours; an unknown
    // palette id uses the first palette.
    static GraphicDesign starter(const QString& text, const QString& palette);
    static const QList<GraphicPalette>& palettes();

    // The distinct canvas sizes of the destinations, in format order.
    QList<GraphicFormat> exportFormats() const;
    // Recolours the background, text layers and shapes; an unknown id changes nothing.
    void applyPalette(const QString& paletteID);
    // Adds the font unless one with the same standardised path is listed already.
    void rememberImportedFont(const GraphicAsset& font);

    // Read strictly: every key is required.
    static GraphicDesign fromJson(const JsonReader& reader);
    Json toJson() const;

private:
    struct Empty {};
    explicit GraphicDesign(Empty) {}
};
