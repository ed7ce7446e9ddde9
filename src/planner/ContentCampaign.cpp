/*
 * Converts a plan to and from its stored JSON under matching keys.
 */
#include "ContentCampaign.h"

ContentCampaign ContentCampaign::fromJson(const JsonReader& reader)
{
    // The values fill the struct by position, so their order must follow the member declarations;
    // the first three keys are read as required, the others as optional.
    return {reader.read<QUuid>("id"),
            reader.read<QString>("title"),
            reader.read<QString>("notes"),
            reader.readOptional<QUuid>("revision"),
            reader.readOptional<QString>("sourceKey"),
            reader.readOptional<ContentSongReference>("song")};
}

Json ContentCampaign::toJson() const
{
    JsonWriter writer;
    writer.put("id", id)
        .put("title", title)
        .put("notes", notes)
        .putIfPresent("revision", revision)
        .putIfPresent("sourceKey", sourceKey)
        .putIfPresent("song", song);
    return writer.take();
}
