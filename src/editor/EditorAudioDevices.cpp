#include "editor/EditorAudioDevices.h"

#include <QMediaDevices>

namespace {

QList<VoiceoverInput> systemInputs()
{
    // Listed like the outputs: devices without an id left out, sorted by name.
    QList<MediaAudioOutput> devices;
    for (const QAudioDevice& device : QMediaDevices::audioInputs())
        devices.append({QString::fromUtf8(device.id()), device.description()});
    QList<VoiceoverInput> inputs;
    for (const PreviewAudioOutput& device : PreviewAudioOutput::listed(devices))
        inputs.append({device.id, device.name});
    return inputs;
}

} // namespace

EditorAudioDevices EditorAudioDevices::system()
{
    return {systemInputs, PreviewAudioOutput::available};
}
