/*
 * Describes an audio track for display and lists its channels as selectable items; only index and
 * channels are stored, the rest is derived on each call.
 */
#include "EmbeddedAudioTrack.h"

EmbeddedAudioTrack EmbeddedAudioTrack::fromJson(const JsonReader& reader)
{
    return {reader.read<int>("index"), reader.read<int>("channels")};
}

Json EmbeddedAudioTrack::toJson() const
{
    JsonWriter writer;
    writer.put("index", index).put("channels", channels);
    return writer.take();
}

QString EmbeddedAudioTrack::label() const
{
    return QStringLiteral("Track %1 \u00b7 %2 %3")
        .arg(index + 1)
        .arg(channels)
        .arg(channels == 1 ? QStringLiteral("channel") : QStringLiteral("channels"));
}

QList<EmbeddedAudioChannel> EmbeddedAudioTrack::components() const
{
    QList<EmbeddedAudioChannel> list;
    // Index 1 with 2 channels gives (1, 0) and (1, 1); a count of zero or less skips the loop.
    for (int channel = 0; channel < channels; ++channel)
        list.append({index, channel});
    return list;
}
