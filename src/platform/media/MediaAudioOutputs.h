#pragma once

#include <QAudioDevice>
#include <QList>
#include <QString>

#include <optional>

// One sound output of the system: the stable id players are routed by and a readable name.
struct MediaAudioOutput {
    QString id;
    QString description;

    bool operator==(const MediaAudioOutput&) const = default;
};

// The system's sound outputs (QtMultimedia).
namespace MediaAudioOutputs {

// Every output the system offers, in its order; empty without a sound server.
QList<MediaAudioOutput> list();

// The output whose id matches, else the default output; null when there is none at all.
QAudioDevice device(const std::optional<QString>& id);

} // namespace MediaAudioOutputs
