#pragma once

#include "model/VideoLookSettings.h"
#include "model/VideoProjectStyle.h"

#include "base/StoredJson.h"

#include <QList>
#include <QUuid>

class UserDefaults;

// A user's saved text style together with a look.
struct CreatorStylePreset {
    static inline const QString savedKey = QStringLiteral("creator.savedProjectStyles");

    QUuid id = QUuid::createUuid();
    VideoProjectStyle style;
    VideoLookSettings look;

    bool operator==(const CreatorStylePreset&) const = default;

    // The presets stored under "creator.savedProjectStyles" as a JSON array; missing data or data
    // that does not decode gives an empty list.
    static QList<CreatorStylePreset> saved(const UserDefaults& defaults);
    static QList<CreatorStylePreset> saved();

    // Every key is required.
    static CreatorStylePreset fromJson(const JsonReader& reader);
    Json toJson() const;
};
