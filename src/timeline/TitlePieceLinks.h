#pragma once

#include "model/VideoTimelineSelection.h"

#include "base/UuidSource.h"

#include <QSet>

struct VideoDesign;

// Titles linked as the pieces of one text: those with one pieceLinkID and an equal destination
// scope (both absent, or the same destinations) form a group that selections and edits treat as one.
namespace TitlePieceLinks {

// The item's group; the item alone when it is not a linked title or names nothing.
QSet<VideoTimelineSelection> members(const VideoTimelineSelection& item, const VideoDesign& design);

// The selection grown by every linked piece of its titles.
QSet<VideoTimelineSelection> expanded(const QSet<VideoTimelineSelection>& selection, const VideoDesign& design);

// At least two titles, nothing but titles, and one destination scope among them.
bool canLink(const QSet<VideoTimelineSelection>& selection, const VideoDesign& design);

// Gives the titles of the expanded selection one new group id, merging any groups they were in.
// Does nothing when canLink refuses the expanded selection.
void link(const QSet<VideoTimelineSelection>& selection, VideoDesign& design, UuidSource& uuids = UuidSource::system());

// Dissolves the item's whole group.
void unlink(const VideoTimelineSelection& item, VideoDesign& design);

} // namespace TitlePieceLinks
