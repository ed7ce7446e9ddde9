/*
 * Converts a publication record to and from JSON, using the same "date" and "url" keys both ways.
 */
#include "ContentPublication.h"

ContentPublication ContentPublication::fromJson(const JsonReader& reader)
{
    return {reader.read<QDateTime>("date"), reader.readOptional<QString>("url")};
}

Json ContentPublication::toJson() const
{
    JsonWriter writer;
    writer.put("date", date).putIfPresent("url", url);
    return writer.take();
}
