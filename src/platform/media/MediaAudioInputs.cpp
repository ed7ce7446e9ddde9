/*
 * Lists the system's sound inputs and finds one by its id, asking QMediaDevices afresh on each
 * call.
 */
#include "MediaAudioInputs.h"

#include <QMediaDevices>

QList<MediaAudioInput> MediaAudioInputs::list()
{
    QList<MediaAudioInput> inputs;
    for (const QAudioDevice& device : QMediaDevices::audioInputs())
        inputs.append({QString::fromUtf8(device.id()), device.description()});
    return inputs;
}

std::optional<QString> MediaAudioInputs::defaultID()
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return std::nullopt;
    return QString::fromUtf8(device.id());
}

QAudioDevice MediaAudioInputs::device(const QString& id)
{
    // Reverses the conversion made in list and defaultID, so that ids are compared as the bytes Qt
    // gives.
    const QByteArray wanted = id.toUtf8();
    for (const QAudioDevice& device : QMediaDevices::audioInputs()) {
        if (device.id() == wanted)
            return device;
    }
    return {};
}
