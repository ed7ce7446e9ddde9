#pragma once

#include "model/VideoLookSettings.h"
#include "model/VideoProjectStyle.h"

#include "base/StoredJson.h"

#include <QList>
#include <QUuid>

class UserDefaults;
class UuidSource;

// A user's saved text style together with a look.
struct CreatorStylePreset {
    static inline const QString savedKey = QStringLiteral("creator.savedProjectStyles");
    // Where stored bytes that do not decode are set aside before they are written over.
    static inline const QString unreadableKey = QStringLiteral("creator.savedProjectStyles.unreadable");

    QUuid id = QUuid::createUuid();
    VideoProjectStyle style;
    VideoLookSettings look;

    bool operator==(const CreatorStylePreset&) const = default;

    // The presets stored under "creator.savedProjectStyles" as a JSON array; missing data or data
    // that does not decode gives an empty list.
    static QList<CreatorStylePreset> saved(const UserDefaults& defaults);
    static QList<CreatorStylePreset> saved();
    // Stores the list as compact JSON in place of the stored one; nothing is stored when it cannot
    // be encoded. Stored bytes that do not decode are first copied under unreadableKey.
    static void setSaved(const QList<CreatorStylePreset>& presets, UserDefaults& defaults);

    // Saves the style under its trimmed name ("My style" when that is empty) with the look, as a new
    // preset at the end of the list; earlier presets named exactly like the trimmed name go.
    static CreatorStylePreset save(const VideoProjectStyle& style, const VideoLookSettings& look,
                                   UserDefaults& defaults, UuidSource& uuids);

    // Every key is required.
    static CreatorStylePreset fromJson(const JsonReader& reader);
    Json toJson() const;
};
