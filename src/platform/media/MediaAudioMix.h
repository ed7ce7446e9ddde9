#pragma once

#include "MediaTimeRange.h"

#include <QList>
#include <QtGlobal>

// The volume of one composition audio track over time, as volume ramps. Copyable value.
//
// The level at a time t: the ramp set last among those whose range holds t, linear from its start
// volume to its end volume; where no ramp holds t, the end volume of the ramp that ended last at
// or before t (of two ending together, the one set later); before every ramp, 1. So a ramp set
// later overrides earlier ones where they overlap: a 0-to-0 ramp over the whole track silences
// it whatever fades it had.
class MediaAudioMixInputParameters {
public:
    struct VolumeRamp {
        float startVolume = 1;
        float endVolume = 1;
        MediaTimeRange range;

        bool operator==(const VolumeRamp&) const = default;
    };

    MediaAudioMixInputParameters() = default;
    explicit MediaAudioMixInputParameters(qint32 trackID) : m_trackID(trackID) {}

    bool operator==(const MediaAudioMixInputParameters&) const = default;

    qint32 trackID() const { return m_trackID; }
    void setTrackID(qint32 trackID) { m_trackID = trackID; }

    void setVolumeRamp(float startVolume, float endVolume, const MediaTimeRange& range);
    // The volume from `at` on, until a later ramp.
    void setVolume(float volume, MediaTime at);
    // Ramps in the order they were set.
    const QList<VolumeRamp>& volumeRamps() const { return m_ramps; }

    float volume(MediaTime time) const;
    // Multiplies `frames` interleaved frames whose first lies at `firstFrame` (composition time in
    // 1/48,000 s) by the volume at each frame's time.
    void applyVolume(qint64 firstFrame, float* samples, qint64 frames, int channels) const;

private:
    // The volume at a time in ticks of 1/60000 s (fractional).
    float volumeAtTicks(double ticks) const;

    qint32 m_trackID = 0;
    QList<VolumeRamp> m_ramps;
};

// Volumes for the audio tracks of a composition: one input parameters value per track that has
// ramps; a track without parameters plays at volume 1. Copyable value.
struct MediaAudioMix {
    QList<MediaAudioMixInputParameters> inputParameters;

    bool operator==(const MediaAudioMix&) const = default;

    // The first parameters of the track, or none.
    const MediaAudioMixInputParameters* parameters(qint32 trackID) const;
};
