#pragma once

#include "viewer/ViewerHost.h"

// The editor's views for the layers the viewer's tiles place over a preview: the movement path and
// the mask outline editor, wired to the inputs and callbacks the tiles hand them. GUI thread.
namespace EditorViewerLayers {

ViewerHost::MotionPathOverlayFactory motionPath();
ViewerHost::MaskOverlayFactory mask();

} // namespace EditorViewerLayers
