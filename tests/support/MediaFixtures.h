#pragma once

// Small media files made at run time for tests.

#include "platform/media/AudioFile.h"
#include "platform/media/MediaInput.h"
#include "platform/media/MediaWriter.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <QList>
#include <QString>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string_view>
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

// Frames that carry their index (0 to 255) as eight vertical stripes, white for a set bit (bit 0
// at the left), large enough to read back after lossy compression.
inline void paintIndex(QImage& picture, int index)
{
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = (index >> (x * 8 / width)) & 1 ? 0xffffffffu : 0xff000000u;
    }
}

// White in the top-left quarter of the picture, black elsewhere (for telling turns apart).
inline void paintCorner(QImage& picture, int)
{
    picture.fill(Qt::black);
    for (int y = 0; y < picture.height() / 2; ++y)
        for (int x = 0; x < picture.width() / 2; ++x)
            picture.setPixel(x, y, 0xffffffffu);
}

// The index painted by paintIndex, read from a picture of any size.
// The largest red, green or blue value of any pixel: at most a code value or two for a black frame.
inline int brightestChannel(const QImage& picture)
{
    int brightest = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            brightest = std::max({brightest, qRed(pixel), qGreen(pixel), qBlue(pixel)});
        }
    }
    return brightest;
}

inline int readIndex(const QImage& picture)
{
    int index = 0;
    for (int bit = 0; bit < 8; ++bit) {
        const QRgb pixel = picture.pixel((2 * bit + 1) * picture.width() / 16, picture.height() / 2);
        if (qGreen(pixel) > 128)
            index |= 1 << bit;
    }
    return index;
}

// A video file written with FFmpeg's libraries, for the cases the project's writer does not make
// (late starts, mirroring, other codecs, pixel formats and containers, GIF).
struct VideoSpec {
    int width = 128;
    int height = 64;
    int frameRate = 30;
    int frames = 30;
    double start = 0;     // presentation time of the first frame
    double rotation = 0;  // display matrix: degrees clockwise
    bool mirrored = false; // display matrix: mirrored left to right after the rotation
    const char* encoder = "libx264";
    const char* preset = "veryfast"; // libx264 only
    bool fixedBFrames = false;       // libx264 only: always bFrames between references, never fewer
    AVPixelFormat pixelFormat = AV_PIX_FMT_YUV420P;
    int keyInterval = 10;
    int bFrames = 2;
    bool closedGroups = false; // libx265: IDR key frames (libx264 makes them always)
    AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
    AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
    AVRational sampleAspect{0, 1}; // unset: square pixels
    // Paints frame `index` as opaque BGRA (QImage::Format_ARGB32); converted to pixelFormat.
    std::function<void(QImage&, int)> paint = paintIndex;
    // When set, writes frame `index` straight into the planes of pixelFormat instead.
    std::function<void(AVFrame*, int)> paintPlanes;
};

