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

void EditorMotion::alignWorkspacePlayhead(VideoTimelineEditorSession&) {}

void EditorMotion::refreshFrameMotion(VideoTimelineEditorSession&) {}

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

void EditorMotion::updateMotionDraft(VideoTimelineEditorSession&) {}

void EditorMotion::saveFramePose(VideoTimelineEditorSession&) {}

CreatorMotionPose EditorMotion::previewedPose(const VideoTimelineEditorSession&) const
{
    return {};
}

void EditorMotion::recordMotionValue(VideoTimelineEditorSession&, const CreatorMotionPose&, const QString&,
                                     const CreatorMotionItem&)
{
}

void EditorMotion::setPreviewedPose(VideoTimelineEditorSession&, const CreatorMotionPose&) {}

QList<TitleMotionKeyframe> EditorMotion::motionKeys(const VideoTimelineEditorSession&) const
{
    return {};
}

std::optional<EditorMotion::Range> EditorMotion::motionRange(const VideoTimelineEditorSession&) const
{
    return std::nullopt;
}

std::optional<CreatorMotionLimits> EditorMotion::motionLimits(const VideoTimelineEditorSession&) const
{
    return std::nullopt;
}
