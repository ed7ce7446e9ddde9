#pragma once

#include "base/StoredJson.h"

#include <QString>
#include <QUuid>

#include <optional>

// The song a plan promotes.
struct ContentSongReference {
    std::optional<QUuid> songID{};             // the song on the service; absent for a song only named
    QString title{};                           // (working) title
    std::optional<QString> targetReleaseDay{}; // day string "yyyy-MM-dd"

    bool operator==(const ContentSongReference&) const = default;

    static ContentSongReference fromJson(const JsonReader& reader);
    Json toJson() const;
};
