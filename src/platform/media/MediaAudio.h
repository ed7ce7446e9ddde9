#pragma once

#include <QtGlobal>

// The audio working rate and the one rule that turns seconds into a frame count.
namespace MediaAudio {

constexpr int sampleRate = 48000;

// The longest duration whose frame count at 48 kHz fits a signed 64-bit integer.
constexpr double maximumSeconds = 192153584101141.0;

// seconds × 48,000 rounded half away from zero. Not-a-number gives 0; results beyond the
// 64-bit range are clamped to it.
qint64 frameCount(double seconds);

// A frame position at 48 kHz as seconds.
inline double seconds(qint64 frames)
{
    return double(frames) / double(sampleRate);
}

} // namespace MediaAudio
