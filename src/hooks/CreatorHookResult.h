#pragma once

#include "model/VideoDesign.h"
#include "model/VideoTimelineSelection.h"

#include <QSet>

// A prepared hook: the project it was prepared from, the project with the hook added and the
// hook's new layers.
struct CreatorHookResult {
    VideoDesign before;
    VideoDesign after;
    QSet<VideoTimelineSelection> items;

    bool operator==(const CreatorHookResult&) const = default;
};
