#pragma once

#include "library/CreationExport.h"
#include "library/CreationProject.h"

#include "base/StoredJson.h"

#include <QList>
#include <QSet>
#include <QUuid>

// The top level of the library's index file "projects-v1.json"; the store's own file format.
//
// Version 1 holds only the creations; version 2 adds the deletion record; version 3 adds the
// saved media. Reading follows the version found (keys of a later version are ignored) and
// accepts any version number; the store decides which versions it uses.
struct CreationIndex {
    static constexpr qint64 currentVersion = 3;

    qint64 schemaVersion = currentVersion;
    QList<CreationProject> projects;
    QSet<QUuid> deletedProjectIDs;
    QList<CreationExport> savedExports;

    bool operator==(const CreationIndex&) const = default;

    static CreationIndex fromJson(const JsonReader& reader);
    // All four keys, the lists written even when empty.
    Json toJson() const;
};

// Only the version of an index file, read before the rest.
struct CreationVersion {
    qint64 schemaVersion = 0;

    static CreationVersion fromJson(const JsonReader& reader);
    Json toJson() const;
};
