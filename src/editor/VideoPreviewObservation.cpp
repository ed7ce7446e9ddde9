/*
 * Detaches a preview player's observer and connections, on request or at destruction.
 */
#include "VideoPreviewObservation.h"

VideoPreviewObservation::VideoPreviewObservation(QUuid id, std::shared_ptr<MediaPlayer> player)
    : id(id), player(std::move(player))
{
}

VideoPreviewObservation::~VideoPreviewObservation()
{
    invalidate();
}

void VideoPreviewObservation::invalidate()
{
    if (timeToken) {
        player->removeTimeObserver(*timeToken);
        // The emptied token lets a later call, such as the destructor's, skip the removal.
        timeToken.reset();
    }
    if (endToken) {
        QObject::disconnect(*endToken);
        endToken.reset();
    }
    if (statusToken) {
        QObject::disconnect(*statusToken);
        statusToken.reset();
    }
}
