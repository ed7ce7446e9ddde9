#pragma once

#include "base/StoredJson.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The record that a post went out on one platform.
struct ContentPublication {
    QDateTime date = QDateTime::currentDateTimeUtc(); // when the publication was recorded
    std::optional<QString> url{};                     // the link as the artist reported it

    bool operator==(const ContentPublication&) const = default;

    static ContentPublication fromJson(const JsonReader& reader);
    Json toJson() const;
};
