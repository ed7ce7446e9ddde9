/*
 * Formats times, enables the transport controls and reduces the session's activity to one status
 * line with its buttons. status() tests the states in order of priority, and triggerStatusAction
 * calls it again to map a button index to an effect. The order of the tests and of the actions in
 * each status is therefore shared knowledge between the two methods.
 */
#include "editor/VideoTimelineEditorSession.h"

#include <algorithm>
#include <cmath>

namespace {

using Status = VideoTimelineEditorSession::EditorStatus;
using Action = VideoTimelineEditorSession::EditorStatusAction;

const Action cancelAction{QStringLiteral("Cancel"), QString(), QString()};
const Action dismissAction{QString(), QStringLiteral("xmark"), QStringLiteral("Dismiss message")};

} // namespace

QString VideoTimelineEditorSession::timecode(double seconds) const
{
    return timecode(seconds, design().timelineFPS);
}

// Formats as hours, minutes, seconds and frames: 3661.5 s at 30 fps is 109845 frames, which reads
// 01:01:01:15. Negative and non-finite times read as zero, and a frame rate below 1 counts as 1,
// which also prevents a division by zero.
QString VideoTimelineEditorSession::timecode(double seconds, int fps)
{
    if (!std::isfinite(seconds) || seconds < 0)
        seconds = 0;
    fps = std::max(fps, 1);
    // Whole frames, counted so that a time on a frame boundary reads that frame.
    const double counted = std::floor(std::min(seconds * fps + 1e-6, 1e15));
    const qint64 frames = qint64(counted);
    const qint64 whole = frames / fps;
    return QString::asprintf("%02lld:%02lld:%02lld:%02lld", whole / 3600, (whole / 60) % 60, whole % 60,
                             frames % fps);
}

bool VideoTimelineEditorSession::transportEnabled() const
{
    return !locked() && !m_controller->busy() && !pendingMotionStart();
}

bool VideoTimelineEditorSession::returnToStartEnabled() const
{
    return !motionRecording();
}

bool VideoTimelineEditorSession::playEnabled() const
{
    return m_controller->ready() && !m_controller->players().isEmpty();
}

bool VideoTimelineEditorSession::scrubberEnabled() const
{
    return m_controller->ready() && !motionRecording();
}

bool VideoTimelineEditorSession::splitVisible() const
{
    return selectedVideo().has_value() && !motionRecording() && creativeWorkspace() == CreatorEditingWorkspace::edit;
}

double VideoTimelineEditorSession::scrubberEnd() const
{
    // The minimum keeps the scrubber's range from collapsing to zero in an empty project.
    return std::max(design().duration(), 0.1);
}

void VideoTimelineEditorSession::returnToStart()
{
    m_controller->seek(0);
    m_controller->pause(true);
}

void VideoTimelineEditorSession::playOrPause()
{
    // During a take the play button finishes and keeps it instead of toggling playback.
    if (motionRecording())
        finishMotionRecording();
    else
        m_controller->toggle();
}

void VideoTimelineEditorSession::onSeek(double time)
{
    if (m_controller->playing())
        m_controller->pause(true);
    m_controller->seek(time);
}

void VideoTimelineEditorSession::onScrub(double time, bool finished)
{
    m_controller->scrub(time, finished);
}

void VideoTimelineEditorSession::onEditingChanged(bool editing)
{
    setPreviewManipulating(editing);
    if (editing) {
        cancelScheduledRefresh();
        m_controller->pause(true);
    }
}

VideoTimelineEditorSession::EditorStatus VideoTimelineEditorSession::status() const
{
    using State = Status::State;
    // Motion states come first, so a take hides import progress, messages and notices until it
    // ends.
    if (preparingMotion() || pendingMotionStart())
        return {State::preparingMotion, QStringLiteral("Preparing movement preview…"), 0, {cancelAction}};
    if (motionRecording()) {
        // Elapsed time is measured from the take's start on the timeline; without a known start it
        // reads zero.
        const double start = m_motion->takeStartTime(*this).value_or(m_controller->position());
        const double elapsed = std::max(0.0, m_controller->position() - start);
        return {State::recording,
                QStringLiteral("Recording movement · ") + timecode(elapsed),
                0,
                {{QStringLiteral("Stop & keep"), QString(), QString()}, {QStringLiteral("Cancel take"), QString(), QString()}}};
    }
    if (importing())
        return {State::importing, importPhase(), 0, {cancelAction}};
    if (m_controller->busy())
        return {State::running, m_controller->phase(), m_controller->progress(), {cancelAction}};
    // The session's own message wins over the controller's error.
    if (const std::optional<QString> shown = message() ? message() : m_controller->error())
        return {State::message, *shown, 0, {dismissAction}};
    if (notice())
        return {State::notice, *notice(), 0, {dismissAction}};
    if (const std::optional<QString>& audio = m_controller->audioOutputNotice())
        return {State::audioOutput, *audio, 0, {}};
    return {State::phase, m_controller->phase(), 0, {}};
}

void VideoTimelineEditorSession::triggerStatusAction(int index)
{
    using State = Status::State;
    // Evaluated again at the moment of the click, so the action applies to the current state,
    // which may differ from the one last displayed.
    const Status current = status();
    // States without actions, audioOutput and phase, return here for any index.
    if (index < 0 || index >= current.actions.size())
        return;
    switch (current.state) {
    case State::preparingMotion:
        abortMotionRecording(true);
        break;
    case State::recording:
        // Index 0 is "Stop & keep" in the list built by status(); reordering that list would swap
        // keeping and discarding.
        if (index == 0)
            finishMotionRecording();
        else
            abortMotionRecording(true);
        break;
    case State::importing:
        cancelImport();
        break;
    case State::running:
        m_controller->cancel();
        break;
    case State::message:
        setMessage(std::nullopt);
        // Both sources are cleared; otherwise dismissing the message would uncover an older
        // controller error.
        m_controller->setError(std::nullopt);
        break;
    case State::notice:
        setNotice(std::nullopt);
        break;
    case State::audioOutput:
    case State::phase:
        break;
    }
}

void VideoTimelineEditorSession::cancelImport()
{
    setImportID(QUuid::createUuid());
    if (importTask) {
        importTask->request_stop();
        importTask.reset();
    }
    // status() tests importing before message, so the text set next can show only once this is
    // false.
    setImporting(false);
    setMessage(QStringLiteral("Import canceled. Completed clips are kept."));
}
