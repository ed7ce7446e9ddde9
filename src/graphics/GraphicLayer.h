#pragma once

#include "graphics/GraphicAlignment.h"
#include "graphics/GraphicAsset.h"
#include "graphics/GraphicColor.h"
#include "graphics/GraphicFormat.h"
#include "graphics/GraphicImageFit.h"
#include "graphics/GraphicLayerKind.h"
#include "graphics/GraphicLayout.h"

#include "base/StoredJson.h"

#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

// One layer of a graphic: text, image, rectangle or ellipse, with a shared placement and optional
// placements of its own per canvas size.
struct GraphicLayer {
    QUuid id = QUuid::createUuid();
    GraphicLayerKind kind = GraphicLayerKind::text;
    QString text = QStringLiteral("Your words here");
    QString fontName = QStringLiteral("HelveticaNeue-Bold"); // PostScript name
    double fontSize = 90;                                     // points on a canvas whose short side is 1080 px
    GraphicColor color;                                       // text colour, or the fill of a shape
    GraphicAlignment alignment = GraphicAlignment::center;
    std::optional<GraphicAsset> asset; // the picture of an image layer
    GraphicImageFit imageFit = GraphicImageFit::fit;
    double opacity = 1;
    GraphicLayout layout;                 // used on every canvas size without a placement of its own
    QMap<QString, GraphicLayout> layouts; // by GraphicFormat raw value
    bool visible = true;

    bool operator==(const GraphicLayer&) const = default;

    // The name the layer lists show.
    QString title() const;

    // The format's own placement, else the shared one.
    GraphicLayout placement(GraphicFormat format) const;
    // Gives the format a placement of its own; the shared one stays.
    void setPlacement(const GraphicLayout& placement, GraphicFormat format);

    // Every key is required but "asset".
    static GraphicLayer fromJson(const JsonReader& reader);
    Json toJson() const;
};
