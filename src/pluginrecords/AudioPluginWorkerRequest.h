#pragma once

#include "pluginrecords/AudioPluginSlot.h"

#include "base/StoredJson.h"

#include <QString>
#include <QStringList>

#include <optional>

// One job for the worker program.
struct AudioPluginWorkerRequest {
    static inline const QString inspectOperation = QStringLiteral("inspect");
    static inline const QString renderOperation = QStringLiteral("render");

    QString operation; // "inspect" or "render"
    AudioPluginSlot slot;
    std::optional<QString> inputPath;  // render only
    std::optional<QString> outputPath; // render only
    // Bundle folders (absolute clean paths) the worker leaves out when it reads the installed
    // descriptions: those the catalogue could not read, so that a bundle on which reading ends
    // fails no job for another plug-in.
    QStringList skippedBundles = {};

    bool operator==(const AudioPluginWorkerRequest&) const = default;

    static AudioPluginWorkerRequest fromJson(const JsonReader& reader);
    Json toJson() const;
};
