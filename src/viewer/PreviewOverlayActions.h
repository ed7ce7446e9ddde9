#pragma once

#include "model/CreatorMotionPose.h"

#include "base/Geometry.h"

#include <QString>

class ViewerHost;

// The editor's actions behind a preview tile. GUI thread.
namespace PreviewOverlayActions {

// Selects the video clip under a click at `point` of a tile of `size` showing `profileID`: the
// topmost clip of the frame under the playhead whose picture holds the point, else the topmost
// clip. Pauses with a redraw, works in the output and, in the edit workspace, reveals the
// inspector. Nothing while a take is busy or no frame instruction is found.
void selectPreviewClip(ViewerHost& host, Geometry::Point point, const QString& profileID, Geometry::Size size);

// A pose edited pose by pose: an invalid one is dropped, a valid one clamped to the limits,
// shown and noted as changed, and the previewed project refreshed.
void frameMotionChanged(ViewerHost& host, const CreatorMotionPose& pose);

} // namespace PreviewOverlayActions
