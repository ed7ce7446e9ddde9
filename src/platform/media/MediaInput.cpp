/*
 * Opens a local media file with FFmpeg, learns its streams and turns their timestamps into seconds
 * of asset time. Both constructors open the file, fill in the stream details and only then call
 * listStreams, which reads them. The details come from probing, or from an earlier input's
 * probed() when take() accepts them. The identity recorded while opening ties such saved details
 * to one state of the file. The object owns the FFmpeg context and closes it in its destructor.
 */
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
#include <vector>

#include <sys/stat.h>

namespace {

// Demuxers of ordinary single media files (an animated GIF reads as a movie). Playlists (hls,
// dash), file lists (concat), image sequences and network demuxers are left out on purpose.
constexpr const char* allowedDemuxers =
    "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,mpegts,mpeg,mxf,dv,flv,wav,w64,caf,aiff,mp3,aac,flac,ogg,gif";

// FFmpeg polls this while it waits for input or output; a nonzero answer makes the running call
// fail, which open() and probe() turn into a MediaError.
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

// Owns deep copies of the codec parameters, so it can outlive the input it came from. The inner
// Stream holds a bare pointer and frees nothing; this destructor frees each once, which is why
// copying the whole is forbidden.
struct MediaInput::Probed {
    struct Stream {
        AVCodecParameters* parameters = nullptr;
        AVRational timeBase{0, 1};
        AVRational averageFrameRate{0, 1};
        AVRational realFrameRate{0, 1};
        AVRational sampleAspect{0, 1};
        qint64 startTime = AV_NOPTS_VALUE;
        qint64 duration = AV_NOPTS_VALUE;
    };
    std::optional<FileIdentity> identity; // of the file probed
    QByteArray format;
    std::vector<Stream> streams;
    qint64 startTime = AV_NOPTS_VALUE;
    qint64 duration = AV_NOPTS_VALUE;
    qint64 bitRate = 0;

