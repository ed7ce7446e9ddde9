#pragma once

#include "pluginrecords/AudioPluginParameter.h"
#include "pluginrecords/AudioPluginPreset.h"

#include "base/StoredJson.h"

#include <QList>
#include <QString>

// What the worker reports about a plug-in.
struct AudioPluginInspection {
    QString name; // the inspected slot's name
    QList<AudioPluginParameter> parameters;
    QList<AudioPluginPreset> presets;
    double latency = 0; // seconds

    bool operator==(const AudioPluginInspection&) const = default;

    static AudioPluginInspection fromJson(const JsonReader& reader);
    Json toJson() const;
};
