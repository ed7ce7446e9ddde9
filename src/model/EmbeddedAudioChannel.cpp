/*
 * Stores a channel selection as two integers, track and channel, with no range check here.
 */
#include "EmbeddedAudioChannel.h"

EmbeddedAudioChannel EmbeddedAudioChannel::fromJson(const JsonReader& reader)
{
    return {reader.read<int>("track"), reader.read<int>("channel")};
}

Json EmbeddedAudioChannel::toJson() const
{
    JsonWriter writer;
    writer.put("track", track).put("channel", channel);
    return writer.take();
}
