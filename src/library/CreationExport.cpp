/*
 * Reads and writes one export record as JSON, keeping an absent isManagedExport apart from a
 * stored false, since the two mean different things.
 */
#include "CreationExport.h"

CreationExport CreationExport::fromJson(const JsonReader& reader)
{
    return {reader.read<QUuid>("id"), reader.read<QDateTime>("created"), reader.read<ContentAttachment>("file"),
            reader.readOptional<bool>("isManagedExport")};
}

Json CreationExport::toJson() const
{
    JsonWriter writer;
    writer.put("id", id).put("created", created).put("file", file).putIfPresent("isManagedExport", isManagedExport);
    return writer.take();
}
