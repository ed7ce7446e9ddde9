#pragma once

#include "model/CreatorHook.h"

#include <QUuid>

#include <optional>

// One opening of the hook sheet: a fresh id per request, the kind to build and the video clip
// that was selected or acted on, if any.
struct CreatorHookRequest {
    QUuid id;
    CreatorHook kind = CreatorHook::replaceBackground;
    std::optional<QUuid> clipID;

    bool operator==(const CreatorHookRequest&) const = default;
};
