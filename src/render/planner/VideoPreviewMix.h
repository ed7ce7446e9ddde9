#pragma once

#include "model/VideoTrackKind.h"

#include "platform/media/MediaAudioMix.h"

#include <QList>
#include <QMap>
#include <QUuid>

#include <memory>
#include <utility>

struct VideoDesign;

// For each composition audio track whose sound belongs to one timeline track: that track's id and
// kind, whose mute and solo switches govern it.
using VideoAudioLanes = QMap<qint32, std::pair<QUuid, VideoTrackKind>>;

// What a preview's audio mix is rebuilt from when only mute and solo change: the input parameters
// of the plan's composition audio tracks, in the order they were added, and their lanes. A track
// without a lane (the master bus) is never silenced.
struct VideoPreviewMix {
    QList<MediaAudioMixInputParameters> parameters;
    VideoAudioLanes lanes;

    bool operator==(const VideoPreviewMix&) const = default;

    // A new mix for the project: the parameters of every lane whose track the project does not let
    // be heard get a 0-to-0 ramp over the whole project on top of their own ramps; the others are
    // kept. Count and order are those of `parameters`.
    std::shared_ptr<MediaAudioMix> mix(const VideoDesign& design) const;
};
