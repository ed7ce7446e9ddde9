#pragma once

#include "model/CreatorEditingWorkspace.h"
#include "model/CreatorMotionItem.h"
#include "model/CreatorMotionLimits.h"
#include "model/CreatorMotionPose.h"
#include "model/TitleMotionKeyframe.h"
#include "model/VideoDesign.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class VideoTimelineEditorSession;

// The editor's movement recording: takes, their preparation, the animation and mask workspaces and
// frame-by-frame posing. This default records nothing: no take ever runs, an abort only drops a
// preparation or a waiting start, and a workspace opens without being prepared. It holds the pose
// edited frame by frame and reads keys, span and limits from the selected element's stored path.
class EditorMotion {
public:
    virtual ~EditorMotion() = default;

    // A take records.
    virtual bool recording(const VideoTimelineEditorSession& session) const;
    // The elements the running take moves; empty while none records.
    virtual QSet<CreatorMotionItem> takeItems(const VideoTimelineEditorSession& session) const;
    // The timeline time the running take started at; none while no take records.
    virtual std::optional<double> takeStartTime(const VideoTimelineEditorSession& session) const;
    // A take records, is prepared or waits to start.
    virtual bool motionSessionBusy(const VideoTimelineEditorSession& session) const;
    // Cancels a take, its preparation or its waiting start without changing the project; with
    // `restorePreview` the previews are refreshed for the unchanged project. True when something
    // was cancelled.
    virtual bool abortMotionRecording(VideoTimelineEditorSession& session, bool restorePreview);
    // Starts a take that waited for the editor; true when one started.
    virtual bool resumePendingMotionRecording(VideoTimelineEditorSession& session);
    virtual void finishMotionRecording(VideoTimelineEditorSession& session);
    // Outside the edit workspace, moves a playhead outside the element's span to its start.
    virtual void alignWorkspacePlayhead(VideoTimelineEditorSession& session);
    // Outside a take and a held element: leaves the draft and reads the pose at the playhead from
    // the stored path.
    virtual void refreshFrameMotion(VideoTimelineEditorSession& session);
    // Writes an edited movement project as one undo step.
    virtual void commitMotionEdit(VideoTimelineEditorSession& session, const VideoDesign& design);
    // Deletes the movement key at `time` of `item` in `profileID`.
    virtual void deleteMotionKey(VideoTimelineEditorSession& session, double time, const CreatorMotionItem& item,
                                 const QString& profileID);
    virtual void openCreativeWorkspace(VideoTimelineEditorSession& session, CreatorEditingWorkspace workspace);

    // ---- the take as playback drives it, and the frame-by-frame pose ----
    // Moves the running take to `position`; true when the take reached its end. Throws
    // UserFacingError when the take cannot go on.
    virtual bool advance(VideoTimelineEditorSession& session, double position);
    // Shows the project with the take or the previewed pose so far.
    virtual void updateMotionDraft(VideoTimelineEditorSession& session);
    // Stores the previewed pose as the key at the playhead.
    virtual void saveFramePose(VideoTimelineEditorSession& session);
    virtual CreatorMotionPose previewedPose(const VideoTimelineEditorSession& session) const;
    // Feeds the running take one pose of the element in an output.
    virtual void recordMotionValue(VideoTimelineEditorSession& session, const CreatorMotionPose& pose,
                                   const QString& profileID, const CreatorMotionItem& item);
    virtual void setPreviewedPose(VideoTimelineEditorSession& session, const CreatorMotionPose& pose);
    // The selected element's path keys, the timeline seconds it covers and the ranges its pose
    // may move in.
    virtual QList<TitleMotionKeyframe> motionKeys(const VideoTimelineEditorSession& session) const;
    struct Range {
        double lower = 0;
        double upper = 0;
        bool operator==(const Range&) const = default;
    };
    virtual std::optional<Range> motionRange(const VideoTimelineEditorSession& session) const;
    virtual std::optional<CreatorMotionLimits> motionLimits(const VideoTimelineEditorSession& session) const;

private:
    CreatorMotionPose m_previewedPose;
};
