#pragma once

#include "planner/ContentSongReference.h"

#include "base/StoredJson.h"

#include <QString>
#include <QUuid>

#include <optional>

// One content plan.
struct ContentCampaign {
    QUuid id = QUuid::createUuid();
    QString title{};
    QString notes{};
    std::optional<QUuid> revision{};            // stamped by the store on every save
    std::optional<QString> sourceKey{};         // the starter plan this plan was made from
    std::optional<ContentSongReference> song{}; // the song the plan promotes

    bool operator==(const ContentCampaign&) const = default;

    static ContentCampaign fromJson(const JsonReader& reader);
    Json toJson() const;
};
