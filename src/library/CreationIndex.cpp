/*
 * Turns the library index into JSON and back, reading the fields that belong to the stored version
 * but writing all of them; CreationVersion reads the version number alone, without parsing any
 * projects.
 */
#include "CreationIndex.h"

CreationIndex CreationIndex::fromJson(const JsonReader& reader)
{
    CreationIndex index;
    index.schemaVersion = reader.read<qint64>("schemaVersion");
    index.projects = reader.read<QList<CreationProject>>("projects");
    // Version 1 has only projects, version 2 adds deletedProjectIDs and version 3 savedExports;
    // fields not read keep their defaults.
    if (index.schemaVersion == 1)
        return index;
    if (index.schemaVersion >= 3)
        index.savedExports = reader.read<QList<CreationExport>>("savedExports");
    index.deletedProjectIDs = reader.read<QSet<QUuid>>("deletedProjectIDs");
    return index;
}

Json CreationIndex::toJson() const
{
    JsonWriter writer;
    writer.put("schemaVersion", schemaVersion)
        .put("projects", projects)
        .put("deletedProjectIDs", deletedProjectIDs)
        .put("savedExports", savedExports);
    return writer.take();
}

CreationVersion CreationVersion::fromJson(const JsonReader& reader)
{
    return {reader.read<qint64>("schemaVersion")};
}

Json CreationVersion::toJson() const
{
    JsonWriter writer;
    writer.put("schemaVersion", schemaVersion);
    return writer.take();
}
