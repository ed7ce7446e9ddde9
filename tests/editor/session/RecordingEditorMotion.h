#pragma once

#include "editor/EditorMotion.h"
#include "editor/VideoTimelineEditorSession.h"

#include <QStringList>

// Movement recording whose take the test switches on; logs aborts, resumes and finishes into `log`.
class RecordingEditorMotion final : public EditorMotion {
public:
    explicit RecordingEditorMotion(QStringList& log) : m_log(log) {}

    bool take = false;           // a take records
    bool resumeStarts = false;   // resumePendingMotionRecording starts a take

    QSet<CreatorMotionItem> items; // what the take moves
    std::optional<double> startTime; // where the take started

    std::optional<double> takeStartTime(const VideoTimelineEditorSession&) const override
    {
        return take ? startTime : std::nullopt;
    }

    bool recording(const VideoTimelineEditorSession&) const override { return take; }
    QSet<CreatorMotionItem> takeItems(const VideoTimelineEditorSession&) const override
    {
        return take ? items : QSet<CreatorMotionItem>{};
    }
    void finishMotionRecording(VideoTimelineEditorSession&) override
    {
        m_log.append(QStringLiteral("finish"));
        take = false;
    }
    bool abortMotionRecording(VideoTimelineEditorSession& session, bool restorePreview) override
    {
        m_log.append(restorePreview ? QStringLiteral("abort(restore)") : QStringLiteral("abort"));
        take = false;
        return EditorMotion::abortMotionRecording(session, restorePreview);
    }
    bool resumePendingMotionRecording(VideoTimelineEditorSession&) override
    {
        m_log.append(QStringLiteral("resume"));
        return resumeStarts;
    }

private:
    QStringList& m_log;
};
