#pragma once

#include "model/VideoTimelineSelection.h"

#include <QSet>
#include <QString>

#include <optional>

struct VideoDesign;

// Removing items from the timeline. Titles and graphics leave the destinations edited through the
// output being shown; clips and audio clips go with their linked partners. With the magnet on the
// primary lane closes up; every other track keeps its gaps. Nothing throws; ids that name nothing
// are skipped. Captions made from a clip follow it.
namespace VideoTimelineEditing {

// The timeline's delete command: overlays of the expanded selection are deleted for the output
// (preferredProfileID), the clips and audio clips as one group.
void deleteSelection(const QSet<VideoTimelineSelection>& selection, const std::optional<QString>& preferredProfileID,
                     VideoDesign& design);

// Deletes the expanded set one item at a time and packs the primary lane once at the end when the
// magnet is on.
void deleteGroup(const QSet<VideoTimelineSelection>& items, VideoDesign& design);

// Removes one item and, when linked, its partner; a survivor that named a removed element loses the
// reference and its link. A title or graphic first makes the overlay tracks explicit so they stay.
void deleteItem(const VideoTimelineSelection& item, VideoDesign& design);

} // namespace VideoTimelineEditing
