#pragma once

#include "VideoMeterEnvelope.h"

#include "render/planner/VideoMeterSource.h"

#include <QMap>
#include <QUuid>

#include <stop_token>

// The levels of one preview: the master mix and each timeline track of the channel composition.
// Plain value; a result never changes once made.
struct VideoMeterAnalysis {
    VideoMeterEnvelope master;
    QMap<QUuid, VideoMeterEnvelope> channels; // by timeline track id; empty without a channel composition

    bool operator==(const VideoMeterAnalysis&) const = default;

    // Reads the master envelope, then one per timeline track of `source.lanes`. The first error
    // ends the whole analysis; CancellationError once `stop` is requested.
    static VideoMeterAnalysis read(const VideoMeterSource& source, std::stop_token stop = {});
};
