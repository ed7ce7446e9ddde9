/*
 * Checks a plug-in slot and converts it to and from JSON. fromJson() does not call validated(), so
 * code that relies on a valid slot must call it separately. validated() in turn passes each
 * parameter key to isParameterAddress().
 */
#include "AudioPluginSlot.h"

#include "pluginrecords/AudioPluginError.h"

#include <cmath>
#include <limits>

void AudioPluginSlot::validated() const
{
    if (componentType != effectComponentType || parameterValues.size() > maximumParameterValues)
        throw AudioPluginError::invalidSettings(name);
    for (auto it = parameterValues.cbegin(); it != parameterValues.cend(); ++it) {
        if (!isParameterAddress(it.key()) || !std::isfinite(it.value()))
            throw AudioPluginError::invalidSettings(name);
    }
}

bool AudioPluginSlot::isParameterAddress(const QString& key)
{
    qsizetype index = 0;
    bool negative = false;
    if (!key.isEmpty() && (key.front() == QLatin1Char('+') || key.front() == QLatin1Char('-'))) {
        negative = key.front() == QLatin1Char('-');
        index = 1;
    }
    // Rejects an empty key and a lone sign.
    if (index == key.size())
        return false;
    constexpr quint64 limit = std::numeric_limits<quint64>::max();
    quint64 value = 0;
    for (; index < key.size(); ++index) {
        const char16_t c = key.at(index).unicode();
        if (c < u'0' || c > u'9')
            return false;
        const quint64 digit = quint64(c - u'0');
        // Tests whether value * 10 + digit fits without computing it, as the product could wrap
        // around. With value 1844674407370955161, digit 5 gives exactly the limit and passes;
        // digit 6 lowers the quotient to 1844674407370955160 and is refused.
        if (value > (limit - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    // "-0" passes and "-1" does not. Signs and leading zeros are accepted but not normalised, so
    // "7", "+7" and "007" are separate map keys.
    return !negative || value == 0;
}

AudioPluginSlot AudioPluginSlot::fromJson(const JsonReader& reader)
{
    AudioPluginSlot slot;
    slot.id = reader.read<QUuid>("id");
    slot.name = reader.read<QString>("name");
    slot.componentType = reader.read<quint32>("componentType");
    slot.componentSubType = reader.read<quint32>("componentSubType");
    slot.componentManufacturer = reader.read<quint32>("componentManufacturer");
    slot.enabled = reader.read<bool>("enabled");
    slot.parameterValues = reader.read<QMap<QString, float>>("parameterValues");
    // Stays empty when no factory preset is chosen, which differs from preset number 0.
    slot.factoryPreset = reader.readOptional<int>("factoryPreset");
    return slot;
}

Json AudioPluginSlot::toJson() const
{
    JsonWriter writer;
    writer.put("id", id)
        .put("name", name)
        .put("componentType", componentType)
        .put("componentSubType", componentSubType)
        .put("componentManufacturer", componentManufacturer)
        .put("enabled", enabled)
        .put("parameterValues", parameterValues)
        .putIfPresent("factoryPreset", factoryPreset);
    return writer.take();
}
