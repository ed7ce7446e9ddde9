#pragma once

#include "pluginrecords/AudioPluginSlot.h"

#include "base/UuidSource.h"

#include <QString>

// One installed audio plug-in effect as the catalogue lists it. Not stored.
struct AudioPluginDescriptor {
    QString name;
    QString manufacturer;
    QString version;
    quint32 componentType = 0;
    quint32 componentSubType = 0;
    quint32 componentManufacturer = 0;

    bool operator==(const AudioPluginDescriptor&) const = default;

    // The three codes in decimal, joined by ":" (type, subtype, manufacturer).
    QString id() const;
    // A new enabled slot for this plug-in with no parameter values and no factory preset.
    AudioPluginSlot makeSlot(UuidSource& uuids = UuidSource::system()) const;
};
