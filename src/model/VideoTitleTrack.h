#pragma once

#include "model/VideoDestination.h"
#include "model/VideoVisualEffects.h"

#include "base/StoredJson.h"
#include "base/UuidSource.h"

#include <QSet>
#include <QString>

#include <optional>

// An explicit title track: a name, an optional effect chain for its titles and an optional
// destination scope.
struct VideoTitleTrack {
    std::optional<VideoVisualEffects> effects;
    QString id; // a UUID string, or the id of the lane the track was made from
    QString name = QStringLiteral("Titles");
    std::optional<QSet<VideoDestination>> scope; // absent: shared by every destination

    // A shared "Titles" track whose id is a new upper-case UUID string.
    VideoTitleTrack();
    explicit VideoTitleTrack(UuidSource& uuids);
    VideoTitleTrack(std::optional<VideoVisualEffects> effects, QString id, QString name = QStringLiteral("Titles"),
                    std::optional<QSet<VideoDestination>> scope = std::nullopt);

    bool operator==(const VideoTitleTrack&) const = default;

    // "Titles · shared", or the name followed by the display names of the scope in destination order.
    QString label() const;

    // Whether a title with this track id and destination scope sits on this track: both must match,
    // the scopes being equal when both are absent or hold the same destinations.
    bool holds(const std::optional<QString>& titleTrackID,
               const std::optional<QSet<VideoDestination>>& destinationScope) const;

    static VideoTitleTrack fromJson(const JsonReader& reader);
    Json toJson() const;
};
