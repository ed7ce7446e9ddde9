#pragma once

#include "model/VideoTimelineSelection.h"

#include "base/UuidSource.h"

struct VideoDesign;

// Linked clip settings. Clips of one media file can share an attribute group (attributeGroupID);
// a clip takes part while attributesLinked is true or absent. Video clips and audio clips form
// separate groups. Linking copies nothing; later edits of a grouped setting travel to the group.
namespace ClipAttributeLinks {

// The item is a clip or audio clip with a group that it takes part in.
bool linked(const VideoTimelineSelection& item, const VideoDesign& design);

// Links or unlinks the clip, and a video clip's companion audio clip. A clip linked without a group
// joins the group of its file (the first clip of the same path that has one, else a new group), and
// every clip of that file is put into it, linked. Unlinking keeps the group id.
void setLinked(bool linked, const VideoTimelineSelection& item, VideoDesign& design,
               UuidSource& uuids = UuidSource::system());

// Repeats on the linked partners the grouped settings that a linked clip changed between before
// and after, field by field. Clips that joined or left their group in this change, or that are
// new, pass nothing on.
void cascade(const VideoDesign& before, VideoDesign& after);

} // namespace ClipAttributeLinks
