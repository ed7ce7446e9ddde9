#pragma once

#include "VideoStereoPeak.h"

#include "platform/media/MediaAudioMix.h"

#include <QList>
#include <QtGlobal>

#include <stop_token>

class MediaComposition;

// The stereo sample peaks of a timeline's sound, 20 bins per second: bin k holds every sample
// whose time t has k <= t × 20 < k + 1. An envelope of a d-second timeline has ceil(d × 20) + 1
// bins; bins no sample reached stay at zero. Plain value.
struct VideoMeterEnvelope {
    static constexpr int rate = 20;

    QList<VideoStereoPeak> peaks;

    bool operator==(const VideoMeterEnvelope&) const = default;

    // Decodes `tracks` of `asset` through `mix` (48 kHz stereo float) into bins. No reader is made
    // for an empty track list. Throws VideoEditorError for a duration that is not above 0 and
    // below 24 hours, for an output or a reading the composition refuses and for a failed reading
    // (the reader's own sentence first); CancellationError once `stop` is requested.
    static VideoMeterEnvelope read(const MediaComposition& asset, const QList<qint32>& tracks, const MediaAudioMix& mix,
                                   double duration, std::stop_token stop = {});

    // Per channel, the largest bin from `hold` seconds before `time` to the bin under it; zero for
    // a negative or non-finite time or one past the last bin.
    VideoStereoPeak peak(double time, double hold) const;
};