inline void writeVideo(const QString& path, const VideoSpec& spec)
{
    const auto check = [&](bool ok, const char* what) {
        if (!ok)
            throw std::runtime_error(std::string("writeVideo: ") + what + " for " + path.toStdString());
    };
    MediaInput::quietLibraryLog();
    const QByteArray name = path.toUtf8();
    AVFormatContext* context = nullptr;
    check(avformat_alloc_output_context2(&context, nullptr, nullptr, name.constData()) >= 0, "container");
    const AVCodec* encoder = avcodec_find_encoder_by_name(spec.encoder);
    check(encoder, "encoder");
    AVStream* stream = avformat_new_stream(context, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(encoder);
    codec->width = spec.width;
    codec->height = spec.height;
    codec->pix_fmt = spec.pixelFormat;
    codec->time_base = {1, spec.frameRate};
    codec->framerate = {spec.frameRate, 1};
    codec->gop_size = spec.keyInterval;
    codec->max_b_frames = spec.bFrames;
    codec->colorspace = spec.matrix;
    codec->color_range = spec.range;
    codec->sample_aspect_ratio = spec.sampleAspect;
    if (context->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (spec.closedGroups)
        codec->flags |= AV_CODEC_FLAG_CLOSED_GOP;
    if (std::string(spec.encoder) == "libx264") {
        av_opt_set(codec->priv_data, "preset", spec.preset, 0);
        // Key frames exactly every keyInterval frames, also where the picture changes completely.
        av_opt_set(codec->priv_data, "x264-params", spec.fixedBFrames ? "scenecut=0:b-adapt=0" : "scenecut=0", 0);
    }
    check(avcodec_open2(codec, encoder, nullptr) >= 0, "encoder settings");
    check(avcodec_parameters_from_context(stream->codecpar, codec) >= 0, "parameters");
    stream->time_base = codec->time_base;
    stream->sample_aspect_ratio = spec.sampleAspect;
    if (spec.rotation != 0 || spec.mirrored) {
        auto* matrix = reinterpret_cast<int32_t*>(
            av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, sizeof(int32_t) * 9));
        av_display_rotation_set(matrix, spec.rotation);
        if (spec.mirrored)
            av_display_matrix_flip(matrix, 1, 0);
    }
    check(avio_open(&context->pb, name.constData(), AVIO_FLAG_WRITE) >= 0, "file");
    check(avformat_write_header(context, nullptr) >= 0, "header");

    AVPacket* packet = av_packet_alloc();
    const auto drain = [&] {
        while (avcodec_receive_packet(codec, packet) == 0) {
            if (packet->duration <= 0)
                packet->duration = 1;
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(context, packet) >= 0, "packet");
        }
    };
    SwsContext* scaler = sws_getContext(spec.width, spec.height, AV_PIX_FMT_BGRA, spec.width, spec.height,
                                        spec.pixelFormat, SWS_POINT, nullptr, nullptr, nullptr);
    check(scaler, "scaler");
    QImage picture(spec.width, spec.height, QImage::Format_ARGB32);
    const qint64 first = std::llround(spec.start * spec.frameRate);
    for (int index = 0; index < spec.frames; ++index) {
        AVFrame* frame = av_frame_alloc();
        frame->format = spec.pixelFormat;
        frame->width = spec.width;
        frame->height = spec.height;
        check(av_frame_get_buffer(frame, 0) >= 0, "frame");
        if (spec.paintPlanes) {
            spec.paintPlanes(frame, index);
        } else {
            spec.paint(picture, index);
            const uint8_t* source[1] = {picture.constBits()};
            const int strides[1] = {int(picture.bytesPerLine())};
            sws_scale(scaler, source, strides, 0, spec.height, frame->data, frame->linesize);
        }
        frame->pts = first + index;
        check(avcodec_send_frame(codec, frame) >= 0, "encoding");
        av_frame_free(&frame);
        drain();
    }
    avcodec_send_frame(codec, nullptr);
    drain();
    check(av_write_trailer(context) >= 0, "trailer");
    sws_freeContext(scaler);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avio_closep(&context->pb);
    avformat_free_context(context);
}

// An audio-only file of interleaved float samples compressed by `encoder` (FFmpeg's name, e.g.
// "libmp3lame", "flac", "aac"), the container guessed from the file name.
inline void writeEncodedAudio(const QString& path, const char* encoder, int sampleRate, int channels,
                              const std::vector<float>& samples)
{
    const auto check = [&](bool ok, const char* what) {
        if (!ok)
            throw std::runtime_error(std::string("writeEncodedAudio: ") + what + " for " + path.toStdString());
    };
    MediaInput::quietLibraryLog();
    const QByteArray name = path.toUtf8();
    AVFormatContext* context = nullptr;
    check(avformat_alloc_output_context2(&context, nullptr, nullptr, name.constData()) >= 0, "container");
    const AVCodec* codecType = avcodec_find_encoder_by_name(encoder);
    check(codecType, "encoder");
    AVStream* stream = avformat_new_stream(context, nullptr);
    AVCodecContext* codec = avcodec_alloc_context3(codecType);
    codec->sample_rate = sampleRate;
    av_channel_layout_default(&codec->ch_layout, channels);
    // The encoder's own planar or packed format: float where it takes it, else 16 or 32 bit.
    const AVSampleFormat* formats = codecType->sample_fmts;
    codec->sample_fmt = formats ? formats[0] : AV_SAMPLE_FMT_FLT;
    codec->bit_rate = 192000;
    codec->time_base = {1, sampleRate};
    if (context->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    check(avcodec_open2(codec, codecType, nullptr) >= 0, "encoder settings");
    check(avcodec_parameters_from_context(stream->codecpar, codec) >= 0, "parameters");
    stream->time_base = codec->time_base;
    check(avio_open(&context->pb, name.constData(), AVIO_FLAG_WRITE) >= 0, "file");
    check(avformat_write_header(context, nullptr) >= 0, "header");
    AVPacket* packet = av_packet_alloc();
    const auto drain = [&] {
        while (avcodec_receive_packet(codec, packet) == 0) {
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(context, packet) >= 0, "packet");
        }
    };
    const qint64 total = qint64(samples.size()) / channels;
    const int block = codec->frame_size > 0 ? codec->frame_size : 1024;
    for (qint64 at = 0; at < total; at += block) {
        const int count = int(std::min<qint64>(block, total - at));
        AVFrame* frame = av_frame_alloc();
        frame->format = codec->sample_fmt;
        frame->sample_rate = sampleRate;
        frame->nb_samples = count;
        check(av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout) >= 0, "layout");
        check(av_frame_get_buffer(frame, 0) >= 0, "frame");
        const bool planar = av_sample_fmt_is_planar(codec->sample_fmt);
        const AVSampleFormat packed = av_get_packed_sample_fmt(codec->sample_fmt);
        for (int i = 0; i < count; ++i)
            for (int c = 0; c < channels; ++c) {
                const float value = std::clamp(samples[size_t((at + i) * channels + c)], -1.0f, 1.0f);
                const int slot = planar ? i : i * channels + c;
                uint8_t* plane = frame->extended_data[planar ? c : 0];
                if (packed == AV_SAMPLE_FMT_FLT)
                    reinterpret_cast<float*>(plane)[slot] = value;
                else if (packed == AV_SAMPLE_FMT_S16)
                    reinterpret_cast<int16_t*>(plane)[slot] = int16_t(std::lround(value * 32767));
                else if (packed == AV_SAMPLE_FMT_S32)
                    reinterpret_cast<int32_t*>(plane)[slot] = int32_t(std::lround(double(value) * 2147483647.0));
                else
                    check(false, "sample format");
            }
        frame->pts = at;
        check(avcodec_send_frame(codec, frame) >= 0, "encoding");
        av_frame_free(&frame);
        drain();
    }
    avcodec_send_frame(codec, nullptr);
    drain();
    check(av_write_trailer(context) >= 0, "trailer");
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avio_closep(&context->pb);
    avformat_free_context(context);
}

