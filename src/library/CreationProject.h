#pragma once

#include "library/CreationExport.h"
#include "library/CreationKind.h"

#include "graphics/GraphicDesign.h"
#include "model/VideoDesign.h"

#include "base/Clock.h"
#include "base/StoredJson.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One creation of the library. It carries both designs whatever its kind; the kind says which
// one is edited and shown.
struct CreationProject {
    QUuid id = QUuid::createUuid();
    QString title;
    CreationKind kind = CreationKind::graphic;
    QDateTime created;
    QDateTime updated;                // every save sets it
    std::optional<QUuid> revision;    // of the saved state; none before the first save
    QList<QUuid> linkedPostIDs;       // planned posts linked to it
    bool archived = false;
    QString notes;
    GraphicDesign graphic;            // the starter design
    VideoDesign video;                // a new project
    QList<CreationExport> exports;    // in the order recorded

    // A new creation made now: no revision, no links, no exports, the starter graphic and a new
    // video project. The title is kept as given; the first save trims and checks it.
    explicit CreationProject(const QString& title = {}, CreationKind kind = CreationKind::graphic,
                             const Clock& clock = Clock::system());

    bool operator==(const CreationProject&) const = default;

    // Every key is required but "revision".
    static CreationProject fromJson(const JsonReader& reader);
    Json toJson() const;
};
