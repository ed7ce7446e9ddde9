/*
 * Gathers interleaved float samples of varying block lengths in a fifo, cuts them into frames of
 * the codec's size and hands the resulting packets to the caller's sink. encode fills the fifo and
 * sends only full frames; flush sends the short rest and then drains the codec, so it comes last.
 * A failed libav call or a sink that returns false ends the call with false.
 */
#include "MediaAudioEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <vector>

std::unique_ptr<MediaAudioEncoder> MediaAudioEncoder::open(const MediaAudioTrackSettings& settings, bool globalHeader)
{
    const bool pcm = settings.codec == MediaAudioCodec::pcmFloat;
    const AVCodec* encoder = avcodec_find_encoder(pcm ? AV_CODEC_ID_PCM_F32LE : AV_CODEC_ID_AAC);
    if (!encoder || settings.channels <= 0 || settings.sampleRate <= 0)
        return nullptr;
    // From here the destructor frees whatever was allocated when a later step returns early.
    std::unique_ptr<MediaAudioEncoder> made(new MediaAudioEncoder);
    made->m_channels = settings.channels;
    made->m_codec = avcodec_alloc_context3(encoder);
    made->m_frame = av_frame_alloc();
    made->m_packet = av_packet_alloc();
    AVCodecContext* codec = made->m_codec;
    if (!codec || !made->m_frame || !made->m_packet)
        return nullptr;
    if (globalHeader)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    codec->sample_fmt = pcm ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_FLTP;
    codec->sample_rate = settings.sampleRate;
    av_channel_layout_default(&codec->ch_layout, settings.channels);
    codec->time_base = AVRational{1, settings.sampleRate};
    if (!pcm)
        codec->bit_rate = settings.bitRate;
    if (avcodec_open2(codec, encoder, nullptr) < 0)
        return nullptr;
    // Known only once the codec is open; PCM reports 0 and gets 1024. The fifo grows on write, so
    // this is just its first size.
    const int frameSize = codec->frame_size > 0 ? codec->frame_size : 1024;
    made->m_fifo = av_audio_fifo_alloc(codec->sample_fmt, settings.channels, frameSize);
    if (!made->m_fifo)
        return nullptr;
    return made;
}

MediaAudioEncoder::~MediaAudioEncoder()
{
    avcodec_free_context(&m_codec);
    if (m_fifo)
        av_audio_fifo_free(m_fifo);
    av_frame_free(&m_frame);
    av_packet_free(&m_packet);
}

bool MediaAudioEncoder::encode(const float* samples, qint64 frames, qint64 pts, const Sink& sink)
{
    if (frames <= 0)
        return frames == 0;
    const int count = int(frames);
    // Counts back from this block to the oldest sample still held: with 300 held and a block at
    // 5000, the fifo starts at 4700.
    m_fifoPts = pts - av_audio_fifo_size(m_fifo);
    // The AAC encoder takes one plane per channel: stereo L0 R0 L1 R1 becomes L0 L1 and R0 R1.
    if (m_codec->sample_fmt == AV_SAMPLE_FMT_FLTP) {
        std::vector<float> planes(size_t(m_channels) * size_t(count));
        std::vector<void*> pointers(size_t(m_channels), nullptr);
        for (int c = 0; c < m_channels; ++c) {
            float* plane = planes.data() + size_t(c) * size_t(count);
            for (int i = 0; i < count; ++i)
                plane[i] = samples[size_t(i) * size_t(m_channels) + size_t(c)];
            pointers[size_t(c)] = plane;
        }
        if (av_audio_fifo_write(m_fifo, pointers.data(), count) < count)
            return false;
    } else {
        void* pointers[1] = {const_cast<float*>(samples)};
        if (av_audio_fifo_write(m_fifo, pointers, count) < count)
            return false;
    }
    return encodeFifo(false, sink);
}

bool MediaAudioEncoder::flush(const Sink& sink)
{
    // A null frame starts draining, after which the codec accepts no more frames, so the leftover
    // samples must go in first.
    return encodeFifo(true, sink) && send(nullptr, sink);
}

bool MediaAudioEncoder::encodeFifo(bool flush, const Sink& sink)
{
    const int frameSize = m_codec->frame_size > 0 ? m_codec->frame_size : 1024;
    // With 2500 samples held and a frame size of 1024, two frames go out and 452 samples wait for
    // the next block or a flush.
    while (av_audio_fifo_size(m_fifo) >= frameSize || (flush && av_audio_fifo_size(m_fifo) > 0)) {
        const int frames = std::min(frameSize, av_audio_fifo_size(m_fifo));
        AVFrame* frame = m_frame;
        av_frame_unref(frame);
        frame->nb_samples = frames;
        frame->format = m_codec->sample_fmt;
        frame->sample_rate = m_codec->sample_rate;
        if (av_channel_layout_copy(&frame->ch_layout, &m_codec->ch_layout) < 0 || av_frame_get_buffer(frame, 0) < 0
            || av_audio_fifo_read(m_fifo, reinterpret_cast<void**>(frame->extended_data), frames) < frames)
            return false;
        frame->pts = m_fifoPts;
        m_fifoPts += frames;
        const bool sent = send(frame, sink);
        av_frame_unref(frame);
        if (!sent)
            return false;
    }
    return true;
}

bool MediaAudioEncoder::send(AVFrame* frame, const Sink& sink)
{
    if (avcodec_send_frame(m_codec, frame) < 0)
        return false;
    while (true) {
        const int received = avcodec_receive_packet(m_codec, m_packet);
        // The codec wants another frame, or is fully drained: both are success.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return false;
        const bool taken = sink(m_packet);
        // Released even when the sink refused it; a sink that keeps the packet needs its own
        // reference.
        av_packet_unref(m_packet);
        if (!taken)
            return false;
    }
}
