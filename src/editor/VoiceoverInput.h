#pragma once

#include <QString>

// One microphone a voiceover can be recorded from: its stable id and its readable name.
struct VoiceoverInput {
    QString id;
    QString name;

    bool operator==(const VoiceoverInput&) const = default;
};
