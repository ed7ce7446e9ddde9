#include "MediaAudioReader.h"

#include "MediaAudio.h"
#include "MediaError.h"
#include "MediaInput.h"
#include "MediaStreamLimits.h"

#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
}

#include <cstdlib>
#include <deque>
#include <limits>

namespace {

// Gaps or overlaps between decoded frames above this many 48 kHz frames restart the timing
// from the frame's own timestamp; smaller ones are timestamp rounding and play on contiguously.
constexpr qint64 discontinuityFrames = MediaAudio::sampleRate / 50;

// The resampler's channel limit.
constexpr int maximumChannels = MediaStreamLimits::maximumChannels;

// How far before a sought frame decoding starts, so that decoders whose frames depend on earlier
// packets (overlapping transforms, a bit reservoir) have settled by the frame.
constexpr qint64 seekPreRollFrames = MediaAudio::sampleRate / 2;

} // namespace

struct MediaAudioReader::State {
    MediaInput input;
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int channels = 0;

    // The resampler's input as last configured.
    AVChannelLayout inLayout{};
    int inFormat = -1;
    int inRate = 0;

    bool segmentOpen = false;
    qint64 segmentStart = 0;   // 48 kHz position of the segment's first output frame
    qint64 segmentWritten = 0; // output frames delivered in this segment
    qint64 expectedNext = 0;   // 48 kHz position where the next decoded frame should start
    bool inputEnded = false;
    bool finished = false;
    bool started = false;  // a packet was read
    qint64 deliveredEnd = std::numeric_limits<qint64>::min(); // one past the last frame delivered
    qint64 dropBefore = std::numeric_limits<qint64>::min();   // frames before this are not delivered
    std::deque<MediaAudioBuffer> pending;

    explicit State(const QString& path) : input(path) {}

    ~State()
    {
        swr_free(&resampler);
        avcodec_free_context(&codec);
        av_packet_free(&packet);
        av_frame_free(&frame);
        av_channel_layout_uninit(&inLayout);
    }

    [[noreturn]] void fail() const
    {
        throw MediaError(QStringLiteral("The audio of \u201c%1\u201d could not be decoded.")
                             .arg(QFileInfo(input.path()).fileName()));
    }

    // Delivers what the resampler holds and closes the current segment.
    void flushSegment()
    {
        if (!segmentOpen)
            return;
        convert(nullptr, 0);
        segmentOpen = false;
    }

    void configure(const AVFrame* source)
    {
        swr_free(&resampler);
        av_channel_layout_uninit(&inLayout);
        if (av_channel_layout_copy(&inLayout, &source->ch_layout) < 0)
            fail();
        AVChannelLayout outLayout{};
        // The same layout on both sides keeps every channel apart; otherwise mix to a standard layout.
        const int result = inLayout.nb_channels == channels ? av_channel_layout_copy(&outLayout, &inLayout)
                                                            : (av_channel_layout_default(&outLayout, channels), 0);
        if (result < 0)
            fail();
        const int made = swr_alloc_set_opts2(&resampler, &outLayout, AV_SAMPLE_FMT_FLT, MediaAudio::sampleRate,
                                             &inLayout, AVSampleFormat(source->format), source->sample_rate, 0,
                                             nullptr);
        av_channel_layout_uninit(&outLayout);
        if (made < 0 || swr_init(resampler) < 0)
            fail();
        inFormat = source->format;
        inRate = source->sample_rate;
    }

    // Converts `count` input frames (none to drain) and queues the output.
    void convert(const uint8_t** data, int count)
    {
        const int capacity = swr_get_out_samples(resampler, count);
        if (capacity < 0)
            fail();
        if (capacity == 0)
            return;
        MediaAudioBuffer buffer;
        buffer.channels = channels;
        buffer.samples.resize(size_t(capacity) * size_t(channels));
        uint8_t* out = reinterpret_cast<uint8_t*>(buffer.samples.data());
        const int made = swr_convert(resampler, &out, capacity, data, count);
        if (made < 0)
            fail();
        if (made == 0)
            return;
        buffer.samples.resize(size_t(made) * size_t(channels));
        buffer.start = segmentStart + segmentWritten;
        segmentWritten += made;
        pending.push_back(std::move(buffer));
    }

    void take(AVFrame* decoded)
    {
        if (decoded->nb_samples <= 0 || decoded->sample_rate <= 0)
            return;
        // A decoder may give another rate or layout than the stream declared.
        if (!MediaStreamLimits::soundAllowed(decoded->sample_rate, decoded->ch_layout.nb_channels))
            fail();
        qint64 timestamp = decoded->best_effort_timestamp;
        if (timestamp == AV_NOPTS_VALUE)
            timestamp = decoded->pts;
        qint64 position = expectedNext;
        if (timestamp != AV_NOPTS_VALUE) {
            position = av_rescale_q_rnd(timestamp, stream->time_base, AVRational{1, MediaAudio::sampleRate},
                                        AVRounding(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX))
                       - MediaAudio::frameCount(input.origin());
        }

        const bool formatChanged = !resampler || decoded->format != inFormat || decoded->sample_rate != inRate
                                   || av_channel_layout_compare(&decoded->ch_layout, &inLayout) != 0;
        if (segmentOpen && (formatChanged || std::llabs(position - expectedNext) > discontinuityFrames))
            flushSegment();
        if (formatChanged)
            configure(decoded);
        if (!segmentOpen) {
            segmentOpen = true;
            segmentStart = position;
            segmentWritten = 0;
            expectedNext = position;
        }
        expectedNext += av_rescale(decoded->nb_samples, MediaAudio::sampleRate, decoded->sample_rate);
        convert(const_cast<const uint8_t**>(decoded->extended_data), decoded->nb_samples);
    }
};

