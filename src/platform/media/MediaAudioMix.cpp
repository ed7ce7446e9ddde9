/*
 * Keeps a track's volume changes as a list of ramps in the order they were set, works out the gain
 * at a given time from that list, and scales samples by it frame by frame.
 */
#include "MediaAudioMix.h"

#include "MediaAudio.h"

void MediaAudioMixInputParameters::setVolumeRamp(float startVolume, float endVolume, const MediaTimeRange& range)
{
    if (range.duration.value < 0)
        return;
    m_ramps.append({startVolume, endVolume, range});
}

void MediaAudioMixInputParameters::setVolume(float volume, MediaTime at)
{
    // A ramp of no length never holds a time; it acts only as an ended ramp whose end volume
    // lasts.
    m_ramps.append({volume, volume, {at, MediaTime{}}});
}

float MediaAudioMixInputParameters::volume(MediaTime time) const
{
    return volumeAtTicks(double(time.value));
}

float MediaAudioMixInputParameters::volumeAtTicks(double ticks) const
{
    const VolumeRamp* held = nullptr;
    // Newest first, so the first ramp found to hold the time wins.
    for (qsizetype i = m_ramps.size() - 1; i >= 0; --i) {
        const VolumeRamp& ramp = m_ramps[i];
        const double start = double(ramp.range.start.value);
        const double end = double(ramp.range.end().value);
        if (start <= ticks && ticks < end) {
            const double fraction = (ticks - start) / (end - start);
            return float(ramp.startVolume + (double(ramp.endVolume) - ramp.startVolume) * fraction);
        }
        // The strict comparison keeps the later-set ramp when two end together.
        if (end <= ticks && (!held || end > double(held->range.end().value)))
            held = &ramp;
    }
    return held ? held->endVolume : 1.0f;
}

void MediaAudioMixInputParameters::applyVolume(qint64 firstFrame, float* samples, qint64 frames, int channels) const
{
    if (m_ramps.isEmpty())
        return;
    // 60000 / 48000 = 1.25 ticks, hence the fractional times.
    constexpr double ticksPerFrame = double(MediaTime::timescale) / MediaAudio::sampleRate;
    for (qint64 i = 0; i < frames; ++i) {
        const float gain = volumeAtTicks(double(firstFrame + i) * ticksPerFrame);
        float* frame = samples + i * channels;
        for (int c = 0; c < channels; ++c)
            frame[c] *= gain;
    }
}

const MediaAudioMixInputParameters* MediaAudioMix::parameters(qint32 trackID) const
{
    for (const MediaAudioMixInputParameters& parameters : inputParameters) {
        if (parameters.trackID() == trackID)
            return &parameters;
    }
    return nullptr;
}
