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