MediaAudioReader::MediaAudioReader(const QString& path) : d(std::make_unique<State>(path))
{
}

MediaAudioReader::~MediaAudioReader() = default;

int MediaAudioReader::audioTrackCount() const
{
    return int(d->input.audioStreams().size());
}

int MediaAudioReader::channels() const
{
    return d->channels;
}

bool MediaAudioReader::selectTrack(int position, int channels)
{
    if (d->codec || position < 0 || position >= audioTrackCount())
        return false;
    AVFormatContext* context = d->input.context();
    const int index = d->input.audioStreams().at(position);
    AVStream* stream = context->streams[index];
    if (!MediaStreamLimits::streamAllowed(*stream))
        return false;
    const int own = stream->codecpar->ch_layout.nb_channels;
    const int wanted = channels > 0 ? channels : own;
    if (wanted <= 0 || wanted > maximumChannels)
        return false;

    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return false;
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    if (!codec)
        return false;
    const bool described = avcodec_parameters_to_context(codec, stream->codecpar) >= 0;
    // The decoder moves the time of a frame whose leading samples it drops (an encoder's delay) only
    // when it knows the packets' time base.
    codec->pkt_timebase = stream->time_base;
    if (!described || avcodec_open2(codec, decoder, nullptr) < 0) {
        avcodec_free_context(&codec);
        return false;
    }
    d->codec = codec;
    d->stream = stream;
    d->channels = wanted;
    d->packet = av_packet_alloc();
    d->frame = av_frame_alloc();
    if (!d->packet || !d->frame)
        throw std::bad_alloc();
    for (unsigned i = 0; i < context->nb_streams; ++i)
        context->streams[i]->discard = int(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    return true;
}

bool MediaAudioReader::seek(qint64 frame)
{
    State& s = *d;
    if (!s.codec)
        return false;
    const bool pastFrame = s.deliveredEnd > frame || !s.pending.empty() || s.finished;
    const qint64 from = frame - seekPreRollFrames;
    // Close to the start of an untouched reader, decoding forward costs less than a seek.
    if (!s.started && from <= seekPreRollFrames) {
        s.dropBefore = frame;
        return true;
    }
    const qint64 origin = MediaAudio::frameCount(s.input.origin());
    const int64_t target = av_rescale_q_rnd(from + origin, AVRational{1, MediaAudio::sampleRate}, s.stream->time_base,
                                            AVRounding(AV_ROUND_DOWN | AV_ROUND_PASS_MINMAX));
    if (avformat_seek_file(s.input.context(), s.stream->index, std::numeric_limits<int64_t>::min(), target, target, 0)
        < 0) {
        if (pastFrame)
            return false;
        s.dropBefore = frame;
        return true;
    }
    avcodec_flush_buffers(s.codec);
    swr_free(&s.resampler);
    av_channel_layout_uninit(&s.inLayout);
    s.inFormat = -1;
    s.inRate = 0;
    s.segmentOpen = false;
    s.segmentStart = 0;
    s.segmentWritten = 0;
    s.expectedNext = 0;
    s.inputEnded = false;
    s.finished = false;
    s.pending.clear();
    s.deliveredEnd = std::numeric_limits<qint64>::min();
    s.dropBefore = frame;
    return true;
}

bool MediaAudioReader::read(MediaAudioBuffer& buffer)
{
    State& s = *d;
    if (!s.codec)
        return false;
    while (true) {
        if (!s.pending.empty()) {
            buffer = std::move(s.pending.front());
            s.pending.pop_front();
            const qint64 end = buffer.start + buffer.frames();
            if (end <= s.dropBefore)
                continue;
            if (buffer.start < s.dropBefore) {
                const qint64 cut = s.dropBefore - buffer.start;
                buffer.samples.erase(buffer.samples.begin(), buffer.samples.begin() + qptrdiff(cut * buffer.channels));
                buffer.start = s.dropBefore;
            }
            s.deliveredEnd = end;
            return true;
        }
        if (s.finished)
            return false;

        int result = avcodec_receive_frame(s.codec, s.frame);
        if (result == 0) {
            s.take(s.frame);
            av_frame_unref(s.frame);
            continue;
        }
        if (result == AVERROR_EOF) {
            s.flushSegment();
            s.finished = true;
            continue;
        }
        if (result != AVERROR(EAGAIN))
            s.fail();

        result = av_read_frame(s.input.context(), s.packet);
        s.started = true;
        if (result == AVERROR_EOF) {
            if (avcodec_send_packet(s.codec, nullptr) < 0)
                s.fail();
            s.inputEnded = true;
            continue;
        }
        if (result < 0)
            s.fail();
        if (s.packet->stream_index != s.stream->index) {
            av_packet_unref(s.packet);
            continue;
        }
        result = avcodec_send_packet(s.codec, s.packet);
        av_packet_unref(s.packet);
        // A damaged packet is dropped; the timing of the next frame covers the hole.
        if (result < 0 && result != AVERROR_INVALIDDATA && result != AVERROR(EAGAIN))
            s.fail();
    }
}
