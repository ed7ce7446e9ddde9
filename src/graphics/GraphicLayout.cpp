/*
 * Turns canvas fractions into a box in canvas units and converts the layout to and from JSON.
 */
#include "GraphicLayout.h"

Geometry::Rect GraphicLayout::rect(const Geometry::Size& canvas) const
{
    // On a canvas 1000 wide, x 0.5 and width 0.8 give a left edge at 100 and a width of 800.
    return Geometry::Rect{Geometry::Point{canvas.width * (x - width / 2), canvas.height * (y - height / 2)},
                Geometry::Size{canvas.width * width, canvas.height * height}};
}

GraphicLayout GraphicLayout::fromJson(const JsonReader& reader)
{
    // Values fill the fields by position, so this order must match the declaration.
    return {reader.read<double>("x"), reader.read<double>("y"), reader.read<double>("width"),
            reader.read<double>("height"), reader.read<double>("rotation")};
}

Json GraphicLayout::toJson() const
{
    JsonWriter writer;
    writer.put("x", x).put("y", y).put("width", width).put("height", height).put("rotation", rotation);
    return writer.take();
}
