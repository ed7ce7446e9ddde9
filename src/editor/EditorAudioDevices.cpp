#include "editor/EditorAudioDevices.h"

#include "platform/media/MediaAudioInputs.h"

namespace {

// The system's one listing of inputs, in its order, as the voiceover recorder offers them.
QList<VoiceoverInput> systemInputs()
{
    QList<VoiceoverInput> inputs;
    for (const MediaAudioInput& input : MediaAudioInputs::list())
        inputs.append({input.id, input.description});
    return inputs;
}

} // namespace

EditorAudioDevices EditorAudioDevices::system()
{
    return {systemInputs, PreviewAudioOutput::available};
}
