#pragma once

#include "VideoPreviewMix.h"

#include "platform/media/MediaAudioMix.h"
#include "platform/media/MediaComposition.h"

#include "base/UuidSource.h"

#include <QList>
#include <QUuid>

#include <memory>
#include <utility>

// What the offline level meters analyse for a preview: the master mix is read from every audio
// track of `asset` through `mix`; the tracks of `channels` (taken before a master bus replaced
// them) are metered per timeline track.
struct VideoMeterSource {
    QUuid id;
    std::shared_ptr<const MediaComposition> asset;
    std::shared_ptr<const MediaAudioMix> mix;
    std::shared_ptr<const MediaComposition> channels; // null when absent
    QList<MediaAudioMixInputParameters> parameters;  // of the audio tracks of `channels`
    VideoAudioLanes lanes;                            // timeline track of each audio track of `channels`
    double duration = 0;                              // seconds

    VideoMeterSource(QUuid id, std::shared_ptr<const MediaComposition> asset, std::shared_ptr<const MediaAudioMix> mix,
                     std::shared_ptr<const MediaComposition> channels, QList<MediaAudioMixInputParameters> parameters,
                     VideoAudioLanes lanes, double duration)
        : id(id), asset(std::move(asset)), mix(std::move(mix)), channels(std::move(channels)),
          parameters(std::move(parameters)), lanes(std::move(lanes)), duration(duration)
    {
    }
    // With a new id.
    VideoMeterSource(std::shared_ptr<const MediaComposition> asset, std::shared_ptr<const MediaAudioMix> mix,
                     std::shared_ptr<const MediaComposition> channels, QList<MediaAudioMixInputParameters> parameters,
                     VideoAudioLanes lanes, double duration)
        : VideoMeterSource(UuidSource::system().make(), std::move(asset), std::move(mix), std::move(channels),
                           std::move(parameters), std::move(lanes), duration)
    {
    }

    bool operator==(const VideoMeterSource&) const = default;

    // The same source heard through another mix, under a new id.
    VideoMeterSource replacingMix(std::shared_ptr<const MediaAudioMix> newMix) const
    {
        VideoMeterSource copy = *this;
        copy.id = UuidSource::system().make();
        copy.mix = std::move(newMix);
        return copy;
    }
};
