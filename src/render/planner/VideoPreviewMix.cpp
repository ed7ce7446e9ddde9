/*
 * Rebuilds a preview's audio mix from stored parameters when mute or solo changes, without
 * touching the composition.
 */
#include "VideoPreviewMix.h"

#include "VideoRenderer.h"

#include "model/VideoDesign.h"

std::shared_ptr<MediaAudioMix> VideoPreviewMix::mix(const VideoDesign& design) const
{
    auto result = std::make_shared<MediaAudioMix>();
    const MediaTimeRange whole{MediaTime{}, VideoRenderer::time(design.duration())};
    result->inputParameters.reserve(parameters.size());
    for (const MediaAudioMixInputParameters& input : parameters) {
        const auto lane = lanes.constFind(input.trackID());
        if (lane == lanes.constEnd() || design.isAudible(lane->first, lane->second)) {
            result->inputParameters.append(input);
            continue;
        }
        // The ramp goes onto a copy, so the stored parameters keep their own curves and the track
        // can be heard again in a later mix.
        MediaAudioMixInputParameters silenced = input;
        silenced.setVolumeRamp(0, 0, whole);
        result->inputParameters.append(silenced);
    }
    return result;
}
