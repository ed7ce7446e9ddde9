/*
 * Converts a song reference to and from JSON under the same three keys, with the title as its one
 * non-optional value.
 */
#include "ContentSongReference.h"

ContentSongReference ContentSongReference::fromJson(const JsonReader& reader)
{
    return {reader.readOptional<QUuid>("songID"), reader.read<QString>("title"),
            reader.readOptional<QString>("targetReleaseDay")};
}

Json ContentSongReference::toJson() const
{
    JsonWriter writer;
    writer.putIfPresent("songID", songID).put("title", title).putIfPresent("targetReleaseDay", targetReleaseDay);
    return writer.take();
}
