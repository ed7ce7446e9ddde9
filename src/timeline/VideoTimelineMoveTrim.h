#pragma once

#include "timeline/VideoTimelineRange.h"
#include "timeline/VideoTimelineTrimEdge.h"

#include "model/VideoTimelineSelection.h"

#include <QList>
#include <QSet>
#include <QUuid>

#include <optional>

struct VideoDesign;

// Moving and trimming items with everything linked to them. Edits change the project in place and
// never throw; an item that names nothing or a value that is not finite leaves it unchanged.
// Captions made from a clip follow it.
namespace VideoTimelineEditing {

// Moves the item, its linked partner and linked title pieces by one offset so that the item starts
// at the position; the earliest of them stops at 0. Only the item goes to the track, which must
// exist and have the item's kind (else nothing changes; titles and graphics ignore it). With the
// magnet on, a clip landing on the primary lane is dropped in by the midpoints of the others and
// the lane is closed again; a clip leaving it closes the gap.
void move(const VideoTimelineSelection& item, double position, const std::optional<QUuid>& trackID,
          VideoDesign& design);

// Moves the expanded selection by one offset, the earliest member stopping at 0. Tracks never
// change and the lane is not packed.
void moveGroup(const QSet<VideoTimelineSelection>& items, double delta, VideoDesign& design);

// Trims the edge of the item and its linked partner by the one delta both can take. With the magnet
// on, a trimmed clip of the primary lane ripples the lane.
void trim(const VideoTimelineSelection& item, VideoTimelineTrimEdge edge, double delta, VideoDesign& design);

// Sets a clip's or audio clip's source in (start) or out (end) point through trim, with its clamps.
void setSourceBoundary(const VideoTimelineSelection& item, VideoTimelineTrimEdge edge, double value,
                       VideoDesign& design);

// The delta closest to the request that every range can take: no range shorter than
// minimumDuration (or than it already is), past its source's end, or before timeline or source 0.
// None when the delta is not finite, there are no ranges or any range is unusable.
std::optional<double> clampedTrimDelta(double delta, VideoTimelineTrimEdge edge, const QList<VideoTimelineRange>& ranges);

// One range trimmed by the same rule; returned unchanged when it or the delta is unusable.
VideoTimelineRange trimmed(const VideoTimelineRange& range, VideoTimelineTrimEdge edge, double delta);

// Trims one item alone, without partners, lane or captions. A freeze frame changes its length.
void trimSingle(const VideoTimelineSelection& item, VideoTimelineTrimEdge edge, double delta, VideoDesign& design);

} // namespace VideoTimelineEditing
