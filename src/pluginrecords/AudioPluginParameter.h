#pragma once

#include "base/StoredJson.h"

#include <QList>
#include <QString>

#include <optional>

// One parameter of an inspected plug-in.
struct AudioPluginParameter {
    QString address; // decimal; the key of its value in AudioPluginSlot::parameterValues
    QString name;
    float minimum = 0;
    float maximum = 0;
    float value = 0;
    QString unit;
    std::optional<QList<QString>> values; // step names of an indexed parameter

    bool operator==(const AudioPluginParameter&) const = default;

    static AudioPluginParameter fromJson(const JsonReader& reader);
    Json toJson() const;
};
