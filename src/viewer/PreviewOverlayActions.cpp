/*
 * Carries preview clicks and pose edits over to the editor through ViewerHost. A click is resolved
 * completely, from player to frame to clip, before anything changes, so each early return leaves
 * the editor as it was. A pose edit goes to the preview first and to the draft last.
 */
#include "viewer/PreviewOverlayActions.h"

#include "controller/VideoEditorControllerInterface.h"
#include "controller/VideoPlayheadFrame.h"
#include "model/CreatorMotionPreview.h"
#include "viewer/PreviewHitTesting.h"
#include "viewer/ViewerHost.h"

namespace PreviewOverlayActions {

void selectPreviewClip(ViewerHost& host, Geometry::Point point, const QString& profileID, Geometry::Size size)
{
    if (host.motionSessionBusy())
        return;
    VideoEditorControllerInterface* controller = host.controller();
    if (!controller)
        return;
    // value() gives a null pointer for an output without a player, which the item check below also
    // covers.
    const std::shared_ptr<MediaPlayer> player = controller->players().value(profileID);
    const std::shared_ptr<MediaPlayerItem> item = player ? player->currentItem() : nullptr;
    if (!item)
        return;
    const std::shared_ptr<const VideoFrameInstruction> instruction
        = VideoPlayheadFrame::instruction(*item, controller->position());
    if (!instruction)
        return;
    const VideoDesign design = host.design();
    // Every candidate is measured against the same copy of the design. The lambda's references
    // hold because pickClip calls it before returning.
    const std::optional<QUuid> chosen = PreviewHitTesting::pickClip(
        PreviewHitTesting::clipCandidates(*instruction),
        [&](const QUuid& clipID) { return controller->maskGeometry(clipID, profileID, size, design); }, point);
    if (!chosen)
        return;
    controller->pause(true);
    host.updateState([&](ViewerState& state) { state.profileID = profileID; });
    host.setRegionSelection(VideoTimelineSelection::video(*chosen));
    if (host.state().creativeWorkspace == CreatorEditingWorkspace::edit)
        host.revealRegionInspector();
}

void frameMotionChanged(ViewerHost& host, const CreatorMotionPose& pose)
{
    if (!pose.valid())
        return;
    const std::optional<CreatorMotionLimits> limits = host.motionLimits();
    // Without limits the pose is shown as given.
    const CreatorMotionPose shown = limits ? limits->clamped(pose) : pose;
    // A missing preview skips only the display; the change is still noted and the draft refreshed.
    if (CreatorMotionPreview* preview = host.frameMotionPreview())
        preview->setPose(shown);
    host.setFramePoseChanged(true);
    host.updateMotionDraft();
}

} // namespace PreviewOverlayActions
