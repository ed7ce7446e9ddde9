/*
 * Builds title tracks, labels them and decides whether a title belongs to one. An absent scope and
 * a present but empty one are kept apart: the first is labelled as shared, the second lists no
 * names, and holds() does not treat them as equal.
 */
#include "VideoTitleTrack.h"

#include <QStringList>

#include <utility>

VideoTitleTrack::VideoTitleTrack() : VideoTitleTrack(UuidSource::system()) {}

VideoTitleTrack::VideoTitleTrack(UuidSource& uuids) : id(StoredJson::uuidText(uuids.make())) {}

VideoTitleTrack::VideoTitleTrack(std::optional<VideoVisualEffects> effects, QString id, QString name,
                                 std::optional<QSet<VideoDestination>> scope)
    : effects(std::move(effects)), id(std::move(id)), name(std::move(name)), scope(std::move(scope))
{
}

QString VideoTitleTrack::label() const
{
    const QString separator = QStringLiteral(" \u00B7 ");
    if (!scope)
        return name + separator + QStringLiteral("shared");
    QStringList names;
    // A QSet has no fixed order, so walking the enum's cases keeps the label the same for equal
    // scopes.
    for (VideoDestination destination : allCases<VideoDestination>()) {
        if (scope->contains(destination))
            names.append(displayName(destination));
    }
    return name + separator + names.join(QStringLiteral(", "));
}

bool VideoTitleTrack::holds(const std::optional<QString>& titleTrackID,
                            const std::optional<QSet<VideoDestination>>& destinationScope) const
{
    // A title without a track id never matches, as an absent optional differs from any string.
    return titleTrackID == id && destinationScope == scope;
}

VideoTitleTrack VideoTitleTrack::fromJson(const JsonReader& reader)
{
    return {reader.readOptional<VideoVisualEffects>("effects"), reader.read<QString>("id"), reader.read<QString>("name"),
            reader.readOptional<QSet<VideoDestination>>("scope")};
}

Json VideoTitleTrack::toJson() const
{
    JsonWriter writer;
    writer.putIfPresent("effects", effects).put("id", id).put("name", name).putIfPresent("scope", scope);
    return writer.take();
}
