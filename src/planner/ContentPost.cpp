/*
 * Converts a post to and from its stored JSON object, field by field. Both functions use the same
 * key names and the same split between required and optional fields, so a change to one needs the
 * matching change in the other. Nothing is checked across fields here, for example whether a
 * chosen video id has a variant.
 */
#include "ContentPost.h"

ContentPost ContentPost::fromJson(const JsonReader& reader)
{
    // The values fill the struct by position, so their order must be the declaration order of its
    // members. Swapping two neighbours of the same type, such as title and caption, still compiles
    // and silently exchanges them. A member added at the end of the struct but not here would keep
    // its default.
    return {reader.read<QUuid>("id"),
            reader.read<QUuid>("campaignID"),
            reader.read<QString>("title"),
            reader.read<QString>("caption"),
            reader.readOptional<QList<ContentAttachment>>("videoVariants"),
            reader.readOptional<QMap<QString, QUuid>>("platformVideoIDs"),
            reader.readOptional<QSet<QString>>("detachedMediaDestinations"),
            reader.readOptional<QMap<QString, QString>>("platformCaptions"),
            reader.readOptional<QSet<QString>>("independentCaptions"),
            reader.read<QString>("script"),
            reader.read<QString>("notes"),
            reader.read<QString>("plannedDay"),
            reader.readOptional<QString>("originalPlannedDay"),
            reader.read<ContentKind>("kind"),
            reader.read<QList<ContentDestination>>("destinations"),
            reader.read<QList<ContentAttachment>>("attachments"),
            reader.read<QMap<QString, ContentPublication>>("posted"),
            reader.read<bool>("offerDependent"),
            reader.readOptional<QString>("offerCheckedDay"),
            reader.readOptional<QUuid>("revision")};
}

Json ContentPost::toJson() const
{
    JsonWriter writer;
    writer.put("id", id)
        .put("campaignID", campaignID)
        .put("title", title)
        .put("caption", caption)
        .putIfPresent("videoVariants", videoVariants)
        .putIfPresent("platformVideoIDs", platformVideoIDs)
        .putIfPresent("detachedMediaDestinations", detachedMediaDestinations)
        .putIfPresent("platformCaptions", platformCaptions)
        .putIfPresent("independentCaptions", independentCaptions)
        .put("script", script)
        .put("notes", notes)
        .put("plannedDay", plannedDay)
        .putIfPresent("originalPlannedDay", originalPlannedDay)
        .put("kind", kind)
        .put("destinations", destinations)
        .put("attachments", attachments)
        .put("posted", posted)
        .put("offerDependent", offerDependent)
        .putIfPresent("offerCheckedDay", offerCheckedDay)
        .putIfPresent("revision", revision);
    return writer.take();
}
