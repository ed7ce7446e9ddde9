/*
 * Converts a plug-in report to and from JSON.
 */
#include "AudioPluginInspection.h"

AudioPluginInspection AudioPluginInspection::fromJson(const JsonReader& reader)
{
    // The keys must match those in toJson(), or a report written by one side loses its meaning for
    // the other.
    AudioPluginInspection inspection;
    inspection.name = reader.read<QString>("name");
    inspection.parameters = reader.read<QList<AudioPluginParameter>>("parameters");
    inspection.presets = reader.read<QList<AudioPluginPreset>>("presets");
    inspection.latency = reader.read<double>("latency");
    return inspection;
}

Json AudioPluginInspection::toJson() const
{
    JsonWriter writer;
    writer.put("name", name).put("parameters", parameters).put("presets", presets).put("latency", latency);
    return writer.take();
}
