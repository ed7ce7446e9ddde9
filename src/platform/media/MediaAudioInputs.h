#pragma once

#include <QAudioDevice>
#include <QList>
#include <QString>

#include <optional>

// One sound input of the system (a microphone): the stable id it is chosen by and a readable name.
struct MediaAudioInput {
    QString id;
    QString description;

    bool operator==(const MediaAudioInput&) const = default;
};

// The system's sound inputs (QtMultimedia): the one listing that every picker of inputs uses.
namespace MediaAudioInputs {

// Every input the system offers, in its order; empty without a sound server.
QList<MediaAudioInput> list();

// The id of the system's default input; none when there is no input at all.
std::optional<QString> defaultID();

// The input whose id matches; a null device when none does.
QAudioDevice device(const QString& id);

} // namespace MediaAudioInputs
