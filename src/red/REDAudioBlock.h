#pragma once

#include <QtGlobal>

#include <memory>

// A block of camera audio: `frames` sample frames of `channels` interleaved 32-bit floats.
struct REDAudioBlock {
    int channels = 0;
    qsizetype frames = 0;
    std::shared_ptr<const float> samples;

    qsizetype byteCount() const { return qsizetype(channels) * frames * qsizetype(sizeof(float)); }
    float sample(qsizetype frame, int channel) const { return samples.get()[frame * channels + channel]; }
};
