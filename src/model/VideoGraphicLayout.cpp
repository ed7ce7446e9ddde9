/*
 * Converts a placement to and from JSON, taking the struct's own member defaults for missing keys.
 */
#include "VideoGraphicLayout.h"

VideoGraphicLayout VideoGraphicLayout::fromJson(const JsonReader& reader)
{
    const VideoGraphicLayout defaults;
    // Values are matched by position, so this order must follow the member declarations.
    return {reader.read<double>("x", defaults.x), reader.read<double>("y", defaults.y),
            reader.read<double>("width", defaults.width), reader.read<double>("height", defaults.height),
            reader.read<double>("rotation", defaults.rotation)};
}

Json VideoGraphicLayout::toJson() const
{
    JsonWriter writer;
    writer.put("x", x).put("y", y).put("width", width).put("height", height).put("rotation", rotation);
    return writer.take();
}
