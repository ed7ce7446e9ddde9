#pragma once

#include "graphics/GraphicFormat.h"

#include "base/Geometry.h"
#include "base/StoredJson.h"

// Where a layer sits on a canvas, every length a fraction of the canvas: the centre of its box
// from the top-left corner (y down), the box's size, and a rotation about the centre in degrees.
struct GraphicLayout {
    double x = 0.5;
    double y = 0.5;
    double width = 0.8;
    double height = 0.25;
    double rotation = 0;

    bool operator==(const GraphicLayout&) const = default;

    // The unrotated box on a canvas of the size, top-left origin.
    Geometry::Rect rect(const Geometry::Size& canvas) const;

    static GraphicLayout fromJson(const JsonReader& reader);
    Json toJson() const;
};
