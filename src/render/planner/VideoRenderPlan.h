#pragma once

#include "VideoAudioRenderSegment.h"
#include "VideoMeterSource.h"
#include "VideoPreviewMix.h"

#include "model/VideoProfileSettings.h"

#include "platform/media/MediaAudioMix.h"
#include "platform/media/MediaComposition.h"
#include "platform/media/MediaVideoComposition.h"

#include <QList>

#include <memory>
#include <optional>

class MediaDecodedFrameBroker;
class VideoEncodedSoundtracks;

// Everything a preview player or the export encoder needs to play or write one output. The
// composition, video composition and audio mix are shared by every copy of the plan and never
// change after planning; a holder may replace the last three fields.
struct VideoRenderPlan {
    std::shared_ptr<const MediaComposition> composition;
    std::shared_ptr<const MediaVideoComposition> videoComposition;
    std::shared_ptr<const MediaAudioMix> audioMix;
    QList<VideoAudioRenderSegment> audioSegments; // in the order they were made
    double duration = 0;                          // seconds, the project's length
    VideoProfileSettings settings;
    std::optional<VideoPreviewMix> previewMix = std::nullopt;   // previews only
    double masterGain = 1;                        // linear
    std::optional<VideoMeterSource> meterSource = std::nullopt; // previews only
    // Shared by the plans of one export run whose outputs are written side by side, so that a
    // source read by several of them is decoded once; none: each export decodes alone.
    std::shared_ptr<MediaDecodedFrameBroker> sharedDecoding = nullptr;
    // How many outputs of the run are encoded side by side with this one counted (1: alone).
    int encodesSideBySide = 1;
    // Source frames larger than this on their shorter side reach the export's compositors reduced
    // to it, once per frame (MediaAssetReader::setSourceShortEdgeLimit); 0: as decoded.
    int sourceShortEdgeLimit = 0;
    // Shared by the plans of one export run, so that outputs with the same audio encode it once;
    // none: each export encodes its own.
    std::shared_ptr<VideoEncodedSoundtracks> sharedAudio = nullptr;
};
