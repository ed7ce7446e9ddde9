#pragma once

#include <QtGlobal>

class MediaInput;

extern "C" {
struct AVStream;
}

// What the media layer takes from a file's sound and picture streams: a rate, frame size, frame
// rate or time base outside these limits makes the file unreadable where it is probed or opened,
// before a decoder or resampler is set up for it. Channel counts outside the limits leave the file
// readable, the track listed with its count: such a track is not read (the readers refuse it, and
// inspection names it).
namespace MediaStreamLimits {

inline constexpr int minimumSampleRate = 1;
inline constexpr int maximumSampleRate = 768'000;
inline constexpr int minimumChannels = 1;
inline constexpr int maximumChannels = 64;
// One video frame holds at most as many pixels as a 16384 × 16384 picture.
inline constexpr qint64 maximumFramePixels = qint64(16384) * 16384;
// Frames per second of a stream that gives its rate.
inline constexpr double maximumFrameRate = 1000;

// Sample rate in Hz and channel count of a sound stream, or of decoded sound.
bool soundAllowed(int sampleRate, int channels);
// A frame of width × height in `pixelFormat` (an AVPixelFormat, -1 when unknown), as FFmpeg's
// decoders check it, within maximumFramePixels.
bool frameAllowed(int width, int height, int pixelFormat = -1);
// The stream's parameters: its time base, and for sound its rate, for pictures its frame size and
// frame rate. Streams of other kinds, and cover art, always pass.
bool streamAllowed(const AVStream& stream);
// Throws MediaError with the input's unreadable-file message when stream `streamIndex` does not pass.
void check(const MediaInput& input, int streamIndex);

} // namespace MediaStreamLimits
