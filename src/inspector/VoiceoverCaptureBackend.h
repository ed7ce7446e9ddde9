#pragma once

#include "inspector/VoiceoverCapture.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

// Prepares captures of microphones on one serial capture queue, replaceable in tests.
class VoiceoverCaptureBackend {
public:
    virtual ~VoiceoverCaptureBackend() = default;

    // Opens and starts the input with that id for a new take, off the GUI thread. Throws
    // VoiceoverError: "That microphone is no longer connected. Choose another input." (not
    // listed), "This microphone cannot record a WAV voiceover." (no 48 kHz mono 16-bit) or "The
    // microphone could not start. Check the selected input and try again.".
    virtual QCoro::Task<std::shared_ptr<VoiceoverCapture>> configure(QString deviceID) = 0;

    // The microphones of this computer, on the thread "com.vellumtide.manager.voiceover".
    static std::shared_ptr<VoiceoverCaptureBackend> system();
};
