#pragma once

// Small media files made at run time for tests.

#include "platform/media/AudioFile.h"
#include "platform/media/MediaWriter.h"

#include <QList>
#include <QString>

#include <cmath>
#include <numbers>
#include <vector>

namespace MediaFixtures {

// Interleaved samples; channel c is a sine of 220·(c+1) Hz at `level`.
inline std::vector<float> tone(qint64 frames, int channels, int sampleRate = 48000, float level = 0.5f)
{
    std::vector<float> samples(size_t(frames) * size_t(channels));
    for (qint64 i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const double phase = 2 * std::numbers::pi * 220.0 * (c + 1) * double(i) / sampleRate;
            samples[size_t(i) * size_t(channels) + size_t(c)] = level * float(std::sin(phase));
        }
    }
    return samples;
}

// Interleaved samples where channel c holds the constant value levels[c].
inline std::vector<float> constant(qint64 frames, const std::vector<float>& levels)
{
    std::vector<float> samples;
    samples.reserve(size_t(frames) * levels.size());
    for (qint64 i = 0; i < frames; ++i)
        samples.insert(samples.end(), levels.begin(), levels.end());
    return samples;
}

inline void writeAudioFile(const QString& path, AudioFileType type, int sampleRate, int channels,
                           const std::vector<float>& samples)
{
    AudioFileWriter writer(path, type, sampleRate, channels);
    writer.writeInterleaved(samples.data(), qint64(samples.size()) / channels);
    writer.close();
}

struct AudioTrack {
    MediaAudioTrackSettings settings;
    std::vector<float> samples; // interleaved in settings.channels
};

// A movie with the given audio tracks and, when videoFrames > 0, a 64 × 48 video track first.
inline void writeMovie(const QString& path, const QList<AudioTrack>& audio, int videoFrames = 0,
                       double rotation = 0)
{
    MediaWriter writer(path);
    int video = -1;
    if (videoFrames > 0)
        video = writer.addVideoTrack({64, 48, 30, rotation});
    QList<int> tracks;
    for (const AudioTrack& track : audio)
        tracks.append(writer.addAudioTrack(track.settings));
    writer.start();
    std::vector<uchar> picture(64 * 48 * 4);
    for (int f = 0; f < videoFrames; ++f) {
        for (size_t i = 0; i < picture.size(); ++i)
            picture[i] = uchar((i + size_t(f) * 16) % 255);
        writer.appendVideoFrame(video, picture.data(), 64 * 4);
    }
    for (qsizetype t = 0; t < audio.size(); ++t) {
        const AudioTrack& track = audio[t];
        writer.appendAudio(tracks[t], track.samples.data(), qint64(track.samples.size()) / track.settings.channels);
    }
    writer.finish();
}

inline AudioTrack pcmTrack(int channels, std::vector<float> samples, double start = 0, int sampleRate = 48000)
{
    return {{channels, sampleRate, MediaAudioCodec::pcmFloat, start, 0}, std::move(samples)};
}

} // namespace MediaFixtures