    Probed() = default;
    Probed(const Probed&) = delete;
    Probed& operator=(const Probed&) = delete;
    ~Probed()
    {
        for (Stream& stream : streams)
            avcodec_parameters_free(&stream.parameters);
    }
};

namespace {

// Containers whose header describes every stream, so that a file probed once opens again
// without a probe.
bool describedByHeader(const AVInputFormat* format)
{
    // FFmpeg names a demuxer by a comma-separated list of its formats, so the beginning of the
    // list is enough to tell these two families.
    const QByteArray name(format->name);
    return name.startsWith("mov,mp4") || name.startsWith("matroska");
}

} // namespace

MediaInput::MediaInput(const QString& path, const std::atomic<bool>* stop) : m_path(path)
{
    open(path, stop);
    probe();
    listStreams();
}

MediaInput::MediaInput(const QString& path, const std::shared_ptr<const Probed>& probed) : m_path(path)
{
    // No stop flag is passed, so this opening cannot be interrupted.
    open(path, nullptr);
    bool taken = false;
    try {
        taken = probed && take(*probed);
    } catch (...) {
        // A destructor does not run for an object whose constructor throws, so the context has to
        // be closed here.
        avformat_close_input(&m_context);
        throw;
    }
    if (!taken)
        probe();
    listStreams();
}

void MediaInput::probe()
{
    if (avformat_find_stream_info(m_context, nullptr) < 0) {
        avformat_close_input(&m_context);
        throw MediaError(unreadableMessage(m_path));
    }
}

bool MediaInput::take(const Probed& probed)
{
    // The test for a known identity comes first because two empty identities would compare equal
    // and let the details of an unidentified file through.
    if (!m_identity || probed.identity != m_identity || !describedByHeader(m_context->iformat)
        || probed.format != m_context->iformat->name || probed.streams.size() != m_context->nb_streams)
        return false;
    // Every stream is compared before anything is written, so a refusal leaves the context as
    // opened and ready for probe(). The time bases must agree because the saved start times and
    // durations are counted in them.
    for (unsigned i = 0; i < m_context->nb_streams; ++i) {
        const AVStream* stream = m_context->streams[i];
        const Probed::Stream& was = probed.streams[i];
        if (stream->codecpar->codec_type != was.parameters->codec_type
            || stream->codecpar->codec_id != was.parameters->codec_id || av_cmp_q(stream->time_base, was.timeBase) != 0)
            return false;
    }
    for (unsigned i = 0; i < m_context->nb_streams; ++i) {
        AVStream* stream = m_context->streams[i];
        const Probed::Stream& was = probed.streams[i];
        if (avcodec_parameters_copy(stream->codecpar, was.parameters) < 0)
            throw std::bad_alloc();
        stream->avg_frame_rate = was.averageFrameRate;
        stream->r_frame_rate = was.realFrameRate;
        stream->sample_aspect_ratio = was.sampleAspect;
        stream->start_time = was.startTime;
        stream->duration = was.duration;
    }
    // These container values are counted in AV_TIME_BASE units. They must be in place before
    // listStreams() derives the origin from the start time.
    m_context->start_time = probed.startTime;
    m_context->duration = probed.duration;
    m_context->bit_rate = probed.bitRate;
    return true;
}

std::shared_ptr<const MediaInput::Probed> MediaInput::probed() const
{
    if (!describedByHeader(m_context->iformat))
        return nullptr;
    auto probed = std::make_shared<Probed>();
    probed->identity = m_identity;
    probed->format = m_context->iformat->name;
    // Reserving up front means that push_back below need not allocate, so it cannot throw while
    // `copy` still holds parameters that nobody else would free.
    probed->streams.reserve(m_context->nb_streams);
    for (unsigned i = 0; i < m_context->nb_streams; ++i) {
        const AVStream* stream = m_context->streams[i];
        Probed::Stream copy;
        copy.parameters = avcodec_parameters_alloc();
        if (!copy.parameters || avcodec_parameters_copy(copy.parameters, stream->codecpar) < 0) {
            avcodec_parameters_free(&copy.parameters);
            throw std::bad_alloc();
        }
        copy.timeBase = stream->time_base;
        copy.averageFrameRate = stream->avg_frame_rate;
        copy.realFrameRate = stream->r_frame_rate;
        copy.sampleAspect = stream->sample_aspect_ratio;
        copy.startTime = stream->start_time;
        copy.duration = stream->duration;
        probed->streams.push_back(copy);
    }
    probed->startTime = m_context->start_time;
    probed->duration = m_context->duration;
    probed->bitRate = m_context->bit_rate;
    return probed;
}

void MediaInput::open(const QString& path, const std::atomic<bool>* stop)
{
    quietLibraryLog();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A directory or a missing file is refused here, before FFmpeg sees the path.
    if (path.isEmpty() || !QFileInfo(absolute).isFile())
        throw MediaError(unreadableMessage(path));

    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", allowedDemuxers, 0);
    // The "file:" prefix keeps a name with a colon from being taken as another protocol.
    const QByteArray url = "file:" + QFile::encodeName(absolute);
    // The interrupt callback must be set before opening to cover the opening itself, so the
    // context is allocated by hand. Without a flag the pointer stays null and avformat_open_input
    // allocates one.
    if (stop) {
        m_context = avformat_alloc_context();
        if (!m_context) {
            av_dict_free(&options);
            throw MediaError(unreadableMessage(path));
        }
        m_context->interrupt_callback.callback = stopRequested;
        m_context->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(stop);
    }
    // The file opened is the one named before and after opening; else it is not known.
    const std::optional<FileIdentity> before = identityOf(absolute);
    int result = avformat_open_input(&m_context, url.constData(), nullptr, &options);
    // After the call the dictionary holds the options that were not consumed, and it is freed on
    // success and failure alike. On failure FFmpeg has already freed the context, even one passed
    // in.
    av_dict_free(&options);
    if (result < 0) {
        m_context = nullptr;
        throw MediaError(unreadableMessage(path));
    }
    // A file replaced during the opening shows another inode or time, and the identity stays
    // empty. take() then refuses saved details and fileUnchanged() answers false for the life of
    // this input.
    if (identityOf(absolute) == before)
        m_identity = before;
}

std::optional<MediaInput::FileIdentity> MediaInput::identityOf(const QString& path)
{
    // stat follows symbolic links, so the identity is that of the file a link points to, and
    // redirecting the link counts as a change.
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(QFileInfo(path).absoluteFilePath()).constData(), &status) != 0)
        return std::nullopt;
    const auto nanoseconds = [](const timespec& time) { return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec; };
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino), qint64(status.st_size),
                        nanoseconds(status.st_mtim), nanoseconds(status.st_ctim)};
}

bool MediaInput::fileUnchanged() const
{
    return m_identity && identityOf(m_path) == m_identity;
}

void MediaInput::listStreams()
{
    // The lists hold container indexes, not positions among tracks of a kind: video, audio,
    // subtitle, audio gives video {0} and audio {1, 3}.
    for (unsigned i = 0; i < m_context->nb_streams; ++i) {
        const AVStream* stream = m_context->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
            m_audioStreams.append(int(i));
        else if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC))
            m_videoStreams.append(int(i));
    }
    // AV_TIME_BASE is a million units a second, so a transport stream starting at 1,400,000 gets
    // an origin of 1.4 s.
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
    // With an origin of 1.4 s, timestamp 216,000 in a 1/90,000 base is 2.4 s and becomes 1.0 s. A
    // timestamp before the origin comes out negative.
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
        // The start is added so that the result is an end position. A start of 0.5 s, a duration
        // of 10 s and an origin of 0 give 10.5 s; where the origin is the start itself, the two
        // cancel out.
        if (!fromZero && m_context->start_time != AV_NOPTS_VALUE)
            end += double(m_context->start_time) / AV_TIME_BASE - m_origin;
        return std::max(end, 0.0);
    }
    // Without a container duration the latest stream end counts: 0 + 9.5 s and 0.5 + 9.2 s give
    // 9.7 s. Streams of unknown length are passed over, and the result is 0 when none is left.
    for (unsigned i = 0; i < m_context->nb_streams; ++i) {
        const AVStream* stream = m_context->streams[i];
        if (stream->duration == AV_NOPTS_VALUE || stream->duration <= 0)
            continue;
        const double start = stream->start_time == AV_NOPTS_VALUE ? 0 : streamSeconds(stream, stream->start_time);
        end = std::max(end, start + toSeconds(stream->duration, stream->time_base));
    }
    return end;
}
