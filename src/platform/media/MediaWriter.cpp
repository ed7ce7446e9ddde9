#include "MediaWriter.h"

#include "MediaAudio.h"
#include "MediaError.h"
#include "MediaInput.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Track {
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
    bool audio = false;
    int channels = 0;
    int frameSize = 0;       // audio frames per encoder frame
    qint64 nextPts = 0;      // in the codec's time base
    std::vector<float> held; // interleaved audio not yet encoded
    SwsContext* scaler = nullptr;
    double rotation = 0;
};

} // namespace

struct MediaWriter::State {
    QString path;
    AVFormatContext* context = nullptr;
    QList<Track> tracks;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    bool started = false;
    bool finished = false;

    ~State()
    {
        for (Track& track : tracks) {
            avcodec_free_context(&track.codec);
            sws_freeContext(track.scaler);
        }
        if (context) {
            if (started && context->pb)
                avio_closep(&context->pb);
            avformat_free_context(context);
        }
        av_packet_free(&packet);
        av_frame_free(&frame);
    }

    [[noreturn]] void fail() const
    {
        throw MediaError(QStringLiteral("The media file \u201c%1\u201d could not be written.").arg(QFileInfo(path).fileName()));
    }

    void check(int result) const
    {
        if (result < 0)
            fail();
    }

    Track& track(int number)
    {
        if (!started || finished || number < 0 || number >= tracks.size())
            fail();
        return tracks[number];
    }

    AVCodecContext* openTrack(const AVCodec* encoder)
    {
        if (started || !encoder)
            fail();
        AVStream* stream = avformat_new_stream(context, nullptr);
        AVCodecContext* codec = avcodec_alloc_context3(encoder);
        if (!stream || !codec) {
            avcodec_free_context(&codec);
            fail();
        }
        Track added;
        added.stream = stream;
        added.codec = codec;
        tracks.append(added);
        if (context->oformat->flags & AVFMT_GLOBALHEADER)
            codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        return codec;
    }

