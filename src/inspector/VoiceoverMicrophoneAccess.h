#pragma once

#include "editor/VoiceoverInput.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

// Whether the application may record from a microphone.
enum class VoiceoverAuthorization { notDetermined, restricted, denied, authorized };

// The four system operations of microphone permission and inputs, replaceable in tests.
struct VoiceoverMicrophoneAccess {
    std::function<VoiceoverAuthorization()> authorizationStatus;
    // Asks for access (a permission prompt where the system has one); answers whether it was granted.
    std::function<QCoro::Task<bool>()> requestAccess;
    // The inputs offered, in the system's order.
    std::function<QList<VoiceoverInput>()> inputs;
    // The default input's id, only while authorized.
    std::function<std::optional<QString>()> defaultInputID;

    // This computer: there is no microphone permission to ask for, so access is always
    // authorized; inputs come from the system's one listing of sound inputs.
    static VoiceoverMicrophoneAccess system();
};
