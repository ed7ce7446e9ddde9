/*
 * Answers the permission questions with fixed values, so a recorder never waits for a prompt here,
 * and looks up the inputs and default id afresh at each call.
 */
#include "inspector/VoiceoverMicrophoneAccess.h"

#include "inspector/VoiceoverFiles.h"
#include "platform/media/MediaAudioInputs.h"

VoiceoverMicrophoneAccess VoiceoverMicrophoneAccess::system()
{
    VoiceoverMicrophoneAccess access;
    access.authorizationStatus = [] { return VoiceoverAuthorization::authorized; };
    access.requestAccess = []() -> QCoro::Task<bool> { co_return true; };
    access.inputs = [] { return VoiceoverFiles::audioDevices(); };
    access.defaultInputID = [] { return MediaAudioInputs::defaultID(); };
    return access;
}