    void drain(Track& track)
    {
        while (true) {
            const int result = avcodec_receive_packet(track.codec, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return;
            check(result);
            av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
            packet->stream_index = track.stream->index;
            check(av_interleaved_write_frame(context, packet));
        }
    }

    void encode(Track& track, AVFrame* input)
    {
        check(avcodec_send_frame(track.codec, input));
        drain(track);
    }

    // Encodes `frames` held audio frames as one encoder frame.
    void encodeHeldAudio(Track& track, int frames)
    {
        av_frame_unref(frame);
        frame->nb_samples = frames;
        frame->format = track.codec->sample_fmt;
        frame->sample_rate = track.codec->sample_rate;
        check(av_channel_layout_copy(&frame->ch_layout, &track.codec->ch_layout));
        check(av_frame_get_buffer(frame, 0));
        const float* source = track.held.data();
        if (track.codec->sample_fmt == AV_SAMPLE_FMT_FLTP) {
            for (int c = 0; c < track.channels; ++c) {
                float* out = reinterpret_cast<float*>(frame->extended_data[c]);
                for (int i = 0; i < frames; ++i)
                    out[i] = source[size_t(i) * size_t(track.channels) + size_t(c)];
            }
        } else {
            std::copy(source, source + size_t(frames) * size_t(track.channels), reinterpret_cast<float*>(frame->data[0]));
        }
        track.held.erase(track.held.begin(), track.held.begin() + ptrdiff_t(frames) * track.channels);
        frame->pts = track.nextPts;
        track.nextPts += frames;
        encode(track, frame);
    }
};

MediaWriter::MediaWriter(const QString& path) : d(std::make_unique<State>())
{
    MediaInput::quietLibraryLog();
    d->path = path;
    d->packet = av_packet_alloc();
    d->frame = av_frame_alloc();
    if (!d->packet || !d->frame)
        throw std::bad_alloc();
    const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
    const AVOutputFormat* format = av_guess_format(nullptr, name.constData(), nullptr);
    if (!format || avformat_alloc_output_context2(&d->context, format, nullptr, nullptr) < 0)
        d->fail();
}

MediaWriter::~MediaWriter() = default;

int MediaWriter::addAudioTrack(const MediaAudioTrackSettings& settings)
{
    if (settings.channels < 1 || settings.channels > 64 || settings.sampleRate < 1 || !std::isfinite(settings.start)
        || settings.start < 0)
        d->fail();
    const bool pcm = settings.codec == MediaAudioCodec::pcmFloat;
    AVCodecContext* codec = d->openTrack(avcodec_find_encoder(pcm ? AV_CODEC_ID_PCM_F32LE : AV_CODEC_ID_AAC));
    Track& track = d->tracks.last();
    track.audio = true;
    track.channels = settings.channels;
    codec->sample_fmt = pcm ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_FLTP;
    codec->sample_rate = settings.sampleRate;
    av_channel_layout_default(&codec->ch_layout, settings.channels);
    codec->time_base = AVRational{1, settings.sampleRate};
    if (!pcm)
        codec->bit_rate = settings.bitRate;
    d->check(avcodec_open2(codec, codec->codec, nullptr));
    d->check(avcodec_parameters_from_context(track.stream->codecpar, codec));
    track.stream->time_base = codec->time_base;
    track.frameSize = codec->frame_size > 0 ? codec->frame_size : 1024;
    track.nextPts = qint64(std::llround(settings.start * settings.sampleRate));
    return int(d->tracks.size()) - 1;
}

int MediaWriter::addVideoTrack(const MediaVideoTrackSettings& settings)
{
    if (settings.width < 2 || settings.height < 2 || settings.width % 2 || settings.height % 2 || settings.frameRate < 1
        || !std::isfinite(settings.rotation))
        d->fail();
    AVCodecContext* codec = d->openTrack(avcodec_find_encoder(AV_CODEC_ID_H264));
    Track& track = d->tracks.last();
    codec->width = settings.width;
    codec->height = settings.height;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->time_base = AVRational{1, settings.frameRate};
    codec->framerate = AVRational{settings.frameRate, 1};
    codec->gop_size = 2 * settings.frameRate;
    codec->color_primaries = AVCOL_PRI_BT709;
    codec->color_trc = AVCOL_TRC_BT709;
    codec->colorspace = AVCOL_SPC_BT709;
    av_opt_set(codec->priv_data, "profile", "high", 0);
    d->check(avcodec_open2(codec, codec->codec, nullptr));
    d->check(avcodec_parameters_from_context(track.stream->codecpar, codec));
    track.stream->time_base = codec->time_base;
    track.stream->avg_frame_rate = codec->framerate;
    track.rotation = settings.rotation;
    track.scaler = sws_getContext(settings.width, settings.height, AV_PIX_FMT_BGRA, settings.width, settings.height,
                                  AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!track.scaler)
        d->fail();
    if (settings.rotation != 0) {
        auto* matrix = reinterpret_cast<int32_t*>(
            av_stream_new_side_data(track.stream, AV_PKT_DATA_DISPLAYMATRIX, sizeof(int32_t) * 9));
        if (!matrix)
            d->fail();
        av_display_rotation_set(matrix, settings.rotation); // takes the clockwise angle
    }
    return int(d->tracks.size()) - 1;
}

void MediaWriter::start()
{
    if (d->started || d->tracks.isEmpty())
        d->fail();
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const QByteArray url = "file:" + QFile::encodeName(QFileInfo(d->path).absoluteFilePath());
    const int opened = avio_open2(&d->context->pb, url.constData(), AVIO_FLAG_WRITE, nullptr, &options);
    av_dict_free(&options);
    d->check(opened);
    d->started = true;
    d->check(avformat_write_header(d->context, nullptr));
}

void MediaWriter::appendAudio(int number, const float* samples, qint64 frames)
{
    Track& track = d->track(number);
    if (!track.audio)
        d->fail();
    if (frames <= 0)
        return;
    track.held.insert(track.held.end(), samples, samples + frames * track.channels);
    while (qint64(track.held.size()) >= qint64(track.frameSize) * track.channels)
        d->encodeHeldAudio(track, track.frameSize);
}

void MediaWriter::appendVideoFrame(int number, const uchar* bgra, int bytesPerLine)
{
    Track& track = d->track(number);
    if (track.audio)
        d->fail();
    AVFrame* frame = d->frame;
    av_frame_unref(frame);
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = track.codec->width;
    frame->height = track.codec->height;
    d->check(av_frame_get_buffer(frame, 0));
    const uint8_t* source[1] = {bgra};
    const int strides[1] = {bytesPerLine};
    sws_scale(track.scaler, source, strides, 0, frame->height, frame->data, frame->linesize);
    frame->pts = track.nextPts++;
    d->encode(track, frame);
}

void MediaWriter::finish()
{
    if (!d->started || d->finished)
        d->fail();
    for (Track& track : d->tracks) {
        if (track.audio && !track.held.empty())
            d->encodeHeldAudio(track, int(track.held.size() / size_t(track.channels)));
        d->encode(track, nullptr);
    }
    d->finished = true;
    d->check(av_write_trailer(d->context));
    d->check(avio_closep(&d->context->pb));
}
