/*
 * Converts a factory preset to and from JSON.
 */
#include "AudioPluginPreset.h"

AudioPluginPreset AudioPluginPreset::fromJson(const JsonReader& reader)
{
    // The order must follow the struct's member declarations.
    return {reader.read<int>("number"), reader.read<QString>("name")};
}

Json AudioPluginPreset::toJson() const
{
    JsonWriter writer;
    writer.put("number", number).put("name", name);
    return writer.take();
}