// Standard-definition wide footage: 720 × 576 stored pixels with a sample aspect ratio of 16:15,
// black with a white box (x 225, y 144, 270 × 288 stored) that any player shows as a square of
// 288 × 288 in a 768 × 576 picture.
inline VideoSpec anamorphicSquare(int frames = 25)
{
    VideoSpec spec;
    spec.width = 720;
    spec.height = 576;
    spec.frameRate = 25;
    spec.frames = frames;
    spec.sampleAspect = {16, 15};
    spec.preset = "ultrafast";
    spec.paint = [](QImage& picture, int) {
        picture.fill(Qt::black);
        for (int y = 144; y < 144 + 288; ++y)
            for (int x = 225; x < 225 + 270; ++x)
                picture.setPixel(x, y, 0xffffffff);
    };
    return spec;
}

// The bounds of the picture's light pixels (green above half), empty when there are none.
inline QRect lightBox(const QImage& picture)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGreen(picture.pixel(x, y)) > 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// One stream of a file as FFmpeg's libraries read it, with all its packets in file order.
struct StreamPackets {
    struct Packet {
        int64_t pts = 0;
        int64_t dts = 0;
        int64_t duration = 0;
        bool key = false;
        size_t hash = 0; // of the packet's bytes
    };
    AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
    AVCodecID codec = AV_CODEC_ID_NONE;
    int profile = 0;
    int format = -1;
    AVColorPrimaries primaries = AVCOL_PRI_UNSPECIFIED;
    AVColorTransferCharacteristic transfer = AVCOL_TRC_UNSPECIFIED;
    AVColorSpace matrix = AVCOL_SPC_UNSPECIFIED;
    AVColorRange range = AVCOL_RANGE_UNSPECIFIED;
    int width = 0;
    int height = 0;
    int sampleRate = 0;
    int channels = 0;
    int64_t bitRate = 0;
    AVRational timeBase{0, 1};
    int64_t duration = 0; // in timeBase, as the container declares it (after its edit list)
    std::vector<Packet> packets;
    size_t setup = 0; // hash of the codec's setup in the file's header
};

inline size_t bytesHash(const uint8_t* data, int size)
{
    return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(data), size_t(std::max(size, 0))));
}

inline std::vector<StreamPackets> readPackets(const QString& path)
{
    AVFormatContext* context = nullptr;
    const QByteArray name = path.toUtf8();
    if (avformat_open_input(&context, name.constData(), nullptr, nullptr) < 0)
        throw std::runtime_error("readPackets: cannot open " + path.toStdString());
    if (avformat_find_stream_info(context, nullptr) < 0)
        throw std::runtime_error("readPackets: no stream information in " + path.toStdString());
    std::vector<StreamPackets> streams(context->nb_streams);
    for (unsigned i = 0; i < context->nb_streams; ++i) {
        const AVStream* stream = context->streams[i];
        const AVCodecParameters* p = stream->codecpar;
        streams[i] = {p->codec_type, p->codec_id, p->profile, p->format, p->color_primaries, p->color_trc,
                      p->color_space, p->color_range, p->width, p->height, p->sample_rate, p->ch_layout.nb_channels,
                      p->bit_rate, stream->time_base, stream->duration, {}};
        streams[i].setup = bytesHash(p->extradata, p->extradata_size);
    }
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(context, packet) >= 0) {
        streams[size_t(packet->stream_index)].packets.push_back(
            {packet->pts, packet->dts, packet->duration, (packet->flags & AV_PKT_FLAG_KEY) != 0,
             bytesHash(packet->data, packet->size)});
        av_packet_unref(packet);
    }
    av_packet_free(&packet);
    avformat_close_input(&context);
    return streams;
}

} // namespace MediaFixtures
