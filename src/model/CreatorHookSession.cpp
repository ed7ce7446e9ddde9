/*
 * Reads and writes a session under three keys; the braces fill fields in declaration order, and
 * swapping the two equally typed sets would still compile.
 */
#include "CreatorHookSession.h"

CreatorHookSession CreatorHookSession::fromJson(const JsonReader& reader)
{
    return {reader.read<CreatorHook>("kind"), reader.read<QSet<QUuid>>("videoIDs"), reader.read<QSet<QUuid>>("titleIDs")};
}

Json CreatorHookSession::toJson() const
{
    JsonWriter writer;
    writer.put("kind", kind).put("videoIDs", videoIDs).put("titleIDs", titleIDs);
    return writer.take();
}
