#pragma once

#include "model/VideoTimelineSelection.h"

#include <QSet>
#include <QString>

struct VideoDesign;

// The project's generated opening scene, found by its record or by the names of its tracks.
namespace CreatorHooks {

// Tracks and title tracks whose name begins with this belong to a hook.
inline constexpr char16_t trackPrefix[] = u"Hook \u00B7 ";

// The clips and titles of the project's hook that still exist: by the record when there is one,
// else by their track. Audio clips and graphics never belong to a hook.
QSet<VideoTimelineSelection> existingItems(const VideoDesign& design);

// At least one layer of a hook is still in the project.
bool hasHook(const VideoDesign& design);

// Why a second hook is not built.
QString existingMessage();

} // namespace CreatorHooks
