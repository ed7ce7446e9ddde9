/*
 * Converts the look settings to and from JSON, with the preset, amount and switch under the same
 * three keys in both directions.
 */
#include "VideoLookSettings.h"

VideoLookSettings VideoLookSettings::fromJson(const JsonReader& reader)
{
    VideoLookSettings settings;
    settings.preset = reader.read<VideoLook>("preset");
    settings.amount = reader.read<double>("amount");
    settings.enabled = reader.read<bool>("enabled");
    return settings;
}

Json VideoLookSettings::toJson() const
{
    JsonWriter writer;
    writer.put("preset", preset).put("amount", amount).put("enabled", enabled);
    return writer.take();
}
