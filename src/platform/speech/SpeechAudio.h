#pragma once

#include <QString>

#include <cstdint>
#include <stop_token>
#include <vector>

// Audio as the recognisers take it: one channel of signed 16-bit samples at 16 kHz.
namespace SpeechAudio {

inline constexpr int sampleRate = 16000;

// The first audio track of a media file, mixed to one channel and resampled. Empty for a file
// without audio. Throws MediaError when the file cannot be read, CancellationError on a stop.
std::vector<std::int16_t> read(const QString& path, std::stop_token stop = {});

} // namespace SpeechAudio
