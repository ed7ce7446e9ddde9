#pragma once

#include "model/VideoDesign.h"
#include "model/VideoTimelineSelection.h"

#include "base/UuidSource.h"

#include <QUuid>

#include <optional>
#include <utility>

// Cutting an item in two and healing two touching pieces back into one. Nothing throws; a refusal
// returns nothing (or false) and leaves the project as it was.
namespace VideoTimelineEditing {

// Every member (the item and its linked companion) can be cut at the time, leaving at least
// minimumDuration on each side.
bool canSplit(const VideoTimelineSelection& item, double time, const VideoDesign& design);

// Cuts the item and its linked companion at the time. The right-hand pieces of a linked pair form a
// new linked pair; captions made from the item are divided between the pieces. The right-hand piece
// of the item itself.
std::optional<VideoTimelineSelection> split(const VideoTimelineSelection& item, double time, VideoDesign& design,
                                            UuidSource& uuids = UuidSource::system());

// Cuts one element alone, without partners or captions; the right piece follows it in its list.
// Clips and audio clips without an attribute group get one, shared by both pieces.
std::optional<VideoTimelineSelection> splitSingle(const VideoTimelineSelection& item, double time,
                                                  VideoDesign& design, UuidSource& uuids = UuidSource::system());

// Splits the clip (with its linked sound); the id of the new right-hand clip.
std::optional<QUuid> splitClip(const QUuid& clipID, double time, VideoDesign& design,
                               UuidSource& uuids = UuidSource::system());

// The left piece followed by the right one form one continuous element: they touch (within 1e-6 s,
// in and out points too) and differ in nothing but their timing.
bool matchingSeam(const VideoTimelineSelection& left, const VideoTimelineSelection& right, const VideoDesign& design);

// Joins the right piece into the left one and removes it; captions of the right piece go to the left.
void mergeSeam(const VideoTimelineSelection& left, const VideoTimelineSelection& right, VideoDesign& design);

// The project with the item joined to the neighbour that continues it (the item tried as the right
// piece first; a linked pair heals only together with its companions), and the merged element,
// which keeps the left piece's id. None when no neighbour qualifies.
std::optional<std::pair<VideoDesign, VideoTimelineSelection>> healed(const VideoTimelineSelection& item,
                                                                     const VideoDesign& design);

// Writes the healed project back; the merged element.
std::optional<VideoTimelineSelection> heal(const VideoTimelineSelection& item, VideoDesign& design);

bool canHeal(const VideoTimelineSelection& item, const VideoDesign& design);

} // namespace VideoTimelineEditing
