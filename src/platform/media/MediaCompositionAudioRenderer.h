#pragma once

#include "MediaAudioMix.h"
#include "MediaCompositionTrack.h"

#include <QtGlobal>

#include <memory>
#include <optional>

// Plays one audio track of a composition as 48 kHz stereo 32-bit float with its volume ramps:
// each media segment through MediaAudioReader (any rate to 48 kHz; mono sounds on both channels
// at its own level, more than two channels are mixed down to stereo), empty segments and
// source ranges past the file's track as silence, a segment whose target is longer or shorter
// than its source played slower or faster (linear interpolation). One thread at a time.
class MediaCompositionAudioRenderer {
public:
    static constexpr int channels = 2;

    // The track is copied; `parameters` give the volumes (none: volume 1).
    MediaCompositionAudioRenderer(const MediaCompositionTrack& track,
                                  std::optional<MediaAudioMixInputParameters> parameters);
    ~MediaCompositionAudioRenderer();
    MediaCompositionAudioRenderer(const MediaCompositionAudioRenderer&) = delete;
    MediaCompositionAudioRenderer& operator=(const MediaCompositionAudioRenderer&) = delete;

    // Renders `frames` stereo frames from composition frame `first` (1/48,000 s) into `out`.
    // Fastest when calls follow each other in time. Throws MediaError naming the file when a
    // source cannot be opened or decoded.
    void render(qint64 first, qint64 frames, float* out);

    // The frame at 48 kHz of a media time, to the nearest (halves later), so that neighbouring
    // segments meet without a gap or an overlap.
    static qint64 frameOf(MediaTime time);

private:
    struct Source;
    MediaCompositionTrack m_track;
    std::optional<MediaAudioMixInputParameters> m_parameters;
    std::unique_ptr<Source> m_source;
};
