#pragma once

#include "editor/VoiceoverInput.h"

#include <QList>
#include <QString>

#include <optional>

class VoiceoverRecorder;

// What the voiceover panel shows for its recorder's state: the microphone choices, the level and
// its label, the record or stop button and the lines under them.
struct VoiceoverPanelState {
    // The button beside the countdown toggle.
    enum class Action {
        record, // prominent, with the record symbol; starts a take
        stop    // a plain text button; stops the take with delivery
    };

    // The inputs, or while there are none one item with the empty id that says why.
    QList<VoiceoverInput> microphones;
    // The picker and its refresh button.
    bool microphoneEnabled = true;
    double level = 0;
    // Red above 0.9, else green.
    bool levelHigh = false;
    // "<n>s" while recording, "<n>…" during the countdown, else "Level".
    QString levelText;
    bool countdownToggleEnabled = true;
    Action action = Action::record;
    QString actionTitle;
    bool actionEnabled = true;
    bool preparing = false;
    // Permission is not decided yet: the hint on how it is asked.
    bool permissionHint = false;
    std::optional<QString> error;
    // "Saved locally: " and the last take's file name.
    std::optional<QString> saved;

    bool operator==(const VoiceoverPanelState&) const = default;

    static VoiceoverPanelState of(const VoiceoverRecorder& recorder);
    // The countdown a take starts with.
    static int countdownSeconds(bool countdownEnabled) { return countdownEnabled ? 3 : 0; }
};
