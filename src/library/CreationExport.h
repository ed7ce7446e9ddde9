#pragma once

#include "planner/ContentAttachment.h"

#include "base/StoredJson.h"

#include <QDateTime>
#include <QUuid>

#include <optional>

// One finished export of a creation, or one saved media file of the library.
struct CreationExport {
    QUuid id = QUuid::createUuid();
    QDateTime created = QDateTime::currentDateTimeUtc();
    ContentAttachment file;
    // Absent: written by an export of this app. False: taken over from a post, never trashed.
    std::optional<bool> isManagedExport;

    bool operator==(const CreationExport&) const = default;

    static CreationExport fromJson(const JsonReader& reader);
    Json toJson() const;
};
