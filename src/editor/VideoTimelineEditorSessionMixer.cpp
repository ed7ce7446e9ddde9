#include "editor/VideoTimelineEditorSession.h"

#include "timeline/VideoTimelineEditing.h"
#include "timeline/VideoTimelineSpeed.h"

#include "base/EditorTextBuffers.h"

#include <QMetaObject>
#include <QPointer>

#include <cmath>

// ---- speed sheet ----

bool VideoTimelineEditorSession::speedApplyEnabled() const
{
    const double percent = speedPercent();
    return std::isfinite(percent) && percent >= 10 && percent <= 800;
}

void VideoTimelineEditorSession::applySpeedSheet()
{
    if (!speedApplyEnabled())
        return;
    applySpeed(speedPercent() / 100);
    setSpeedVisible(false);
}

QString VideoTimelineEditorSession::speedDurationText() const
{
    if (!speedApplyEnabled() || !m_selection)
        return {};
    const std::optional<VideoTimelineRange> range = VideoTimelineEditing::range(*m_selection, design());
    if (!range)
        return {};
    const double seconds = (range->sourceOut - range->sourceIn) / (speedPercent() / 100);
    return QStringLiteral("New duration: ") + QString::asprintf("%.2f", seconds) + QStringLiteral(" seconds");
}

bool VideoTimelineEditorSession::applySpeed(double speed)
{
    if (locked() || !m_selection)
        return false;
    EditorTextBuffers::flushAll();
    VideoDesign next = design();
    if (!VideoTimelineEditing::retime(*m_selection, speed, speedRipple(), next))
        return false;
    controller().pause(true);
    setDesign(next);
    return true;
}

// ---- voiceover and preview output ----

void VideoTimelineEditorSession::voiceoverStarted()
{
    cancelScheduledRefresh();
    controller().playAll(1);
    setVoiceStart(controller().position());
}

void VideoTimelineEditorSession::choosePreviewAudioOutput(const QString& uid)
{
    cancelScheduledRefresh();
    setPreviewAudioOutputUID(uid);
    setSavedPreviewAudioOutputUID(uid);
    controller().setPreviewAudioOutput(uid.isEmpty() ? std::nullopt : std::optional<QString>(uid));
    setPreviewRefreshNeeded(true);
}

// ---- imports ----

void VideoTimelineEditorSession::importFootage(bool fromAirDrop, bool asOverlay, const QList<QUrl>& suppliedURLs)
{
    if (m_importRuns.importFootage)
        m_importRuns.importFootage(fromAirDrop, asOverlay, suppliedURLs);
}

void VideoTimelineEditorSession::importGraphic(const std::optional<VideoTimelineSelection>& replacing,
                                               const std::optional<QUrl>& suppliedURL)
{
    if (m_importRuns.importGraphic)
        m_importRuns.importGraphic(replacing, suppliedURL);
}

void VideoTimelineEditorSession::addAudio(const QList<QUrl>& urls, VideoAudioRole role, std::optional<double> position,
                                          const std::optional<MediaImportPreferences>& preferences,
                                          std::optional<QUuid> recordingTrackID)
{
    if (m_importRuns.addAudio)
        m_importRuns.addAudio(urls, role, position, preferences, recordingTrackID);
}

void VideoTimelineEditorSession::detachAudio()
{
    if (m_importRuns.detachAudio)
        m_importRuns.detachAudio();
}

VideoTimelineEditorSession::ImportProgress VideoTimelineEditorSession::importProgress(ImportProgressStyle style)
{
    const QPointer<VideoTimelineEditorSession> self(this);
    const QUuid run = importID();
    return [self, run, style](const QString& label, const QString& sentence) {
        if (!self)
            return;
        const QString phase =
            style == ImportProgressStyle::labelled ? label + QStringLiteral(" · ") + sentence : sentence;
        QMetaObject::invokeMethod(
            self.data(),
            [self, run, phase] {
                if (self && self->importID() == run)
                    self->setImportPhase(phase);
            },
            Qt::QueuedConnection);
    };
}
