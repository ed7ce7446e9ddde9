#pragma once

#include "model/VideoDesign.h"

#include <QSet>
#include <QString>
#include <QUuid>

// Operations on whole tracks from the track headers and the mixer. Track keys as in
// TimelineTrackSelection: a media track by the upper-case text of its id, any other key an overlay
// track ("graphics" for the graphics track).
namespace VideoTimelineEditing {

// Hides every keyed track when at least one of them is shown, else shows them all. An audio track
// is hidden by muting it, a video track by its hidden flag, an overlay track by its key in
// hiddenOverlayTracks. An empty set changes nothing.
void toggleTrackVisibility(const QSet<QString>& keys, VideoDesign& design);

// Removes every graphic and the graphics track's effects, and forgets that the track was hidden.
void deleteGraphicsTrack(VideoDesign& design);

// Moves the track to the place of the target among the tracks of its kind: after the target when
// moved down, before it when moved up. Tracks of the other kind keep their places. False, and
// nothing changed, when the ids are equal, either track is missing or their kinds differ.
bool moveMixerTrack(const QUuid& id, const QUuid& target, VideoDesign& design);

} // namespace VideoTimelineEditing
