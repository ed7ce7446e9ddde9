#pragma once

#include "model/VideoTimelineSelection.h"

struct VideoDesign;

// Speed changes of clips and audio clips, and the Speed tool's stretch. Nothing throws; a refusal
// returns false and leaves the project as it was.
namespace VideoTimelineEditing {

// Sets the speed (0.1 to 8) of a clip or audio clip and its linked partner; the item keeps its
// position and a partner keeps its source alignment with it. With ripple, what follows each member
// on its track (and the linked partners of those) shifts by the change of that member's end.
// False for titles, graphics, freeze frames, a speed already set, or a member that would become
// shorter than minimumDuration. Captions follow.
bool retime(const VideoTimelineSelection& item, double speed, bool ripple, VideoDesign& design);

// Gives the item the timeline duration: a title or graphic gets a new end (within the trim limits);
// a clip with one frame of source or less, or a freeze frame, becomes a freeze frame of that
// length (at least minimumDuration), unlinked and without its sound; anything else is retimed
// without ripple at a speed clamped to 0.1 ... 8.
bool stretch(const VideoTimelineSelection& item, double duration, VideoDesign& design);

} // namespace VideoTimelineEditing
