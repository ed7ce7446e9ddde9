#pragma once

#include "base/StoredJson.h"

#include <QColor>

// An sRGB colour; the components are nominally 0 to 1 and never clamped.
struct GraphicColor {
    double red = 1;
    double green = 1;
    double blue = 1;
    double alpha = 1;

    bool operator==(const GraphicColor&) const = default;

    // From a 24-bit 0xRRGGBB value; higher bits are ignored.
    static GraphicColor fromHex(quint32 hex, double alpha = 1);
    // The colour in sRGB; an invalid colour gives opaque white.
    static GraphicColor fromQColor(const QColor& color);
    QColor toQColor() const;

    static GraphicColor fromJson(const JsonReader& reader);
    Json toJson() const;
};
