/*
 * Converts a title placement to and from stored JSON under four keys.
 */
#include "VideoTextLayout.h"

VideoTextLayout VideoTextLayout::fromJson(const JsonReader& reader)
{
    // Fallbacks come from the struct's own initialisers, so a missing "y" reads as 0.2.
    const VideoTextLayout defaults;
    return {reader.read<double>("x", defaults.x), reader.read<double>("y", defaults.y),
            reader.read<double>("width", defaults.width), reader.read<double>("rotation", defaults.rotation)};
}

Json VideoTextLayout::toJson() const
{
    JsonWriter writer;
    writer.put("x", x).put("y", y).put("width", width).put("rotation", rotation);
    return writer.take();
}
