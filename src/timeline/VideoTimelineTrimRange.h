#pragma once

#include "timeline/VideoTimelineRange.h"
#include "timeline/VideoTimelineTrimEdge.h"

#include <QList>

#include <optional>

// The range arithmetic of a trim, shared by the committed edit and the live preview. A delta is in
// timeline seconds: at the end it grows sourceOut by speed x delta; at the start it moves position
// by delta and sourceIn by speed x delta, the end staying put.
namespace VideoTimelineEditing {

// The delta nearest the requested one that every range can take: no range shorter than
// minimumDuration (one already shorter is not shortened further), none past its source end, before
// timeline 0 or before source 0. None when the delta is not finite, the list is empty, or a range is
// unusable (negative or non-finite position or source in, no positive duration, sourceOut beyond a
// finite sourceDuration).
std::optional<double> clampedTrimDelta(double delta, VideoTimelineTrimEdge edge, const QList<VideoTimelineRange>& ranges);

// The range with the edge moved by the delta under the same limits; unchanged when the range or the
// delta cannot be trimmed. sourceDuration and speed never change.
VideoTimelineRange trimmed(const VideoTimelineRange& range, VideoTimelineTrimEdge edge, double delta);

} // namespace VideoTimelineEditing
