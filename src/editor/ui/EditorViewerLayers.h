#pragma once

#include "viewer/ViewerHost.h"

// The editor's views for the layers the viewer's tiles place over a preview: the movement path, the
// mask outline editor and the 3D orientation control, wired to the inputs and callbacks the tiles
// hand them. GUI thread.
namespace EditorViewerLayers {

ViewerHost::MotionPathOverlayFactory motionPath();
ViewerHost::MaskOverlayFactory mask();
// The 3D orientation control over a selected 3D title, `diameter` points square; it shows the
// configuration again whenever `host` announces a changed project.
ViewerHost::OrientationControlFactory orientation(const ViewerHost* host = nullptr);

// The mask controls the Mask panel hosts for one clip in one output: made with the clip's mask,
// the outline drawing flag, the clip's file name and the report of a control drag starting (true)
// or ending (false). `refresh` reads the bindings again after the project or the state changed.
struct MaskWorkspaceContent {
    QWidget* widget = nullptr;
    std::function<void()> refresh;
};
using MaskWorkspaceFactory =
    std::function<MaskWorkspaceContent(ViewerHost::MaskBinding configuration, EditorBinding<bool> isDrawing,
                                       const QString& targetName, std::function<void(bool)> onEditingChanged,
                                       QWidget* parent)>;
// The clip mask panel over those bindings.
MaskWorkspaceFactory maskWorkspace();

} // namespace EditorViewerLayers
