#pragma once

#include "pluginrecords/AudioPluginSlot.h"

#include "base/StoredJson.h"

#include <QString>

#include <optional>

// One job for the worker program.
struct AudioPluginWorkerRequest {
    static inline const QString inspectOperation = QStringLiteral("inspect");
    static inline const QString renderOperation = QStringLiteral("render");

    QString operation; // "inspect" or "render"
    AudioPluginSlot slot;
    std::optional<QString> inputPath;  // render only
    std::optional<QString> outputPath; // render only

    bool operator==(const AudioPluginWorkerRequest&) const = default;

    static AudioPluginWorkerRequest fromJson(const JsonReader& reader);
    Json toJson() const;
};
