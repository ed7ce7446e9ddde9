#pragma once

#include "platform/media/MediaPlayer.h"

#include <QMetaObject>
#include <QUuid>

#include <memory>
#include <optional>

// What is attached to one preview player: its periodic time observer, the end-of-item and the
// item status connections. Each callback carries `id` and acts only while the controller still
// holds this record for the profile. Invalidated when destroyed.
class VideoPreviewObservation {
public:
    VideoPreviewObservation(QUuid id, std::shared_ptr<MediaPlayer> player);
    ~VideoPreviewObservation();
    VideoPreviewObservation(const VideoPreviewObservation&) = delete;
    VideoPreviewObservation& operator=(const VideoPreviewObservation&) = delete;

    const QUuid id;
    const std::shared_ptr<MediaPlayer> player;
    std::optional<MediaPlayer::ObserverToken> timeToken;
    std::optional<QMetaObject::Connection> endToken;
    std::optional<QMetaObject::Connection> statusToken;

    // Removes every observer; harmless when repeated.
    void invalidate();
};
