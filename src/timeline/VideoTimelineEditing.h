#pragma once

#include "timeline/VideoTimelineRange.h"

#include "model/VideoTimelineSelection.h"

#include <QList>
#include <QSet>

#include <optional>

struct VideoAudioClip;
struct VideoClip;
struct VideoDesign;
struct VideoGraphic;
struct VideoTitle;

// Edit operations on a project. These queries never change the project; a selection that names
// no element counts as naming nothing. The placing and linking edits are in VideoTimelinePrimaryLane.h.
namespace VideoTimelineEditing {

// The shortest timeline length a trim, split, stretch or speed change leaves an item, and the
// shortest length a moved title or graphic keeps.
inline constexpr double minimumDuration = 1.0 / 30.0;

// The item's timing; none when no element of its kind has the id.
std::optional<VideoTimelineRange> range(const VideoTimelineSelection& item, const VideoDesign& design);
// The timing of one element in hand.
VideoTimelineRange range(const VideoClip& clip);
VideoTimelineRange range(const VideoAudioClip& sound);
VideoTimelineRange range(const VideoTitle& title);
VideoTimelineRange range(const VideoGraphic& graphic);

// The audio or video partner: the clip and the audio clip must name each other. The link flags
// play no part. Titles and graphics have none.
std::optional<VideoTimelineSelection> companion(const VideoTimelineSelection& item, const VideoDesign& design);

// The item has a companion and both carry linkedAV.
bool isLinked(const VideoTimelineSelection& item, const VideoDesign& design);

// The item, followed by its companion when the pair is linked.
QList<VideoTimelineSelection> members(const VideoTimelineSelection& item, const VideoDesign& design);

// The selection with linked partners and linked title pieces added.
QSet<VideoTimelineSelection> expandedSelection(const QSet<VideoTimelineSelection>& selection, const VideoDesign& design);

} // namespace VideoTimelineEditing
