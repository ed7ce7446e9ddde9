#pragma once

#include "base/StoredJson.h"

#include <QString>

// One factory preset of a plug-in.
struct AudioPluginPreset {
    int number = 0;
    QString name;

    bool operator==(const AudioPluginPreset&) const = default;

    static AudioPluginPreset fromJson(const JsonReader& reader);
    Json toJson() const;
};
