/*
 * Reads and writes a caption word under the same three keys, without checking its times.
 */
#include "CaptionWord.h"

CaptionWord CaptionWord::fromJson(const JsonReader& reader)
{
    return {reader.read<QString>("text"), reader.read<double>("start"), reader.read<double>("end")};
}

Json CaptionWord::toJson() const
{
    JsonWriter writer;
    writer.put("text", text).put("start", start).put("end", end);
    return writer.take();
}
