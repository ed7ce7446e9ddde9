#include "editor/VideoTimelineEditorSession.h"

#include "base/StoredJson.h"

bool VideoTimelineEditorSession::hasContent() const
{
    const VideoDesign& current = design();
    return !current.clips.isEmpty() || !current.graphics.isEmpty() || !current.titles.isEmpty()
        || !current.audio.isEmpty();
}

void VideoTimelineEditorSession::syncViewerFocus() {}

void VideoTimelineEditorSession::cancelWhiteBalance()
{
    setWhiteBalanceRun(QUuid::createUuid());
    if (whiteBalanceTask) {
        whiteBalanceTask->request_stop();
        whiteBalanceTask.reset();
    }
    setAnalyzingSlotID(std::nullopt);
}

QStringList VideoTimelineEditorSession::trackOrder() const
{
    const VideoDesign& current = design();
    QStringList keys;
    for (const TitleTimelineLane& lane : current.titleTimelineLanes(profileID()))
        keys.append(lane.id);
    if (!current.graphics.isEmpty() || current.graphicsTrackEffects)
        keys.append(QStringLiteral("graphics"));
    QStringList video;
    QStringList audio;
    for (const VideoTimelineTrack& track : current.tracks) {
        if (track.kind == VideoTrackKind::video)
            video.prepend(StoredJson::uuidText(track.id)); // the timeline shows the last video track on top
        else
            audio.append(StoredJson::uuidText(track.id));
    }
    return keys + video + audio;
}

void VideoTimelineEditorSession::onSelectionChange(const Selection&) {}

void VideoTimelineEditorSession::onProfileIDChange()
{
    syncViewerFocus();
}

void VideoTimelineEditorSession::onPreviewManipulatingChange()
{
    if (previewManipulating()) {
        cancelScheduledRefresh();
        m_controller->pause(true);
    } else {
        schedulePreviewRefresh();
    }
}
