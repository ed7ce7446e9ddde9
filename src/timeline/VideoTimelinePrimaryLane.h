#pragma once

#include "model/VideoTimelineSelection.h"

#include <QList>
#include <QUuid>

#include <optional>

struct VideoDesign;

// Linking a clip with its sound, the magnetic primary lane (the clips of the first video track laid
// end to end from 0) and the primitive that places one item. Edits change the project in place and
// never throw; a refused edit leaves it unchanged.
namespace VideoTimelineEditing {

// Sets linkedAV on the item and its companion. False, changing nothing, when the item has no
// companion, or when linking and either member is a freeze frame.
bool setLinked(bool linked, const VideoTimelineSelection& item, VideoDesign& design);

// Switches the magnet; switched on, the primary lane closes its gaps at once. Captions follow.
void setMagneticEnabled(bool enabled, VideoDesign& design);

// The first video track, whatever its name.
std::optional<QUuid> primaryTrack(const VideoDesign& design);

// Ids of the clips on the primary track by position; equal positions keep their list order.
QList<QUuid> primaryOrder(const VideoDesign& design);

// Lays the primary lane's clips end to end from 0 in the order given (else primaryOrder). Linked
// sound keeps its offset from its clip and never starts before 0. Ids of clips off the primary
// track are skipped. Captions are left to the caller.
void packPrimary(const std::optional<QList<QUuid>>& order, VideoDesign& design);

// Places one item, without partners, ripple or captions. A negative position becomes 0, a
// non-finite one changes nothing. A clip or audio clip moves to the track only when it exists and
// has the clip's kind (else nothing changes); titles and graphics ignore the track and keep at
// least minimumDuration.
void moveSingle(const VideoTimelineSelection& item, double position, const std::optional<QUuid>& trackID,
                VideoDesign& design);

} // namespace VideoTimelineEditing
