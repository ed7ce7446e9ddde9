#pragma once

#include "MediaAudioMix.h"
#include "MediaComposition.h"
#include "MediaVideoComposition.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class MediaDecodedFrameBroker;

// What a player plays: a snapshot of a composition, with the video composition whose compositor
// draws its frames and the audio mix its sound is mixed with. Both may be swapped while it plays.
// The item makes its compositor once, from the first video composition that has a factory, and
// keeps that instance for every later video composition. GUI thread.
class MediaPlayerItem : public QObject {
    Q_OBJECT
public:
    enum class Status { unknown, readyToPlay, failed };
    using StatusObserver = std::function<void(Status, const QString& error)>;

    explicit MediaPlayerItem(const MediaComposition& composition,
                             std::shared_ptr<const MediaVideoComposition> videoComposition = {},
                             std::shared_ptr<const MediaAudioMix> audioMix = {}, QObject* parent = nullptr);
    ~MediaPlayerItem() override;

    const std::shared_ptr<const MediaComposition>& composition() const { return m_composition; }
    MediaTime duration() const { return m_duration; }

    const std::shared_ptr<const MediaVideoComposition>& videoComposition() const { return m_videoComposition; }
    void setVideoComposition(std::shared_ptr<const MediaVideoComposition> videoComposition);
    const std::shared_ptr<const MediaAudioMix>& audioMix() const { return m_audioMix; }
    void setAudioMix(std::shared_ptr<const MediaAudioMix> audioMix);
    // The item's own compositor instance; null without a video composition.
    const std::shared_ptr<VideoCompositing>& customVideoCompositor() const { return m_compositor; }

    // How a player decodes the item's video sources: through `broker`, sharing their frames with
    // the other items that use it (none: alone), each frame reduced to `shortEdgeLimit` on its
    // shorter side (0: as decoded). Taken by the next start of playback, a seek or a new video
    // composition.
    const std::shared_ptr<MediaDecodedFrameBroker>& frameBroker() const { return m_frameBroker; }
    int sourceShortEdgeLimit() const { return m_sourceShortEdgeLimit; }
    void setSourceDecoding(std::shared_ptr<MediaDecodedFrameBroker> broker, int shortEdgeLimit);

    Status status() const { return m_status; }
    // The failure's sentence; empty unless failed.
    QString error() const { return m_error; }
    // Calls `observer` at once with the current status, then on every change while `context`
    // lives. The connection ends the observation.
    QMetaObject::Connection observeStatus(QObject* context, StatusObserver observer);

    // For players: the item's status as their playback finds it. A failed item stays failed.
    void reportStatus(Status status, const QString& error = {});

signals:
    void statusChanged();
    // Played to its end at a positive rate; once per arrival.
    void ended();
    void videoCompositionChanged();
    void audioMixChanged();

private:
    std::shared_ptr<const MediaComposition> m_composition;
    MediaTime m_duration;
    std::shared_ptr<const MediaVideoComposition> m_videoComposition;
    std::shared_ptr<const MediaAudioMix> m_audioMix;
    std::shared_ptr<VideoCompositing> m_compositor;
    std::shared_ptr<MediaDecodedFrameBroker> m_frameBroker;
    int m_sourceShortEdgeLimit = 0;
    Status m_status = Status::unknown;
    QString m_error;
};
