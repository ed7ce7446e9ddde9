/*
 * Converts a two-colour text fill to and from stored JSON, using the same three keys both ways.
 */
#include "VideoTextGradient.h"

VideoTextGradient VideoTextGradient::fromJson(const JsonReader& reader)
{
    return {reader.read<QString>("first"), reader.read<QString>("second"), reader.read<double>("angle")};
}

Json VideoTextGradient::toJson() const
{
    JsonWriter writer;
    writer.put("first", first).put("second", second).put("angle", angle);
    return writer.take();
}
