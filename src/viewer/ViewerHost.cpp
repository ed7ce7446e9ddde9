/*
 * Supplies the viewer actions that can be built from the host's other virtual methods, so that a
 * concrete host need only override the parts they call. The project is read as a copy, changed and
 * written back whole, while view state changes through updateState. Playback goes through a
 * controller that may be absent, so it is checked before use. Actions that would disturb a
 * movement take return early while one is busy.
 */
#include "ViewerHost.h"

#include "controller/VideoEditorControllerInterface.h"
#include "controller/VideoTimelineEditorQueries.h"
#include "viewer/MosaicLayout.h"
#include "viewer/PreviewOverlayActions.h"

#include "base/UserDefaults.h"

ViewerHost::~ViewerHost() = default;

bool ViewerHost::hasContent() const
{
    return VideoTimelineEditorQueries::hasContent(design());
}

void ViewerHost::choosePreviewMode(CreatorPreviewPresentation presentation)
{
    VideoDesign next = design();
    next.previewPresentation = presentation;
    writeDesign(next);
    // Comes after the write, so the new presentation is already in the project when the single
    // viewer is released.
    updateState([](ViewerState& state) { state.singleViewer = false; });
}

void ViewerHost::rebuildPreviews()
{
    if (motionSessionBusy())
        return;
    // The pending rebuild is dropped first, as the one started below replaces it.
    cancelScheduledRefresh();
    setPreviewRefreshNeeded(false);
    if (VideoEditorControllerInterface* player = controller())
        player->prepare(design(), outputDirectory());
}

void ViewerHost::openCreativeWorkspace(CreatorEditingWorkspace workspace)
{
    if (locked() || motionSessionBusy())
        return;
    if (VideoEditorControllerInterface* playback = controller())
        playback->pause(true);
    // Mask drawing ends with the workspace it was started in.
    setMaskDrawing(false);
    updateState([workspace](ViewerState& state) {
        state.creativeWorkspace = workspace;
        state.editingFormatID.reset();
    });
}

std::optional<VideoClip> ViewerHost::selectedVideo() const
{
    const std::optional<QUuid> id = framingState().selectedVideo();
    if (!id)
        return std::nullopt;
    // A selected id whose clip is no longer in the project yields none.
    for (const VideoClip& clip : design().clips)
        if (clip.id == *id)
            return clip;
    return std::nullopt;
}

ViewerHost::MaskBinding ViewerHost::maskBinding(const QUuid& clipID, const QString& profileID)
{
    FramingSession* session = framingSession();
    // Without a session the binding still works as an object: it reads no mask and ignores writes.
    if (!session)
        return {[] { return std::optional<CreatorMaskConfiguration>(); },
                [](const std::optional<CreatorMaskConfiguration>&) {}};
    // The clip and output ids are captured by value but the session by pointer, so the binding
    // must not be used after the session is gone.
    return {[session, clipID, profileID] { return session->frameBinding(clipID, profileID).get().mask; },
            [session, clipID, profileID](const std::optional<CreatorMaskConfiguration>& mask) {
                const FramingBinding framing = session->frameBinding(clipID, profileID);
                // Starts from the framing as it is at the time of the write, so its other fields
                // survive and only the mask is replaced.
                VideoFraming next = framing.get();
                next.mask = mask;
                framing.set(next);
            }};
}

bool ViewerHost::platformCropGuides() const
{
    return UserDefaults::standard().boolValue(QStringLiteral("creator.platformCropGuides"), true);
}

bool ViewerHost::motionPathGuides() const
{
    return UserDefaults::standard().boolValue(QStringLiteral("creator.animationPathGuides"), true);
}

bool ViewerHost::safeAreas() const
{
    return UserDefaults::standard().boolValue(QStringLiteral("creator.safeAreas"), false);
}

namespace {

// Pauses and seeks to the time of key `index`; false when there is no such key.
bool seekToKey(ViewerHost& host, qsizetype index)
{
    const QList<TitleMotionKeyframe> keys = host.motionKeys();
    const std::optional<ViewerHost::MotionRange> range = host.motionRange();
    VideoEditorControllerInterface* playback = host.controller();
    // Checked before playback is touched: a failed call neither pauses nor seeks.
    if (index < 0 || index >= keys.size() || !range || !playback)
        return false;
    playback->pause(true);
    playback->seek(MosaicLayout::keySeekTime(keys[index].fraction, range->lower, range->upper));
    return true;
}

} // namespace

void ViewerHost::selectMotionPathKey(qsizetype index)
{
    seekToKey(*this, index);
}

void ViewerHost::dragMotionPathKey(qsizetype index, const CreatorMotionPose& pose, bool finished)
{
    // An unknown key also leaves the manipulating flag and the frame pose alone.
    if (!seekToKey(*this, index))
        return;
    setPreviewManipulating(!finished);
    PreviewOverlayActions::frameMotionChanged(*this, pose);
    // Saving stores the pose at the playhead, which is why the seek to the key and the new pose
    // have to come first.
    if (finished)
        saveFramePose();
}

void ViewerHost::maskEditingChanged(bool editing)
{
    setPreviewManipulating(editing);
    if (editing) {
        if (VideoEditorControllerInterface* playback = controller())
            playback->pause(true);
        // A rebuild scheduled before the edit would otherwise run in the middle of it; the end of
        // the edit schedules a new one.
        cancelScheduledRefresh();
    } else {
        schedulePreviewRefresh();
    }
}
