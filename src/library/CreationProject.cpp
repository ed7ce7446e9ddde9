/*
 * Creates new creations and converts them to and from their stored JSON. Reading and writing name
 * the same keys separately, so a new field needs a line in both functions or its value is lost at
 * the next load.
 */
#include "CreationProject.h"

// The clock is read twice, so the two times of a new creation may differ slightly.
CreationProject::CreationProject(const QString& title, CreationKind kind, const Clock& clock)
    : title(title), kind(kind), created(clock.now()), updated(clock.now())
{
}

CreationProject CreationProject::fromJson(const JsonReader& reader)
{
    // This begins as a new creation with a random id and current times, which the required keys
    // then overwrite; only the revision may stay empty.
    CreationProject project;
    project.id = reader.read<QUuid>("id");
    project.title = reader.read<QString>("title");
    project.kind = reader.read<CreationKind>("kind");
    project.created = reader.read<QDateTime>("created");
    project.updated = reader.read<QDateTime>("updated");
    project.revision = reader.readOptional<QUuid>("revision");
    project.linkedPostIDs = reader.read<QList<QUuid>>("linkedPostIDs");
    project.archived = reader.read<bool>("archived");
    project.notes = reader.read<QString>("notes");
    project.graphic = reader.read<GraphicDesign>("graphic");
    project.video = reader.read<VideoDesign>("video");
    project.exports = reader.read<QList<CreationExport>>("exports");
    return project;
}

Json CreationProject::toJson() const
{
    JsonWriter writer;
    writer.put("id", id)
        .put("title", title)
        .put("kind", kind)
        .put("created", created)
        .put("updated", updated)
        .putIfPresent("revision", revision)
        .put("linkedPostIDs", linkedPostIDs)
        .put("archived", archived)
        .put("notes", notes)
        .put("graphic", graphic)
        .put("video", video)
        .put("exports", exports);
    return writer.take();
}
