#pragma once

#include "base/EnumRaw.h"
#include "base/Geometry.h"

#include <QString>

// The canvas sizes a graphic is designed and exported for. The raw value is the id.
enum class GraphicFormat { square, vertical, horizontal, portrait, classic, albumArt };

template <>
struct EnumTable<GraphicFormat> {
    static constexpr std::array<EnumEntry<GraphicFormat>, 6> entries{{
        {GraphicFormat::square, "square"},
        {GraphicFormat::vertical, "vertical"},
        {GraphicFormat::horizontal, "horizontal"},
        {GraphicFormat::portrait, "portrait"},
        {GraphicFormat::classic, "classic"},
        {GraphicFormat::albumArt, "albumArt"},
    }};
};

QString label(GraphicFormat format);
// In pixels.
Geometry::Size size(GraphicFormat format);
// Width divided by height.
double ratio(GraphicFormat format);
