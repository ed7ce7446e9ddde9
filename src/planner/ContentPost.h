#pragma once

#include "planner/ContentAttachment.h"
#include "planner/ContentDates.h"
#include "planner/ContentDestination.h"
#include "planner/ContentKind.h"
#include "planner/ContentPublication.h"

#include "base/StoredJson.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

// One planned post. Per-platform maps and sets are keyed by the platform's raw value.
// The optional fields from videoVariants to originalPlannedDay are absent in older files;
// nil means none.
struct ContentPost {
    QUuid id = QUuid::createUuid();
    QUuid campaignID{};
    QString title{};
    QString caption{}; // shared by every platform
    // Videos made for particular platforms, and per platform the id of the variant it posts.
    std::optional<QList<ContentAttachment>> videoVariants{};
    std::optional<QMap<QString, QUuid>> platformVideoIDs{};
    std::optional<QSet<QString>> detachedMediaDestinations{}; // platforms whose media was detached
    std::optional<QMap<QString, QString>> platformCaptions{};  // a platform's own caption
    std::optional<QSet<QString>> independentCaptions{};        // platforms not following the shared caption
    QString script{};
    QString notes{};
    QString plannedDay = ContentDates::day(QDateTime::currentDateTimeUtc()); // "yyyy-MM-dd", today by default
    std::optional<QString> originalPlannedDay{}; // the first planned day, kept once the store moves the post
    ContentKind kind = ContentKind::idea;
    QList<ContentDestination> destinations{}; // in the artist's order, without repeats
    QList<ContentAttachment> attachments{};   // shared media of every platform
    QMap<QString, ContentPublication> posted{};
    bool offerDependent = false;              // needs the current offer confirmed on its day
    std::optional<QString> offerCheckedDay{}; // the day the offer was last confirmed
    std::optional<QUuid> revision{};          // stamped by the store on every save

    bool operator==(const ContentPost&) const = default;

    static ContentPost fromJson(const JsonReader& reader);
    Json toJson() const;
};
