#pragma once

#include "model/CreatorEditingWorkspace.h"
#include "model/CreatorMotionItem.h"
#include "model/CreatorMotionLimits.h"
#include "model/CreatorMotionPose.h"
#include "model/TitleMotionKeyframe.h"
#include "model/VideoDesign.h"
#include "model/VideoDestination.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class CreatorMotionPreview;
class CreatorMotionRecorder;
class VideoTimelineEditorSession;

// The editor's movement recording: takes, their preparation, the animation and mask workspaces and
// frame-by-frame posing. It owns the recorder that runs at most one take and the pose edited frame
// by frame. Every member runs on the GUI thread; members stay virtual for test doubles.
class EditorMotion {
public:
    EditorMotion();
    virtual ~EditorMotion();
    EditorMotion(const EditorMotion&) = delete;
    EditorMotion& operator=(const EditorMotion&) = delete;

    // Made with the motion and never replaced.
    CreatorMotionRecorder& motionRecorder() const { return *m_recorder; }
    // The pose the editor shows for the chosen element in the edited output: during a take as that
    // output shows it, outside a take the frame-by-frame pose.
    CreatorMotionPreview* frameMotionPreview() const { return m_framePreview.get(); }
    // The session calls this once it is made: the derived queries follow its project from then on.
    void attach(VideoTimelineEditorSession& session);

    // A take records.
    virtual bool recording(const VideoTimelineEditorSession& session) const;
    // The elements the running take moves; empty while none records.
    virtual QSet<CreatorMotionItem> takeItems(const VideoTimelineEditorSession& session) const;
    // The timeline time the running take started at; none while no take records.
    virtual std::optional<double> takeStartTime(const VideoTimelineEditorSession& session) const;
    // A take records, is prepared or waits to start.
    virtual bool motionSessionBusy(const VideoTimelineEditorSession& session) const;

    // ---- the take ----
    // The artist's start command; a refused start changes nothing and says nothing.
    virtual void beginMotionRecording(VideoTimelineEditorSession& session, const CreatorMotionItem& item);
    // Starts the take at `time` and playback with it. Throws the recorder's UserFacingError.
    virtual void startMotionTake(VideoTimelineEditorSession& session, const CreatorMotionItem& item,
                                 const QString& profileID, double time);
    // Cancels a take, its preparation or its waiting start without changing the project; with
    // `restorePreview` the previews are rebuilt for the unchanged project. True when something
    // was cancelled.
    virtual bool abortMotionRecording(VideoTimelineEditorSession& session, bool restorePreview);
    // Starts a take that waited for the change pipeline; true when movement work is under way after it.
    virtual bool resumePendingMotionRecording(VideoTimelineEditorSession& session);
    // Keeps the running take as one undo step.
    virtual void finishMotionRecording(VideoTimelineEditorSession& session);
    // Removes the selected element's movement in the edited output as one undo step.
    virtual void resetMotionRecording(VideoTimelineEditorSession& session);
    // A touch of the element during a take grabs (true) or releases it.
    virtual void touchMotionTake(VideoTimelineEditorSession& session, bool touching);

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
    // Feeds the running take one pose of the element as the output shows it; without an output the
    // pose is the take's own.
    virtual void recordMotionValue(VideoTimelineEditorSession& session, const CreatorMotionPose& pose,
                                   const std::optional<QString>& profileID,
                                   const std::optional<CreatorMotionItem>& item);
    virtual void setPreviewedPose(VideoTimelineEditorSession& session, const CreatorMotionPose& pose);
    // The pose a clip's movement framing control shows in the output: the take's during a take,
    // else the previewed pose.
    virtual CreatorMotionPose framingPose(const VideoTimelineEditorSession& session, const QUuid& clipID,
                                          const QString& profileID) const;
    // The selected element's path keys, the timeline seconds it covers and the ranges its pose
    // may move in. Each is computed once per change of the project, selection, output, playhead
    // or take.
    virtual QList<TitleMotionKeyframe> motionKeys(const VideoTimelineEditorSession& session) const;
    struct Range {
        double lower = 0;
        double upper = 0;
        bool operator==(const Range&) const = default;
    };
    virtual std::optional<Range> motionRange(const VideoTimelineEditorSession& session) const;
    virtual std::optional<CreatorMotionLimits> motionLimits(const VideoTimelineEditorSession& session) const;

private:
    // What a derived query depends on.
    struct QueryKey {
        quint64 design = 0;
        quint64 take = 0;
        double time = 0;
        std::optional<CreatorMotionItem> item;
        std::optional<QString> profileID;
        std::optional<VideoDestination> destination;
        bool operator==(const QueryKey&) const = default;
    };
    template <typename Value>
    struct Cached {
        std::optional<QueryKey> key;
        Value value{};
    };
    // The ranges of the item's pose at the time in the output, the take's while one runs.
    CreatorMotionLimits limitsFor(const VideoTimelineEditorSession& session, double time,
                                  const std::optional<CreatorMotionItem>& item,
                                  const std::optional<QString>& profileID) const;
    // A take started, was kept or cancelled.
    void takeChanged() { ++m_takeGeneration; }

    std::unique_ptr<CreatorMotionRecorder> m_recorder;
    std::unique_ptr<CreatorMotionPreview> m_framePreview;
    quint64 m_designGeneration = 0;
    quint64 m_takeGeneration = 0;
    mutable Cached<QList<TitleMotionKeyframe>> m_keys;
    mutable Cached<std::optional<Range>> m_range;
    mutable Cached<CreatorMotionLimits> m_limits;
};
