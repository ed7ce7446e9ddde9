#pragma once

#include "model/CreatorMotionItem.h"
#include "model/CreatorMotionLimits.h"
#include "model/CreatorMotionPose.h"
#include "model/TitleMotionKeyframe.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

struct VideoDesign;

// Key-by-key editing of an element's movement while one output is shown. Every change reaches the
// element's linked members and every destination an edit in that output reaches, carrying the
// artist's offset over to each. Changing operations work on a copy and replace the design only when
// they succeed; failures throw VideoEditorError. The queries never fail.
namespace CreatorMotionKeyEditing {

// The items that move with the item, the item included.
QSet<CreatorMotionItem> members(const CreatorMotionItem& item, const VideoDesign& design);
// The item's span in timeline seconds; none when it is missing or empty.
std::optional<CreatorMotionLimits::Range> range(const CreatorMotionItem& item, const VideoDesign& design);
// The item's keys in the output, also while its movement is off.
QList<TitleMotionKeyframe> keys(const CreatorMotionItem& item, const QString& profileID, const VideoDesign& design);
// The item's pose at a timeline time in the output; the rest pose when it cannot be read.
CreatorMotionPose pose(double time, const CreatorMotionItem& item, const QString& profileID, const VideoDesign& design);
// The ranges within which the item's pose may move so that every linked member stays within its
// own ranges. Poses are read from `design`, the members' own ranges from `constraints`.
CreatorMotionLimits limits(double time, const CreatorMotionItem& item, const QString& profileID,
                           const VideoDesign& design, const VideoDesign& constraints);
CreatorMotionLimits limits(double time, const CreatorMotionItem& item, const QString& profileID,
                           const VideoDesign& design);
// The time moved to the nearest frame of the timeline and held within the item's span.
double frameTime(double time, const CreatorMotionItem& item, const VideoDesign& design);

// A copy of the design in which every member stands still at the pose it would get.
VideoDesign preview(double time, const CreatorMotionPose& pose, const CreatorMotionItem& item,
                    const QString& profileID, const VideoDesign& design);
// Sets the pose at the frame of the time, replacing a key within half a frame; returns that frame time.
double add(double time, const CreatorMotionPose& pose, const CreatorMotionItem& item, const QString& profileID,
           VideoDesign& design);
double updateKey(double time, const CreatorMotionPose& pose, const CreatorMotionItem& item,
                 const QString& profileID, VideoDesign& design);
// Removes the keys within half a frame of the frame of the time; whether anything changed.
bool deleteKey(double time, const CreatorMotionItem& item, const QString& profileID, VideoDesign& design);
// Removes all movement, a clip's keys outside its used range included; whether anything changed.
bool reset(const CreatorMotionItem& item, const QString& profileID, VideoDesign& design);

} // namespace CreatorMotionKeyEditing
