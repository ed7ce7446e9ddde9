#pragma once

// The audio encoder behind the writer's audio tracks and MediaEncodedAudio; not for use outside them.

#include "MediaWriterInput.h"

#include <QtGlobal>

#include <functional>
#include <memory>

extern "C" {
struct AVAudioFifo;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
}

// AAC or float PCM from interleaved float samples of any block length: the samples are gathered
// into the codec's frames, each stamped in 1/sampleRate s from the pts of the block it starts in.
class MediaAudioEncoder {
public:
    // Takes each packet the codec gives, stamped in 1/sampleRate s; false stops the encoding.
    using Sink = std::function<bool(AVPacket*)>;

    // None when the codec cannot be opened. `globalHeader`: the container wants the codec's
    // setup in its header rather than in the stream.
    static std::unique_ptr<MediaAudioEncoder> open(const MediaAudioTrackSettings& settings, bool globalHeader);
    ~MediaAudioEncoder();
    MediaAudioEncoder(const MediaAudioEncoder&) = delete;
    MediaAudioEncoder& operator=(const MediaAudioEncoder&) = delete;

    const AVCodecContext* context() const { return m_codec; }

    // `frames` interleaved frames whose first one is at `pts`.
    bool encode(const float* samples, qint64 frames, qint64 pts, const Sink& sink);
    // The samples short of a frame, then what the codec still holds.
    bool flush(const Sink& sink);

private:
    MediaAudioEncoder() = default;
    bool encodeFifo(bool flush, const Sink& sink);
    bool send(AVFrame* frame, const Sink& sink);

    AVCodecContext* m_codec = nullptr;
    AVAudioFifo* m_fifo = nullptr;
    AVFrame* m_frame = nullptr;
    AVPacket* m_packet = nullptr;
    int m_channels = 0;
    qint64 m_fifoPts = 0; // pts of the fifo's first sample
};
