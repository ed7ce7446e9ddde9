#include "ViewerHost.h"

#include "editor/VideoEditorControllerInterface.h"
#include "editor/VideoTimelineEditorQueries.h"

ViewerHost::~ViewerHost() = default;

bool ViewerHost::hasContent() const
{
    return VideoTimelineEditorQueries::hasContent(design());
}

void ViewerHost::openCreativeWorkspace(CreatorEditingWorkspace workspace)
{
    updateState([workspace](ViewerState& state) { state.creativeWorkspace = workspace; });
}

void ViewerHost::choosePreviewMode(CreatorPreviewPresentation presentation)
{
    VideoDesign next = design();
    next.previewPresentation = presentation;
    writeDesign(next);
    updateState([](ViewerState& state) { state.singleViewer = false; });
}

void ViewerHost::rebuildPreviews()
{
    if (motionSessionBusy())
        return;
    cancelScheduledRefresh();
    setPreviewRefreshNeeded(false);
    if (VideoEditorControllerInterface* player = controller())
        player->prepare(design(), outputDirectory());
}
