/*
 * Keeps a copy of the composition, so later edits to the caller's one do not reach playback, and
 * tells its player by signals when the video composition or audio mix is swapped. The player
 * reports back through reportStatus(), which observeStatus() passes on.
 */
#include "MediaPlayerItem.h"

#include <algorithm>

MediaPlayerItem::MediaPlayerItem(const MediaComposition& composition,
                                 std::shared_ptr<const MediaVideoComposition> videoComposition,
                                 std::shared_ptr<const MediaAudioMix> audioMix, QObject* parent)
    : QObject(parent), m_composition(composition.copy()), m_duration(m_composition->duration()),
      m_audioMix(std::move(audioMix))
{
    setVideoComposition(std::move(videoComposition));
}

MediaPlayerItem::~MediaPlayerItem() = default;

void MediaPlayerItem::setVideoComposition(std::shared_ptr<const MediaVideoComposition> videoComposition)
{
    m_videoComposition = std::move(videoComposition);
    // Done before the signal, so a player that starts a new run in answer finds the compositor in
    // place.
    if (!m_compositor && m_videoComposition && m_videoComposition->customVideoCompositor)
        m_compositor = m_videoComposition->customVideoCompositor();
    emit videoCompositionChanged();
}

void MediaPlayerItem::setAudioMix(std::shared_ptr<const MediaAudioMix> audioMix)
{
    m_audioMix = std::move(audioMix);
    emit audioMixChanged();
}

QMetaObject::Connection MediaPlayerItem::observeStatus(QObject* context, StatusObserver observer)
{
    observer(m_status, m_error);
    return connect(this, &MediaPlayerItem::statusChanged, context,
                   [this, observer = std::move(observer)] { observer(m_status, m_error); });
}

void MediaPlayerItem::reportStatus(Status status, const QString& error)
{
    // A repeated report emits nothing, so a player may report readyToPlay after each seek.
    if (m_status == Status::failed || (status == m_status && error == m_error))
        return;
    m_status = status;
    m_error = status == Status::failed ? error : QString();
    emit statusChanged();
}

void MediaPlayerItem::setSourceDecoding(std::shared_ptr<MediaDecodedFrameBroker> broker, int shortEdgeLimit)
{
    m_frameBroker = std::move(broker);
    // A negative limit counts as 0, as decoded. No signal is sent: a run in progress keeps its
    // settings.
    m_sourceShortEdgeLimit = std::max(0, shortEdgeLimit);
}
