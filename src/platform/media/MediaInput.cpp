#include "MediaInput.h"

#include "MediaError.h"

#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

// Demuxers of ordinary single media files (an animated GIF reads as a movie). Playlists (hls,
// dash), file lists (concat), image sequences and network demuxers are left out on purpose.
constexpr const char* allowedDemuxers =
    "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,mpegts,mpeg,mxf,dv,flv,wav,w64,caf,aiff,mp3,aac,flac,ogg,gif";

int stopRequested(void* flag)
{
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

double toSeconds(qint64 value, AVRational base)
{
    return double(value) * av_q2d(base);
}

} // namespace

QString MediaInput::unreadableMessage(const QString& path)
{
    return QStringLiteral("The file \u201c%1\u201d could not be opened as media.").arg(QFileInfo(path).fileName());
}

void MediaInput::quietLibraryLog()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

MediaInput::MediaInput(const QString& path, const std::atomic<bool>* stop) : m_path(path)
{
    quietLibraryLog();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (path.isEmpty() || !QFileInfo(absolute).isFile())
        throw MediaError(unreadableMessage(path));

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", allowedDemuxers, 0);
    // The "file:" prefix keeps a name with a colon from being taken as another protocol.
    const QByteArray url = "file:" + QFile::encodeName(absolute);
    if (stop) {
        m_context = avformat_alloc_context();
        if (!m_context) {
            av_dict_free(&options);
            throw MediaError(unreadableMessage(path));
        }
        m_context->interrupt_callback.callback = stopRequested;
        m_context->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(stop);
    }
    int result = avformat_open_input(&m_context, url.constData(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0) {
        m_context = nullptr;
        throw MediaError(unreadableMessage(path));
    }
    result = avformat_find_stream_info(m_context, nullptr);
    if (result < 0) {
        avformat_close_input(&m_context);
        throw MediaError(unreadableMessage(path));
    }

    for (unsigned i = 0; i < m_context->nb_streams; ++i) {
        const AVStream* stream = m_context->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            m_audioStreams.append(int(i));
        else if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            m_videoStreams.append(int(i));
    }
    if ((m_context->iformat->flags & AVFMT_TS_DISCONT) && m_context->start_time != AV_NOPTS_VALUE)
        m_origin = double(m_context->start_time) / AV_TIME_BASE;
}

MediaInput::~MediaInput()
{
    avformat_close_input(&m_context);
}

double MediaInput::streamSeconds(const AVStream* stream, qint64 timestamp) const
{
    if (timestamp == AV_NOPTS_VALUE)
        return 0;
    return toSeconds(timestamp, stream->time_base) - m_origin;
}

double MediaInput::duration() const
{
    double end = 0;
    if (m_context->duration != AV_NOPTS_VALUE && m_context->duration > 0) {
        end = double(m_context->duration) / AV_TIME_BASE;
        // The movie header's and the Matroska segment's duration already count from time 0;
        // elsewhere the container's duration counts from its first timestamp.
        const bool fromZero = std::strstr(m_context->iformat->name, "mov") != nullptr
                              || std::strstr(m_context->iformat->name, "matroska") != nullptr;
        if (!fromZero && m_context->start_time != AV_NOPTS_VALUE)
            end += double(m_context->start_time) / AV_TIME_BASE - m_origin;
        return std::max(end, 0.0);
    }
    for (unsigned i = 0; i < m_context->nb_streams; ++i) {
        const AVStream* stream = m_context->streams[i];
        if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0)
            continue;
        const double start = stream->start_time == AV_NOPTS_VALUE ? 0 : streamSeconds(stream, stream->start_time);
        end = std::max(end, start + toSeconds(stream->duration, stream->time_base));
    }
    return end;
}
