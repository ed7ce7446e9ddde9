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

    // ---- media and captions per platform ----

    // The media one platform gets; without a platform, the shared media. Only video posts give a
    // platform its own video or no media at all.
    QList<ContentAttachment> attachmentsFor(std::optional<ContentDestination> destination) const;

    // Every chosen platform has a posting record (and there is at least one).
    bool isFullyPosted() const;

    // "Posted", "Partly posted", "Not posted", "Draft" or "Ready to post" on the given day string.
    QString status(const QString& day) const;

    // New shared media; every platform goes back to the shared media.
    void replacePostMedia(const QList<ContentAttachment>& files);

    // Takes one file away everywhere: references with its id, and references to the same file
    // while it is usable. On a video post the platforms that showed it are left without media.
    void detachMedia(const ContentAttachment& file);

    // Takes over another post's media: platforms both posts have get the other's media, platforms
    // only this video post has keep what they showed as their own videos.
    void attachExportMedia(const ContentPost& other);

    // False only for a platform with its own caption.
    bool followsCaption(ContentDestination destination) const;
    // The platform's own caption when it has one in use, else the shared caption.
    QString captionFor(ContentDestination destination) const;
    // Switches a platform between the shared caption and its own; an own text is kept while the
    // platform follows the shared caption, so switching back restores it.
    void followCaption(bool follows, ContentDestination destination);
    // Stores a platform's own caption text without changing whether it is used.
    void setCaption(const QString& text, ContentDestination destination);

    static ContentPost fromJson(const JsonReader& reader);
    Json toJson() const;
};
