/*
 * Stands in for movement recording so that a test decides whether a take runs, what it moves and
 * when it ends or fails. Queries answer from the public fields, and commands mostly add a short
 * entry to the shared log, so the order of the session's calls can be compared as text. Finishing
 * or aborting switches the take off again. Abort goes on to the base class, as do begin and reset
 * unless their logging is switched on.
 */
#pragma once

#include "editor/EditorMotion.h"
#include "editor/VideoTimelineEditorSession.h"

#include "base/UserFacingError.h"

#include <QStringList>

#include <optional>

// Movement recording whose take the test switches on; logs aborts, resumes and finishes into `log`.
class RecordingEditorMotion final : public EditorMotion {
public:
    // The log is held by reference and has to outlive this object, so an owner should declare the
    // log first.
    explicit RecordingEditorMotion(QStringList& log) : m_log(log) {}

    bool take = false;           // a take records
    bool resumeStarts = false;   // resumePendingMotionRecording starts a take

    QSet<CreatorMotionItem> items; // what the take moves
    std::optional<double> startTime; // where the take started

    std::optional<double> takeStartTime(const VideoTimelineEditorSession&) const override
    {
        // A start time set by the test is visible only while a take runs; it needs no clearing
        // when the take ends.
        return take ? startTime : std::nullopt;
    }

    bool recording(const VideoTimelineEditorSession&) const override { return take; }
    QSet<CreatorMotionItem> takeItems(const VideoTimelineEditorSession&) const override
    {
        // Items set in advance stay hidden until the take is switched on.
        return take ? items : QSet<CreatorMotionItem>{};
    }
    void finishMotionRecording(VideoTimelineEditorSession&) override
    {
        m_log.append(QStringLiteral("finish"));
        // Nothing is saved and the base class is not called; the take simply stops counting.
        take = false;
    }
    bool abortMotionRecording(VideoTimelineEditorSession& session, bool restorePreview) override
    {
        // The entry tells the two kinds of abort apart, and it comes before anything the base
        // class may cause to be logged.
        m_log.append(restorePreview ? QStringLiteral("abort(restore)") : QStringLiteral("abort"));
        // The editor's own abort runs while the take still counts.
        const bool aborted = EditorMotion::abortMotionRecording(session, restorePreview);
        // Cleared whatever the base class answered, so after an abort no take is reported.
        take = false;
        return aborted;
    }
    // With logCommands, "Record" and "Reset recording" are logged ("begin", "reset") and do nothing else.
    bool logCommands = false;
    void beginMotionRecording(VideoTimelineEditorSession& session, const CreatorMotionItem& item) override
    {
        if (!logCommands)
            return EditorMotion::beginMotionRecording(session, item);
        m_log.append(QStringLiteral("begin"));
    }
    void resetMotionRecording(VideoTimelineEditorSession& session) override
    {
        if (!logCommands)
            return EditorMotion::resetMotionRecording(session);
        m_log.append(QStringLiteral("reset"));
    }
    bool resumePendingMotionRecording(VideoTimelineEditorSession&) override
    {
        m_log.append(QStringLiteral("resume"));
        // Only the answer is faked: `take` stays as it was, so a test that wants a running take
        // has to set it too.
        return resumeStarts;
    }

    // ---- the take as playback drives it, and the frame-by-frame pose ----
    int frameRefreshes = 0;                // refreshFrameMotion calls
    // The limit itself counts as the end: with 2, advance(1.9) goes on and advance(2) reports the
    // end. The default is far beyond normal positions.
    double takeEnd = 1e9;                  // advance reports the end from here on
    std::optional<QString> advanceFailure; // advance throws this
    QList<TitleMotionKeyframe> keys;
    std::optional<Range> range;
    std::optional<CreatorMotionLimits> limits;
    CreatorMotionPose pose;

    bool advance(VideoTimelineEditorSession&, double position) override
    {
        // Logged before the failure is thrown, so a failing step still leaves its entry.
        m_log.append(QStringLiteral("advance(%1)").arg(position));
        if (advanceFailure)
            throw UserFacingError(*advanceFailure);
        return position >= takeEnd;
    }
    void updateMotionDraft(VideoTimelineEditorSession&) override { m_log.append(QStringLiteral("draft")); }
    void saveFramePose(VideoTimelineEditorSession& session) override
    {
        m_log.append(QStringLiteral("save"));
        // Marks the pose as saved on the session without writing to the design.
        session.setFramePoseChanged(false);
    }
    // Counted instead of logged, so refreshes don't get in between the entries a test compares.
    void refreshFrameMotion(VideoTimelineEditorSession&) override { ++frameRefreshes; }
    CreatorMotionPose previewedPose(const VideoTimelineEditorSession&) const override { return pose; }
    void recordMotionValue(VideoTimelineEditorSession&, const CreatorMotionPose& value,
                           const std::optional<QString>& profileID, const std::optional<CreatorMotionItem>&) override
    {
        // Of the pose only the scale is logged. A missing profile leaves its place empty: scale 2
        // without a profile gives "record(2, )". The previewed pose does not change.
        m_log.append(QStringLiteral("record(%1, %2)").arg(value.scale).arg(profileID.value_or(QString())));
    }
    void setPreviewedPose(VideoTimelineEditorSession&, const CreatorMotionPose& value) override { pose = value; }
    // Keys, range and limits are returned as set, whether or not a take runs.
    QList<TitleMotionKeyframe> motionKeys(const VideoTimelineEditorSession&) const override { return keys; }
    std::optional<Range> motionRange(const VideoTimelineEditorSession&) const override { return range; }
    std::optional<CreatorMotionLimits> motionLimits(const VideoTimelineEditorSession&) const override
    {
        return limits;
    }

private:
    QStringList& m_log;
};
