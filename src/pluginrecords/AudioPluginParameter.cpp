/*
 * Converts one plug-in parameter to and from JSON, using the same keys in both directions.
 */
#include "AudioPluginParameter.h"

AudioPluginParameter AudioPluginParameter::fromJson(const JsonReader& reader)
{
    AudioPluginParameter parameter;
    parameter.address = reader.read<QString>("address");
    parameter.name = reader.read<QString>("name");
    parameter.minimum = reader.read<float>("minimum");
    parameter.maximum = reader.read<float>("maximum");
    parameter.value = reader.read<float>("value");
    parameter.unit = reader.read<QString>("unit");
    // Optional because only indexed parameters have step names; putIfPresent() is the counterpart
    // in toJson(), so both must treat this key as one that may be absent.
    parameter.values = reader.readOptional<QList<QString>>("values");
    return parameter;
}

Json AudioPluginParameter::toJson() const
{
    JsonWriter writer;
    writer.put("address", address)
        .put("name", name)
        .put("minimum", minimum)
        .put("maximum", maximum)
        .put("value", value)
        .put("unit", unit)
        .putIfPresent("values", values);
    return writer.take();
}
