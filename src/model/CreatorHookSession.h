#pragma once

#include "model/CreatorHook.h"

#include "base/StoredJson.h"

#include <QSet>
#include <QUuid>

// Which layers of the project form its generated opening scene.
struct CreatorHookSession {
    CreatorHook kind = CreatorHook::replaceBackground;
    QSet<QUuid> videoIDs;
    QSet<QUuid> titleIDs;

    bool operator==(const CreatorHookSession&) const = default;

    // All three keys are required.
    static CreatorHookSession fromJson(const JsonReader& reader);
    Json toJson() const;
};
