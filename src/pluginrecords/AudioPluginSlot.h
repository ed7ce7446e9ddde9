#pragma once

#include "base/StoredJson.h"

#include <QMap>
#include <QString>
#include <QUuid>

#include <optional>

// One configured audio plug-in effect of an effect stage. Stored in projects and in worker requests.
struct AudioPluginSlot {
    // The component type of every effect slot: "aufx".
    static constexpr quint32 effectComponentType = 0x61756678;
    static constexpr int maximumParameterValues = 4096;

    QUuid id = QUuid::createUuid();
    QString name;
    quint32 componentType = 0;
    quint32 componentSubType = 0;
    quint32 componentManufacturer = 0;
    bool enabled = true;
    QMap<QString, float> parameterValues; // keyed by the parameter address in decimal
    std::optional<int> factoryPreset;

    bool operator==(const AudioPluginSlot&) const = default;

    // Throws AudioPluginError (invalid settings) unless the type is "aufx", there are at most 4,096
    // parameter values, every key is an unsigned 64-bit decimal address and every value is finite.
    void validated() const;

    // An optional sign, then ASCII digits that fit in 64 bits unsigned; after "-" only zero.
    static bool isParameterAddress(const QString& key);

    static AudioPluginSlot fromJson(const JsonReader& reader);
    Json toJson() const;
};
