/*
 * Lists the kinds of layer and pairs each with its text form.
 */
#pragma once

#include "base/EnumRaw.h"

// What a layer of a graphic draws.
enum class GraphicLayerKind { text, image, rectangle, ellipse };

template <>
struct EnumTable<GraphicLayerKind> {
    // The size is part of the type, so a fifth kind needs it raised too.
    static constexpr std::array<EnumEntry<GraphicLayerKind>, 4> entries{{
        {GraphicLayerKind::text, "text"},
        {GraphicLayerKind::image, "image"},
        {GraphicLayerKind::rectangle, "rectangle"},
        {GraphicLayerKind::ellipse, "ellipse"},
    }};
};
