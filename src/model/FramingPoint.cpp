/*
 * Stores a corner as x and y unchanged; nothing here clamps them to the frame.
 */
#include "FramingPoint.h"

FramingPoint FramingPoint::fromJson(const JsonReader& reader)
{
    return {reader.read<double>("x"), reader.read<double>("y")};
}

Json FramingPoint::toJson() const
{
    JsonWriter writer;
    writer.put("x", x).put("y", y);
    return writer.take();
}
