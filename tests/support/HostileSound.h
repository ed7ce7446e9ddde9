#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <algorithm>

// Sound files written by hand, so that they can declare what no encoder would write.
namespace HostileSound {

inline QByteArray littleEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
    return out;
}

// A 16-bit PCM WAV declaring `rate` Hz and `channels` channels, with `frames` frames of silence
// (at least one byte of data when a frame has no size).
inline QByteArray wav(quint32 rate, quint32 channels, quint32 frames = 64)
{
    const quint32 blockAlign = channels * 2;
    QByteArray format = littleEndian(1, 2) + littleEndian(channels, 2) + littleEndian(rate, 4)
                        + littleEndian(rate * blockAlign, 4) + littleEndian(blockAlign, 2) + littleEndian(16, 2);
    const QByteArray data(qsizetype(std::max<quint32>(frames * blockAlign, 2)), '\0');
    const QByteArray body = QByteArray("WAVE") + "fmt " + littleEndian(quint32(format.size()), 4) + format + "data"
                            + littleEndian(quint32(data.size()), 4) + data;
    return QByteArray("RIFF") + littleEndian(quint32(body.size()), 4) + body;
}

} // namespace HostileSound
