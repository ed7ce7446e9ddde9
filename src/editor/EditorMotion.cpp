#include "editor/EditorMotion.h"

#include "editor/VideoTimelineEditorSession.h"

#include "motion/CreatorMotionKeyEditing.h"

#include "base/UserFacingError.h"

bool EditorMotion::recording(const VideoTimelineEditorSession&) const
{
    return false;
}

QSet<CreatorMotionItem> EditorMotion::takeItems(const VideoTimelineEditorSession&) const
{
    return {};
}

std::optional<double> EditorMotion::takeStartTime(const VideoTimelineEditorSession&) const
{
    return std::nullopt;
}

bool EditorMotion::motionSessionBusy(const VideoTimelineEditorSession& session) const
{
    return recording(session) || session.preparingMotion() || session.pendingMotionStart().has_value();
}

bool EditorMotion::abortMotionRecording(VideoTimelineEditorSession& session, bool restorePreview)
{
    const bool busy = motionSessionBusy(session);
    if (session.motionPreparationTask) {
        session.motionPreparationTask->request_stop();
        session.motionPreparationTask.reset();
    }
    session.setMotionPreparationID(QUuid::createUuid());
    session.setPreparingMotion(false);
    session.setPendingMotionStart(std::nullopt);
    if (restorePreview) {
        session.setPreviewRefreshNeeded(true);
        session.schedulePreviewRefresh();
    }
    return busy;
}

bool EditorMotion::resumePendingMotionRecording(VideoTimelineEditorSession&)
{
    return false;
}

void EditorMotion::finishMotionRecording(VideoTimelineEditorSession&) {}

void EditorMotion::alignWorkspacePlayhead(VideoTimelineEditorSession& session)
{
    const CreatorEditingWorkspace workspace = session.creativeWorkspace();
    if (workspace == CreatorEditingWorkspace::edit || motionSessionBusy(session))
        return;
    std::optional<Range> span;
    const std::optional<VideoClip> clip =
        workspace == CreatorEditingWorkspace::mask ? session.selectedVideo() : std::nullopt;
    if (clip)
        span = Range{clip->position, clip->position + clip->duration()};
    else
        span = motionRange(session);
    if (!span)
        return;
    VideoEditorControllerInterface& controller = session.controller();
    const double position = controller.position();
    if (position < span->lower || position >= span->upper) {
        controller.pause(true);
        controller.seek(span->lower);
    }
}

void EditorMotion::refreshFrameMotion(VideoTimelineEditorSession& session)
{
    if (recording(session) || session.previewManipulating())
        return;
    if (session.motionDraft()) {
        session.controller().updateVisuals(session.design());
        session.setMotionDraft(std::nullopt);
    }
    const std::optional<CreatorMotionItem> item = session.selectedMotionItem();
    const std::optional<QString> profileID = session.editedProfileID();
    if (item && profileID)
        setPreviewedPose(session, CreatorMotionKeyEditing::pose(session.controller().position(), *item, *profileID,
                                                                session.design()));
    session.setFramePoseChanged(false);
}

void EditorMotion::commitMotionEdit(VideoTimelineEditorSession& session, const VideoDesign& design)
{
    const VideoDesign before = session.design();
    if (before == design)
        return;
    session.history().recordDiscrete(before, design);
    session.setHistoryReplay(design);
    session.setDesign(design);
}

void EditorMotion::deleteMotionKey(VideoTimelineEditorSession& session, double time, const CreatorMotionItem& item,
                                   const QString& profileID)
{
    VideoDesign next = session.design();
    try {
        if (CreatorMotionKeyEditing::deleteKey(time, item, profileID, next))
            commitMotionEdit(session, next);
    } catch (const UserFacingError& error) {
        session.setMessage(error.message());
    }
}

void EditorMotion::openCreativeWorkspace(VideoTimelineEditorSession& session, CreatorEditingWorkspace workspace)
{
    if (session.locked() || motionSessionBusy(session))
        return;
    session.controller().pause(true);
    session.setCreativeWorkspace(workspace);
    session.setMaskDrawing(false);
    session.setEditingFormatID(std::nullopt);
    session.selectSelectTool();
}

bool EditorMotion::advance(VideoTimelineEditorSession&, double)
{
    return false;
}

void EditorMotion::updateMotionDraft(VideoTimelineEditorSession& session)
{
    const std::optional<CreatorMotionItem> item = session.selectedMotionItem();
    const std::optional<QString> profileID = session.editedProfileID();
    if (!item || !profileID)
        return;
    VideoEditorControllerInterface& controller = session.controller();
    std::optional<VideoDesign> draft;
    try {
        draft = CreatorMotionKeyEditing::preview(controller.position(), previewedPose(session), *item, *profileID,
                                                 session.design());
    } catch (const UserFacingError&) {
        return; // the previous preview stays
    }
    session.setMotionDraft(draft);
    if (item->kind != CreatorMotionItem::Kind::video && !controller.compositesOverlays(session.design()))
        return;
    if (session.motionFrameCached())
        controller.updateFramingPreview(*draft);
    else
        controller.updateVisuals(*draft);
}

void EditorMotion::saveFramePose(VideoTimelineEditorSession& session)
{
    const std::optional<CreatorMotionItem> item = session.selectedMotionItem();
    const std::optional<QString> profileID = session.editedProfileID();
    if (motionSessionBusy(session) || !item || !profileID)
        return;
    VideoEditorControllerInterface& controller = session.controller();
    VideoDesign next = session.design();
    double time = 0;
    try {
        time = CreatorMotionKeyEditing::updateKey(controller.position(), previewedPose(session), *item, *profileID,
                                                  next);
    } catch (const UserFacingError& error) {
        session.setMessage(error.message());
        return;
    }
    session.setMotionDraft(std::nullopt);
    commitMotionEdit(session, next);
    controller.updateVisuals(next);
    controller.seek(time);
    session.setFramePoseChanged(false);
}

CreatorMotionPose EditorMotion::previewedPose(const VideoTimelineEditorSession&) const
{
    return m_previewedPose;
}

void EditorMotion::recordMotionValue(VideoTimelineEditorSession&, const CreatorMotionPose&, const QString&,
                                     const CreatorMotionItem&)
{
}

void EditorMotion::setPreviewedPose(VideoTimelineEditorSession&, const CreatorMotionPose& pose)
{
    m_previewedPose = pose;
}

QList<TitleMotionKeyframe> EditorMotion::motionKeys(const VideoTimelineEditorSession& session) const
{
    const std::optional<CreatorMotionItem> item = session.selectedMotionItem();
    const std::optional<QString> profileID = session.editedProfileID();
    if (!item || !profileID)
        return {};
    return CreatorMotionKeyEditing::keys(*item, *profileID, session.design());
}

std::optional<EditorMotion::Range> EditorMotion::motionRange(const VideoTimelineEditorSession& session) const
{
    const std::optional<CreatorMotionItem> item = session.selectedMotionItem();
    if (!item)
        return std::nullopt;
    const std::optional<CreatorMotionLimits::Range> range = CreatorMotionKeyEditing::range(*item, session.design());
    if (!range)
        return std::nullopt;
    return Range{range->lowerBound, range->upperBound};
}

std::optional<CreatorMotionLimits> EditorMotion::motionLimits(const VideoTimelineEditorSession& session) const
{
    const std::optional<CreatorMotionItem> item = session.selectedMotionItem();
    const std::optional<QString> profileID = session.editedProfileID();
    if (!item || !profileID)
        return std::nullopt;
    return CreatorMotionKeyEditing::limits(session.controller().position(), *item, *profileID, session.design());
}
