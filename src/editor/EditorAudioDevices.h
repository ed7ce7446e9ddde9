#pragma once

#include "editor/PreviewAudioOutput.h"
#include "editor/VoiceoverInput.h"

#include <QList>

#include <functional>

// The sound devices the editor's mixer offers, replaceable in tests.
struct EditorAudioDevices {
    // The microphones; no permission step here, so they are always listed.
    std::function<QList<VoiceoverInput>()> inputs;
    // The preview outputs; the task throws when they cannot be listed.
    PreviewAudioOutput::Discover outputs;

    // Inputs from the system's one listing of sound inputs (MediaAudioInputs), in its order;
    // outputs from PreviewAudioOutput::available().
    static EditorAudioDevices system();
};
