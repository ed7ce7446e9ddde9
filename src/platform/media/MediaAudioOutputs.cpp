/*
 * Lists the system's sound outputs and resolves a chosen id to a device, asking QMediaDevices on
 * each call.
 */
#include "MediaAudioOutputs.h"

#include <QMediaDevices>

QList<MediaAudioOutput> MediaAudioOutputs::list()
{
    QList<MediaAudioOutput> outputs;
    for (const QAudioDevice& device : QMediaDevices::audioOutputs())
        outputs.append({QString::fromUtf8(device.id()), device.description()});
    return outputs;
}

QAudioDevice MediaAudioOutputs::device(const std::optional<QString>& id)
{
    if (id) {
        const QByteArray wanted = id->toUtf8();
        for (const QAudioDevice& device : QMediaDevices::audioOutputs()) {
            if (device.id() == wanted)
                return device;
        }
    }
    // Reached both without an id and when no listed output matches it.
    return QMediaDevices::defaultAudioOutput();
}
