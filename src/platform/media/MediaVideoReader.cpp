#include "MediaVideoReader.h"

#include "MediaError.h"
#include "MediaInput.h"
#include "MediaStreamLimits.h"

#include "base/Cancellation.h"
#include "base/ScopeExit.h"

#include <QFileInfo>
#include <QThread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <iterator>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace {

constexpr qint64 unknownEnd = std::numeric_limits<qint64>::max();

// Without a key frame index, a jump further ahead than this seeks instead of decoding through.
constexpr double forwardWithoutIndexSeconds = 2.0;
// A key frame closer than this many frames past the last decoded frame is decoded through: a
// seek would skip nearly nothing and empty the decoder's pipeline.
constexpr int framesWorthASeek = 2;
// A key frame shown later than this past its index time is taken for an index that is off.
constexpr double maximumKeyLeadSeconds = 1.0;

struct Held {
    MediaVideoFrame frame;
    qint64 pts = 0; // stream time base
};

// Reads the bits of a NAL unit's payload, emulation prevention bytes left out.
class BitReader {
public:
    BitReader(const std::uint8_t* data, int size)
    {
        for (int i = 0; i < size; ++i) {
            if (i >= 2 && data[i] == 3 && data[i - 1] == 0 && data[i - 2] == 0)
                continue;
            m_bytes.push_back(data[i]);
        }
    }
    bool ok() const { return m_position <= 8 * qint64(m_bytes.size()); }
    unsigned bit()
    {
        const qint64 at = m_position++;
        return at < 8 * qint64(m_bytes.size()) ? (m_bytes[size_t(at / 8)] >> (7 - at % 8)) & 1 : 0;
    }
    unsigned bits(int count)
    {
        unsigned value = 0;
        while (count-- > 0)
            value = value << 1 | bit();
        return value;
    }
    // Exp-Golomb codes.
    unsigned ue()
    {
        int zeros = 0;
        while (bit() == 0 && zeros < 32 && ok())
            ++zeros;
        return zeros >= 32 ? 0 : (1u << zeros) - 1 + bits(zeros);
    }
    void se() { ue(); }

private:
    std::vector<std::uint8_t> m_bytes;
    qint64 m_position = 0;
};

// How a key frame starts its group of pictures.
enum class KeyStart {
    open,    // later pictures may refer to pictures before it, or it is not known
    closed,  // an IDR picture: nothing after it refers to a picture before it, and none shows before it
    leading, // an IDR picture with pictures decoded after it that show before it (HEVC's RADL)
};

// The NAL units of a packet: length-prefixed (`lengthSize` bytes) or, with 0, after start codes.
template<typename Take>
void forEachNal(const std::uint8_t* data, int size, int lengthSize, Take take)
{
    if (lengthSize > 0) {
        for (int at = 0; at + lengthSize <= size;) {
            qint64 length = 0;
            for (int i = 0; i < lengthSize; ++i)
                length = length << 8 | data[at + i];
            at += lengthSize;
            if (length <= 0 || at + length > size)
                return;
            if (!take(data + at, int(length)))
                return;
            at += int(length);
        }
        return;
    }
    int start = -1;
    for (int i = 0; i + 2 < size; ++i) {
        if (data[i] == 0 && data[i + 1] == 0 && data[i + 2] == 1) {
            if (start >= 0 && !take(data + start, i - start))
                return;
            start = i + 3;
            i += 2;
        }
    }
    if (start >= 0 && start < size)
        take(data + start, size - start);
}

// The length of the NAL units' size fields in the stream's packets (avcC, hvcC); 0 for start codes.
int nalLengthSize(const AVCodecParameters& parameters)
{
    const std::uint8_t* data = parameters.extradata;
    const int size = parameters.extradata_size;
    if (!data || size < 4 || (data[0] == 0 && data[1] == 0 && (data[2] == 1 || (data[2] == 0 && data[3] == 1))))
        return 0;
    if (parameters.codec_id == AV_CODEC_ID_H264 && size >= 5)
        return (data[4] & 3) + 1;
    if (parameters.codec_id == AV_CODEC_ID_HEVC && size >= 23)
        return (data[21] & 3) + 1;
    return -1;
}

// How the key frame in `packet` starts its group, from the type of its first picture slice.
KeyStart keyStart(const AVPacket& packet, const AVCodecParameters& parameters)
{
    const int lengthSize = nalLengthSize(parameters);
    if (lengthSize < 0 || !packet.data)
        return KeyStart::open;
    KeyStart start = KeyStart::open;
    forEachNal(packet.data, packet.size, lengthSize, [&](const std::uint8_t* nal, int length) {
        if (length < 1)
            return true;
        if (parameters.codec_id == AV_CODEC_ID_H264) {
            const int type = nal[0] & 0x1f;
            if (type == 5)
                start = KeyStart::closed;
            return type < 1 || type > 5; // until the first slice
        }
        if (parameters.codec_id == AV_CODEC_ID_HEVC) {
            const int type = (nal[0] >> 1) & 0x3f;
            if (type == 20) // IDR_N_LP
                start = KeyStart::closed;
            else if (type == 19) // IDR_W_RADL
                start = KeyStart::leading;
            return type >= 32; // until the first picture slice
        }
        return false;
    });
    return start;
}

// Whether the HEVC picture in `packet` leads its key frame: decoded after it, shown before it
// (RADL and RASL pictures, which may refer to pictures before the key frame).
bool leadingPicture(const AVPacket& packet, const AVCodecParameters& parameters)
{
    const int lengthSize = nalLengthSize(parameters);
    if (parameters.codec_id != AV_CODEC_ID_HEVC || lengthSize < 0 || !packet.data)
        return false;
    bool leading = false;
    forEachNal(packet.data, packet.size, lengthSize, [&](const std::uint8_t* nal, int length) {
        if (length < 1)
            return true;
        const int type = (nal[0] >> 1) & 0x3f;
        leading = type >= 6 && type <= 9;
        return type >= 32; // until the first picture slice
    });
    return leading;
}

// Whether an HEVC picture parameter set (NAL header included) has entropy coding sync on.
bool wavefrontParameters(const std::uint8_t* nal, int size)
{
    if (size < 3 || ((nal[0] >> 1) & 0x3f) != 34)
        return false;
    BitReader r(nal + 2, size - 2);
    r.ue(); // pps_pic_parameter_set_id
    r.ue(); // pps_seq_parameter_set_id
    r.bits(1 + 1 + 3 + 1 + 1); // dependent slices, output flag, extra slice header bits, sign hiding, cabac init
    r.ue();
    r.ue(); // default active reference indices
    r.se(); // init_qp_minus26
    r.bits(2); // constrained intra, transform skip
    if (r.bit()) // cu_qp_delta_enabled_flag
        r.ue();
    r.se();
    r.se(); // chroma qp offsets
    r.bits(1 + 1 + 1 + 1 + 1); // slice chroma offsets, weighted pred, bipred, transquant bypass, tiles
    const bool sync = r.bit();
    return r.ok() && sync;
}

// Whether the stream is HEVC whose parameter sets, in its codec configuration, code its pictures
// as wavefronts.
bool wavefrontStream(const AVCodecParameters& parameters)
{
    const std::uint8_t* data = parameters.extradata;
    const int size = parameters.extradata_size;
    if (parameters.codec_id != AV_CODEC_ID_HEVC || !data || size < 4)
        return false;
    bool found = false, all = true;
    const auto take = [&](const std::uint8_t* nal, int length) {
        if (length >= 3 && ((nal[0] >> 1) & 0x3f) == 34) {
            found = true;
            all = all && wavefrontParameters(nal, length);
        }
    };
    if (data[0] == 0 && data[1] == 0 && (data[2] == 1 || (data[2] == 0 && data[3] == 1))) {
        forEachNal(data, size, 0, [&](const std::uint8_t* nal, int length) {
            take(nal, length);
            return true;
        });
        return found && all;
    }
    // hvcC: arrays of length-prefixed units after a 23-byte header.
    if (size < 23)
        return false;
    int at = 23;
    for (int arrays = data[22]; arrays > 0 && at + 3 <= size; --arrays) {
        const int units = data[at + 1] << 8 | data[at + 2];
        at += 3;
        for (int u = 0; u < units && at + 2 <= size; ++u) {
            const int length = data[at] << 8 | data[at + 1];
            at += 2;
            if (at + length > size)
                return false;
            take(data + at, length);
            at += length;
        }
    }
    return found && all;
}

// The pictures of the decoders of one reader, from one store: a decoder that empties gives its
// pictures back for the one that takes over, where each would otherwise keep its own. Lays
// pictures out as FFmpeg's own allocator does.
class PictureStore {
public:
    PictureStore() = default;
    PictureStore(const PictureStore&) = delete;
    PictureStore& operator=(const PictureStore&) = delete;
    ~PictureStore() { clear(); }

    // Has `context` take its pictures from this store.
    void serve(AVCodecContext* context)
    {
        context->opaque = this;
        context->get_buffer2 = &PictureStore::picture;
    }

    // Lets the pictures go once their frames are gone; the next picture starts a new store.
    void clear()
    {
        std::lock_guard lock(mutex);
        release(layout);
    }

private:
    // 64: the widest vector loads the decoders make.
    static constexpr int alignment = 64;

    struct Layout {
        int format = AV_PIX_FMT_NONE;
        int width = 0;
        int height = 0;
        int linesize[4] = {};
        AVBufferPool* planes[4] = {};
    };

    static int picture(AVCodecContext* context, AVFrame* frame, int flags)
    {
        const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(AVPixelFormat(frame->format));
        auto* store = static_cast<PictureStore*>(context->opaque);
        if (!store || !format || (format->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL))
            || !(context->codec->capabilities & AV_CODEC_CAP_DR1))
            return avcodec_default_get_buffer2(context, frame, flags);
        return store->take(context, frame);
    }

    int take(AVCodecContext* context, AVFrame* frame)
    {
        std::lock_guard lock(mutex);
        if (layout.format != frame->format || layout.width != frame->width || layout.height != frame->height) {
            release(layout);
            if (!made(context, *frame, layout)) {
                release(layout);
                return AVERROR(ENOMEM);
            }
        }
        for (int i = 0; i < 4 && layout.planes[i]; ++i) {
            frame->buf[i] = av_buffer_pool_get(layout.planes[i]);
            if (!frame->buf[i]) {
                for (AVBufferRef*& buffer : frame->buf)
                    av_buffer_unref(&buffer);
                std::fill(std::begin(frame->data), std::end(frame->data), nullptr);
                return AVERROR(ENOMEM);
            }
            const auto address = reinterpret_cast<std::uintptr_t>(frame->buf[i]->data);
            frame->data[i] = frame->buf[i]->data + (alignment - address % alignment) % alignment;
            frame->linesize[i] = layout.linesize[i];
        }
        frame->extended_data = frame->data;
        return 0;
    }

    static bool made(AVCodecContext* context, const AVFrame& frame, Layout& out)
    {
        const auto format = AVPixelFormat(frame.format);
        int width = frame.width;
        int height = frame.height;
        int strideAlign[AV_NUM_DATA_POINTERS] = {};
        avcodec_align_dimensions2(context, &width, &height, strideAlign);
        int linesize[4] = {};
        for (bool aligned = false; !aligned;) {
            // Linesizes are not aligned one by one: some formats need one plane's twice another's.
            if (av_image_fill_linesizes(linesize, format, width) < 0)
                return false;
            width += width & ~(width - 1);
            aligned = true;
            for (int i = 0; i < 4; ++i)
                aligned = aligned && (strideAlign[i] <= 0 || linesize[i] % strideAlign[i] == 0);
        }
        ptrdiff_t linesizes[4];
        std::copy(std::begin(linesize), std::end(linesize), linesizes);
        size_t sizes[4] = {};
        if (av_image_fill_plane_sizes(sizes, format, height, linesizes) < 0)
            return false;
        out.format = format;
        out.width = frame.width;
        out.height = frame.height;
        for (int i = 0; i < 4 && sizes[i] > 0; ++i) {
            // As FFmpeg's: 16 bytes past the end for readers that overshoot, and room to align.
            out.linesize[i] = linesize[i];
            out.planes[i] = av_buffer_pool_init(sizes[i] + 16 + 2 * alignment - 1, av_buffer_allocz);
            if (!out.planes[i])
                return false;
        }
        return true;
    }

    // Pictures still out stay valid: each plane's pool goes with its last one.
    static void release(Layout& layout)
    {
        for (AVBufferPool*& plane : layout.planes)
            av_buffer_pool_uninit(&plane);
        layout = {};
    }

    std::mutex mutex;
    Layout layout;
};

} // namespace

MediaVideoThreading MediaVideoThreading::scattered()
{
    return {Kind::slice, std::clamp(QThread::idealThreadCount(), 1, 4)};
}

struct MediaVideoReader::State {
    MediaInput input;
    AVStream* stream = nullptr;
    const AVCodec* decoder = nullptr;
    MediaVideoThreading threading;
    AVCodecContext* codec = nullptr; // none while resting
    // Of the decoders of a stream that hands over (below), which take turns. Others keep FFmpeg's
    // allocator: with it, four previews of 2160p60 H.264 on frame threads peaked 0.3 GB lower.
    PictureStore pictures;
    // A frame threaded decoder empties only once the pictures in flight are decoded. For pictures
    // up to 1920 × 1088 a second decoder takes over at a seek while the first empties beside it,
    // and becomes the spare. Larger pictures in flight cost much memory, and their decoding
    // slows the other decoder's as much as the wait.
    AVCodecContext* spare = nullptr;
    std::future<void> spareEmptied;
    // A stream coded as wavefronts (`wavefronts`) decodes on slice threads after a seek, so that
    // the frame asked comes soonest, and hands over at the next key frame to frame threads, which
    // decode the same pictures in order for about a fifth less time. At a seek the slice threaded
    // decoder takes over again and the frame threaded one empties beside it. `idle` is the one
    // not in use, emptied: its pictures went back to `pictures` for the other. `outgoing`, during
    // a hand-over, is the slice threaded one giving out the pictures shown before the key frame
    // (an open group's leading pictures, which it decodes, included). Only paced reading hands
    // over (playback, not a drag of the playhead, which reads in order too but waits for each
    // frame it jumps to).
    bool handsOver = false;
    bool paced = false;
    bool running = false; // `codec` is the frame threaded decoder
    AVCodecContext* idle = nullptr;
    std::future<void> idleEmptied;
    AVCodecContext* outgoing = nullptr;
    bool outgoingTakes = false; // `outgoing` still takes the leading pictures of `handoverKey`
    AVPacket* handoverKey = nullptr; // an open group's key frame, for the frame threads after them
    qint64 handedOverThrough = AV_NOPTS_VALUE; // the last picture `outgoing` gave out
    bool inFlight = false; // pictures sent since the decoder was last emptied
    AVPacket* packet = nullptr;
    // A decoder holds each picture back until it has decoded the few after it that might show
    // earlier. The first answer after a seek does not wait for them across a key frame that
    // starts a closed group: the decoder empties of the pictures before the key frame, which is
    // held here, then starts again at it.
    AVPacket* heldKey = nullptr;
    std::optional<KeyStart> heldStart; // how the held key frame starts its group, while one is held
    bool sought = false; // since the last seek, nothing answered
    qint64 restartedAt = AV_NOPTS_VALUE; // every picture shown before it has come out (a held key frame's)
    AVFrame* decoded = nullptr;
    MediaTrackInfo info;

    qint64 originPts = 0;       // asset time 0
    qint64 startPts = 0;        // the first frame
    qint64 endPts = unknownEnd; // the track's end
    std::optional<Held> current; // the last frame handed out or passed, at or before the last asked time
    std::optional<Held> next;    // the frame decoded after it
    qint64 previousPts = AV_NOPTS_VALUE; // the frame that came out just before `current`, since the last seek
    std::optional<MediaTime> answered;   // the time `current` answered exactly, when it did
    bool inputEnded = false;
    bool drained = false;
    qint64 lastPts = AV_NOPTS_VALUE;
    qint64 decodedCount = 0;
    qint64 seekCount = 0;
    qint64 openings = 0;
    qint64 handOvers = 0;
    std::stop_token stop; // of the request under way

    // Leaving out pictures nobody is shown (see setSkipsUnshownFrames).
    bool skipUnshown = false;
    qint64 target = AV_NOPTS_VALUE;   // the time asked now
    qint64 lastTarget = AV_NOPTS_VALUE;
    qint64 step = 0;                  // between the times asked, while steady; 0 unknown
    qint64 stepSeen = 0;              // the last difference between two times asked
    qint64 nominalDuration = 0;       // one frame at the track's frame rate
    // Pictures sent to be left out that have not come out (since the last seek): a frame that
    // comes out after one shows that it was left out. Never an answer for a time they show.
    std::set<qint64> leftOut;
    qint64 decodeAllThrough = AV_NOPTS_VALUE; // nothing at or before it is left out
    // How far past its index time (a decoding time) a key frame shows, at most: pictures shown
    // before it but decoded after it (B-frames, open GOPs' leading pictures) put it later. Learnt
    // from the first frame out after each seek, so that a seek for a time just before a key frame
    // goes to the key frame before, not to it and then again.
    qint64 keyLead = 0;
    qint64 landedAt = AV_NOPTS_VALUE; // the index time of the key frame at or before the last seek

    State(const QString& path, const std::shared_ptr<const MediaInput::Probed>& probed) : input(path, probed) {}

    ~State()
    {
        freeDecoders();
        av_packet_free(&packet);
        av_packet_free(&heldKey);
        av_packet_free(&handoverKey);
        av_frame_free(&decoded);
    }

    QString fileName() const { return QFileInfo(input.path()).fileName(); }

    [[noreturn]] void fail() const
    {
        throw MediaError(QStringLiteral("The video of \u201c%1\u201d could not be decoded.").arg(fileName()));
    }

    [[noreturn]] void pastEnd(MediaTime time) const
    {
        throw MediaError(QStringLiteral("The video of \u201c%1\u201d has no frame at %2 s.")
                             .arg(fileName(), QString::number(time.seconds(), 'g', 10)));
    }

    qint64 ptsOfSeconds(double seconds) const { return qint64(std::llround(seconds / av_q2d(stream->time_base))); }

    // The stream timestamp of `time`. Half a MediaTime tick and half a unit of the stream's time
    // base are allowed for, so that a frame's rounded timestamp still answers its exact time.
    qint64 ptsAt(MediaTime time) const
    {
        return av_rescale_q_rnd(2 * time.value + 1, AVRational{1, 2 * int(MediaTime::timescale)}, stream->time_base,
                                AV_ROUND_NEAR_INF)
               + originPts;
    }

    MediaTime timeOf(qint64 pts) const { return MediaTime::fromSeconds(input.streamSeconds(stream, pts)); }

    // The last time whose frame comes before the picture at `pts`.
    MediaTime lastTimeBefore(qint64 pts) const
    {
        MediaTime time{av_rescale_q(pts - originPts, stream->time_base, AVRational{1, int(MediaTime::timescale)})};
        while (ptsAt(time) >= pts)
            --time.value;
        while (ptsAt(MediaTime{time.value + 1}) < pts)
            ++time.value;
        return time;
    }

    // Whether no picture sent to be left out lies after `from` and before `to`.
    bool noneLeftOutBetween(qint64 from, qint64 to) const
    {
        const auto first = leftOut.upper_bound(from);
        return first == leftOut.end() || *first >= to;
    }

    // `candidate`, which came out of the decoder just after the current frame, becomes it.
    void advance(Held&& candidate)
    {
        previousPts = current ? current->pts : AV_NOPTS_VALUE;
        current = std::move(candidate);
    }

    void open(int videoTrack, MediaVideoThreading threading)
    {
        const QList<int>& streams = input.videoStreams();
        if (videoTrack < 0 || videoTrack >= streams.size())
            throw MediaError(QStringLiteral("The file \u201c%1\u201d has no readable video.").arg(fileName()));
        AVFormatContext* context = input.context();
        const int index = streams.at(videoTrack);
        stream = context->streams[index];
        MediaStreamLimits::check(input, index);
        for (unsigned i = 0; i < context->nb_streams; ++i)
            context->streams[i]->discard = int(i) == index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
        info = MediaAsset::track(input, index);

        decoder = avcodec_find_decoder(stream->codecpar->codec_id);
        this->threading = threading;
        handsOver = threading.kind == MediaVideoThreading::Kind::frame && threading.wavefronts
                    && wavefrontStream(*stream->codecpar);
        openDecoder();
        packet = av_packet_alloc();
        heldKey = av_packet_alloc();
        handoverKey = av_packet_alloc();
        decoded = av_frame_alloc();
        if (!packet || !heldKey || !handoverKey || !decoded)
            throw std::bad_alloc();

        originPts = ptsOfSeconds(input.origin());
        if (info.frameRate > 0)
            nominalDuration = ptsOfSeconds(1 / info.frameRate);
        startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : originPts;
        if (info.duration > 0)
            endPts = ptsOfSeconds(info.end()) + originPts;
    }

    void freeDecoders()
    {
        if (spareEmptied.valid())
            spareEmptied.wait();
        spareEmptied = {};
        if (idleEmptied.valid())
            idleEmptied.wait();
        idleEmptied = {};
        avcodec_free_context(&spare);
        avcodec_free_context(&idle);
        avcodec_free_context(&outgoing);
        avcodec_free_context(&codec);
        pictures.clear();
        endHandover();
        running = false;
        inFlight = false;
        dropHeldKey();
    }

    void endHandover()
    {
        outgoingTakes = false;
        if (handoverKey)
            av_packet_unref(handoverKey);
        handedOverThrough = AV_NOPTS_VALUE;
    }

    // At the key frame in `key`, read in order, the frame threaded decoder takes over: from it on
    // for a closed group; for an open one, from the first picture after its leading ones, which the
    // slice threaded decoder decodes with the key frame.
    void beginHandover(AVPacket* key)
    {
        AVCodecContext* runner = idle;
        idle = nullptr;
        if (idleEmptied.valid())
            idleEmptied.wait();
        idleEmptied = {};
        if (!runner)
            runner = openedDecoder(false);
        outgoing = codec;
        codec = runner;
        running = true;
        ++handOvers;
        inFlight = false;
        if (keyStart(*key, *stream->codecpar) == KeyStart::open) {
            if (av_packet_ref(handoverKey, key) < 0)
                throw std::bad_alloc();
            outgoingTakes = true;
            passOn(outgoing, key);
            return;
        }
        if (avcodec_send_packet(outgoing, nullptr) < 0)
            fail();
        passOn(codec, key);
    }

    // The leading pictures are past: the slice threaded decoder empties, the frame threads start
    // at the key frame (whose picture it gave out already).
    void closeOutgoing()
    {
        outgoingTakes = false;
        if (avcodec_send_packet(outgoing, nullptr) < 0)
            fail();
        codec->skip_frame = AVDISCARD_DEFAULT;
        const int result = avcodec_send_packet(codec, handoverKey);
        av_packet_unref(handoverKey);
        inFlight = true;
        if (result < 0 && result != AVERROR_INVALIDDATA)
            fail();
    }

    // The pictures before the key frame are all out: the slice threaded decoder rests emptied.
    void finishHandover()
    {
        avcodec_flush_buffers(outgoing);
        idle = outgoing;
        outgoing = nullptr;
    }

    // A seek: the slice threaded decoder takes it, the frame threaded one empties beside it.
    void leaveRunner()
    {
        AVCodecContext* seeker = outgoing ? outgoing : idle;
        outgoing = nullptr;
        avcodec_flush_buffers(seeker);
        AVCodecContext* runner = codec;
        codec = seeker;
        idle = runner;
        running = false;
        endHandover();
        idleEmptied = std::async(std::launch::async, [runner] { avcodec_flush_buffers(runner); });
        inFlight = false;
    }

    void dropHeldKey()
    {
        if (heldKey)
            av_packet_unref(heldKey);
        heldStart.reset();
        restartedAt = AV_NOPTS_VALUE;
    }

    // Drops the frames held; the next frame seeks.
    void forgetFrames()
    {
        av_frame_unref(decoded);
        current.reset();
        next.reset();
        previousPts = AV_NOPTS_VALUE;
        answered.reset();
        leftOut.clear();
    }

    // Opens the decoder, unless it is open.
    void openDecoder()
    {
        if (codec)
            return;
        codec = openedDecoder();
    }

    static bool smallPictures(const AVCodecParameters& parameters)
    {
        return qint64(parameters.width) * parameters.height <= qint64(1920) * 1088;
    }

    // Empties the decoder of the pictures sent to it, for a seek. `mayOpenSpare`: else the
    // spare takes over only when it is open already.
    void emptyDecoder(bool mayOpenSpare = true)
    {
        dropHeldKey();
        if (running) {
            leaveRunner();
            return;
        }
        if (!inFlight || codec->active_thread_type != FF_THREAD_FRAME || !smallPictures(*stream->codecpar)
            || (!spare && !mayOpenSpare)) {
            avcodec_flush_buffers(codec);
            inFlight = false;
            return;
        }
        if (spareEmptied.valid())
            spareEmptied.wait();
        else if (!spare)
            spare = openedDecoder();
        std::swap(codec, spare);
        spareEmptied = std::async(std::launch::async, [emptied = spare] { avcodec_flush_buffers(emptied); });
        inFlight = false;
    }

    // `wavefronts`: on slice threads, for a stream that hands over (else on frame threads).
    AVCodecContext* openedDecoder(bool wavefronts = true)
    {
        AVCodecContext* context = decoder ? avcodec_alloc_context3(decoder) : nullptr;
        if (!context || avcodec_parameters_to_context(context, stream->codecpar) < 0) {
            avcodec_free_context(&context);
            throw MediaError(QStringLiteral("The file \u201c%1\u201d has no readable video.").arg(fileName()));
        }
        context->pkt_timebase = stream->time_base;
        if (handsOver)
            pictures.serve(context);
        // The decoder refuses a picture larger than the limits, whatever its header said.
        context->max_pixels = MediaStreamLimits::maximumFramePixels;
        const AVCodecParameters& parameters = *stream->codecpar;
        const bool small = smallPictures(parameters);
        const int threads = small && threading.smallPictureThreads > threading.threads && threading.threads > 0
                                ? threading.smallPictureThreads
                                : threading.threads;
        context->thread_count = std::max(threads, 0);
        if (handsOver && !wavefronts && threading.handOverThreads > 0)
            context->thread_count = threading.handOverThreads;
        context->thread_type =
            threading.kind == MediaVideoThreading::Kind::frame ? FF_THREAD_FRAME | FF_THREAD_SLICE : FF_THREAD_SLICE;
        if (handsOver && wavefronts) {
            context->thread_type = FF_THREAD_SLICE;
            if (threading.wavefrontThreads > threads && threads > 0)
                context->thread_count = threading.wavefrontThreads;
        }
        if (avcodec_open2(context, decoder, nullptr) < 0) {
            avcodec_free_context(&context);
            throw MediaError(QStringLiteral("The file \u201c%1\u201d has no readable video.").arg(fileName()));
        }
        ++openings;
        return context;
    }

    // The frame in display pixels: stretched across by the track's pixel aspect.
    MediaVideoFrame displayPixels(MediaVideoFrame frame) const
    {
        if (info.pixelAspect == 1)
            return frame;
        const int width = int(std::lround(frame.width() * info.pixelAspect));
        try {
            return frame.resized(width, frame.height());
        } catch (const MediaError&) {
            fail();
        }
    }

    // The time the picture just received carries, if any.
    qint64 receivedPts() const
    {
        return decoded->best_effort_timestamp != AV_NOPTS_VALUE ? decoded->best_effort_timestamp : decoded->pts;
    }

    // The picture just received, as the next frame.
    Held taken()
    {
        qint64 pts = receivedPts();
        if (pts == AV_NOPTS_VALUE)
            pts = lastPts == AV_NOPTS_VALUE ? startPts : lastPts + std::max<qint64>(decoded->pkt_duration, 1);
        lastPts = pts;
        if (landedAt != AV_NOPTS_VALUE) {
            if (pts > landedAt && pts - landedAt <= ptsOfSeconds(maximumKeyLeadSeconds))
                keyLead = std::max(keyLead, pts - landedAt);
            landedAt = AV_NOPTS_VALUE;
        }
        leftOut.erase(pts);
        restartedAt = AV_NOPTS_VALUE;
        ++decodedCount;
        return {displayPixels(MediaVideoFrame::adopt(decoded, timeOf(pts))), pts};
    }

    // The next frame out of the decoder; false at the end of the track.
    bool receive(Held& out)
    {
        Cancellation::check(stop);
        while (true) {
            int result = 0;
            if (outgoing) {
                // A hand-over: the pictures before the key frame come first.
                result = avcodec_receive_frame(outgoing, decoded);
                if (result == 0) {
                    out = taken();
                    handedOverThrough = out.pts;
                    return true;
                }
                if (result == AVERROR_EOF)
                    finishHandover();
                else if (result != AVERROR(EAGAIN) || !outgoingTakes)
                    fail();
            }
            if (!outgoingTakes) {
                result = avcodec_receive_frame(codec, decoded);
                if (result == 0) {
                    const qint64 pts = receivedPts();
                    // An open group's key frame, given out already before the frame threads had it.
                    if (handedOverThrough != AV_NOPTS_VALUE && pts != AV_NOPTS_VALUE && pts <= handedOverThrough) {
                        av_frame_unref(decoded);
                        continue;
                    }
                    handedOverThrough = AV_NOPTS_VALUE;
                    out = taken();
                    return true;
                }
            } else {
                result = AVERROR(EAGAIN);
            }
            if (result == AVERROR_EOF && heldStart) {
                // Every picture before the held key frame came out: it starts the decoder again.
                avcodec_flush_buffers(codec);
                const bool leading = *heldStart == KeyStart::leading;
                heldStart.reset();
                const qint64 keyPts = heldKey->pts;
                result = send(heldKey);
                av_packet_unref(heldKey);
                if (result < 0 && result != AVERROR_INVALIDDATA && result != AVERROR(EAGAIN))
                    fail();
                if (!leading && lastPts != AV_NOPTS_VALUE) {
                    restartedAt = keyPts;
                    return false;
                }
                continue;
            }
            if (result == AVERROR_EOF || (result == AVERROR(EAGAIN) && inputEnded)) {
                drained = true;
                return false;
            }
            if (result != AVERROR(EAGAIN))
                fail();

            // A frame threaded decoder takes several packets before it answers the first frame
            // after a seek: a stop is heard between packets too.
            Cancellation::check(stop);
            result = av_read_frame(input.context(), packet);
            if (result == AVERROR_EOF || (result < 0 && input.context()->pb && avio_feof(input.context()->pb))) {
                if (outgoingTakes)
                    closeOutgoing();
                if (avcodec_send_packet(codec, nullptr) < 0)
                    fail();
                inputEnded = true;
                continue;
            }
            if (result < 0)
                fail();
            if (packet->stream_index != stream->index) {
                av_packet_unref(packet);
                continue;
            }
            if (outgoingTakes) {
                if (leadingPicture(*packet, *stream->codecpar)) {
                    passOn(outgoing, packet);
                    av_packet_unref(packet);
                    continue;
                }
                closeOutgoing();
            } else if (handsOver && paced && !running && !sought && !heldStart && (packet->flags & AV_PKT_FLAG_KEY)) {
                beginHandover(packet);
                av_packet_unref(packet);
                continue;
            }
            if (const std::optional<KeyStart> start = keyToHold(*packet)) {
                av_packet_move_ref(heldKey, packet);
                heldStart = start;
                if (avcodec_send_packet(codec, nullptr) < 0)
                    fail();
                continue;
            }
            passOn(codec, packet);
            av_packet_unref(packet);
        }
    }

    // Sends a packet to a decoder. A picture the codec may leave out is not decoded when no
    // time asked falls in it.
    int send(AVCodecContext* to, AVPacket* p)
    {
        const bool leaveOut = skipUnshown && !wanted(*p);
        to->skip_frame = leaveOut ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        if (leaveOut)
            leftOut.insert(p->pts);
        inFlight = true;
        return avcodec_send_packet(to, p);
    }

    int send(AVPacket* p) { return send(codec, p); }

    // As send; a damaged packet is dropped, the frames around it still decode.
    void passOn(AVCodecContext* to, AVPacket* p)
    {
        const int result = send(to, p);
        if (result < 0 && result != AVERROR_INVALIDDATA && result != AVERROR(EAGAIN))
            fail();
    }

    // How the packet starts its group when it is a key frame to hold back while the decoder
    // empties (see `heldKey`): the first answer after a seek shows before it and has not come out.
    std::optional<KeyStart> keyToHold(const AVPacket& p) const
    {
        if (!sought || !inFlight || heldStart || !(p.flags & AV_PKT_FLAG_KEY) || p.pts == AV_NOPTS_VALUE
            || target == AV_NOPTS_VALUE || p.pts <= target || (current && current->pts > target))
            return std::nullopt;
        const KeyStart start = keyStart(p, *stream->codecpar);
        return start == KeyStart::open ? std::nullopt : std::optional(start);
    }

    // Notes the time asked now, and the step between the times asked while it stays the same.
    void asked(qint64 time)
    {
        if (lastTarget != AV_NOPTS_VALUE) {
            const qint64 difference = time - lastTarget;
            step = difference > 0 && difference == stepSeen ? difference : 0;
            stepSeen = difference;
        }
        lastTarget = time;
        target = time;
    }

    // Whether some time asked, now or (with a steady step) next, shows the packet's picture, its
    // time span taken from a tick early. A picture whose span is not known, or not one frame at
    // the track's rate, is always wanted.
    bool wanted(const AVPacket& p) const
    {
        if (p.pts == AV_NOPTS_VALUE || target == AV_NOPTS_VALUE || nominalDuration <= 0)
            return true;
        if (decodeAllThrough != AV_NOPTS_VALUE && p.pts <= decodeAllThrough)
            return true;
        const qint64 duration = p.duration > 0 ? p.duration : nominalDuration;
        if (std::abs(duration - nominalDuration) * 10 > nominalDuration)
            return true;
        const qint64 first = p.pts - 1, end = p.pts + duration; // [first, end)
        if (target >= first && target < end)
            return true;
        if (end <= target || step <= 0)
            return end > target;
        // The first time target + k × step at or after `first`.
        const qint64 k = (first - target + step - 1) / step;
        return target + k * step < end;
    }

    // The index entry of the key frame at or before `pts` by index time; none without an index.
    const AVIndexEntry* keyFrameAtOrBefore(qint64 pts) const
    {
        const int entry = av_index_search_timestamp(stream, pts, AVSEEK_FLAG_BACKWARD);
        return entry >= 0 ? avformat_index_get_entry(stream, entry) : nullptr;
    }

    // Moves the input to the key frame at or before `target` and empties the decoder.
    void seek(qint64 target)
    {
        AVFormatContext* context = input.context();
        int result = av_seek_frame(context, stream->index, target, AVSEEK_FLAG_BACKWARD);
        if (result < 0)
            result = avformat_seek_file(context, stream->index, std::numeric_limits<qint64>::min(), target, target, 0);
        if (result < 0)
            fail();
        const AVIndexEntry* key = keyFrameAtOrBefore(target);
        landedAt = key ? key->timestamp : AV_NOPTS_VALUE;
        emptyDecoder();
        sought = true;
        current.reset();
        next.reset();
        previousPts = AV_NOPTS_VALUE;
        leftOut.clear();
        inputEnded = false;
        drained = false;
        lastPts = AV_NOPTS_VALUE;
        ++seekCount;
    }

    // Whether a picture after the current frame and at or before `target` was left out: then
    // the current frame does not show `target`. Called once a later frame came out, or drained.
    bool leftOutBefore(qint64 target) const
    {
        const auto first = leftOut.upper_bound(current->pts);
        return first != leftOut.end() && *first <= target;
    }

    // The answer for `target` when the frames at hand settle it.
    std::optional<MediaVideoFrame> held(qint64 target) const
    {
        if (!current || current->pts > target)
            return std::nullopt;
        if (current->pts == target)
            return current->frame;
        if ((next && next->pts > target) || (!next && (drained || target < restartedAt)))
            return leftOutBefore(target) ? std::nullopt : std::optional(current->frame);
        return std::nullopt;
    }

    // Whether the key frame at or before `target` lies far enough past the current frame that
    // seeking to it skips decoding.
    bool keyFrameAhead(qint64 target) const
    {
        const AVIndexEntry* key = keyFrameAtOrBefore(target - keyLead);
        if (!key)
            return target - current->pts > ptsOfSeconds(forwardWithoutIndexSeconds);
        const double frameSeconds = info.frameRate > 0 ? 1 / info.frameRate : 1 / 30.0;
        return key->timestamp > current->pts + ptsOfSeconds(framesWorthASeek * frameSeconds);
    }

    // Decodes forward to the frame shown at `target` (at or after the first frame's time), or
    // to the first frame inside `window` (lowest and highest timestamp) when one is given.
    MediaVideoFrame decodeTo(qint64 target, std::optional<std::pair<qint64, qint64>> window = std::nullopt)
    {
        bool atStart = false;
        qint64 back = ptsOfSeconds(1.0);
        const auto seekFor = [&](qint64 to) {
            // A time shown before the key frame whose index time comes before it (one of the
            // pictures decoded after it): a seek there lands on that key frame, past the time.
            const AVIndexEntry* key = keyFrameAtOrBefore(to);
            if (key && key->timestamp + keyLead > to)
                to -= keyLead;
            atStart = to <= startPts;
            seek(std::max(to, startPts));
        };
        // The picture shown at `target` was left out: decoded again, leaving nothing out up to it.
        const auto again = [&] {
            decodeAllThrough = target;
            seekFor(target);
        };
        if (!current || current->pts > target || keyFrameAhead(target))
            seekFor(target);
        else if (((next && next->pts > target) || (!next && drained)) && leftOutBefore(target))
            again();
        while (true) {
            Held candidate;
            if (next) {
                candidate = std::move(*next);
                next.reset();
            } else if (!receive(candidate)) {
                if (restartedAt != AV_NOPTS_VALUE) {
                    // The pictures before a key frame all came out; the key frame's follow.
                    if (!current || current->pts > target || target >= restartedAt)
                        continue;
                    if (leftOutBefore(target)) {
                        again();
                        continue;
                    }
                    return current->frame;
                }
                if (current && leftOutBefore(target)) {
                    again();
                    continue;
                }
                if (current)
                    return current->frame; // the last frame
                if (atStart)
                    fail(); // nothing decodes at all
                seekFor(target - back);
                back *= 4;
                continue;
            }
            if (window && candidate.pts >= window->first && candidate.pts <= window->second) {
                advance(std::move(candidate));
                return current->frame;
            }
            if (candidate.pts <= target) {
                advance(std::move(candidate));
                if (current->pts == target)
                    return current->frame;
                continue;
            }
            if (current) {
                next = std::move(candidate);
                if (leftOutBefore(target)) {
                    again();
                    continue;
                }
                return current->frame;
            }
            // Nothing at or before the target since the seek: the first frame of the track, or
            // a key frame that shows later than it decodes; then start earlier.
            if (atStart) {
                startPts = std::max(startPts, candidate.pts);
                advance(std::move(candidate));
                return current->frame;
            }
            seekFor(target - back);
            back *= 4;
        }
    }

    MediaVideoFrame frameAt(MediaTime time, std::optional<std::pair<qint64, qint64>> window = std::nullopt)
    {
        answered.reset();
        MediaVideoFrame frame = answer(time, window);
        if (!window)
            answered = time;
        return frame;
    }

    MediaVideoFrame answer(MediaTime time, std::optional<std::pair<qint64, qint64>> window)
    {
        openDecoder();
        qint64 target = ptsAt(time);
        if (target >= endPts)
            pastEnd(time);
        target = std::max(target, startPts);
        asked(target);
        decodeAllThrough = AV_NOPTS_VALUE;
        if (current)
            leftOut.erase(leftOut.begin(), leftOut.upper_bound(current->pts));
        if (auto frame = held(target)) {
            // Without a stated end, the track ends with its last frame.
            if (endPts == unknownEnd && drained && !next
                && target >= current->pts + std::max<qint64>(current->frame.avFrame()->pkt_duration, 1))
                pastEnd(time);
            return *frame;
        }
        return decodeTo(target, window);
    }

    MediaVideoFrame frameNear(MediaTime time, MediaTime before, MediaTime after)
    {
        if (before.value <= 0 && after.value <= 0)
            return frameAt(time);
        answered.reset();
        openDecoder();
        target = AV_NOPTS_VALUE; // every picture counts on the way to the window
        const qint64 target = ptsAt(time);
        if (target >= endPts)
            pastEnd(time);
        const qint64 low = ptsAt(time - std::max(before, MediaTime{}));
        const qint64 high = std::min(ptsAt(time + std::max(after, MediaTime{})), endPts - 1);
        const auto inside = [&](qint64 pts) { return pts >= low && pts <= high; };
        if (current && inside(current->pts))
            return current->frame;
        if (next && inside(next->pts)) {
            advance(std::move(*next));
            next.reset();
            return current->frame;
        }
        // Index timestamps may be decoding times, at or before the key frame's presentation time;
        // seeking goes by presentation time, to the key frame at or before `high`.
        const AVIndexEntry* key = keyFrameAtOrBefore(high);
        if (key && key->timestamp >= low) {
            seek(high);
            Held candidate;
            if (receive(candidate)) {
                if (inside(candidate.pts)) {
                    advance(std::move(candidate));
                    return current->frame;
                }
                if (candidate.pts <= target)
                    advance(std::move(candidate));
            }
        }
        return frameAt(time, std::pair{low, high});
    }
};

MediaVideoReader::MediaVideoReader(const QString& path, int videoTrack, MediaVideoThreading threading)
    : MediaVideoReader(path, videoTrack, threading, nullptr)
{
}

MediaVideoReader::MediaVideoReader(const QString& path, int videoTrack, MediaVideoThreading threading,
                                   const std::shared_ptr<const MediaInput::Probed>& probed)
    : d(std::make_unique<State>(path, probed))
{
    d->open(videoTrack, threading);
}

std::shared_ptr<const MediaInput::Probed> MediaVideoReader::probed() const
{
    return d->input.probed();
}

MediaVideoReader::~MediaVideoReader() = default;

const QString& MediaVideoReader::path() const
{
    return d->input.path();
}

const MediaTrackInfo& MediaVideoReader::track() const
{
    return d->info;
}

MediaVideoFrame MediaVideoReader::frame(MediaTime time)
{
    MediaVideoFrame frame = d->frameAt(time);
    d->sought = false;
    return frame;
}

MediaVideoFrame MediaVideoReader::frame(MediaTime time, MediaTime before, MediaTime after, std::stop_token stop)
{
    d->stop = std::move(stop);
    ScopeExit forget([this] { d->stop = {}; });
    MediaVideoFrame frame = d->frameNear(time, before, after);
    d->sought = false;
    return frame;
}

void MediaVideoReader::setSkipsUnshownFrames(bool skip)
{
    d->skipUnshown = skip;
}

void MediaVideoReader::setPaced(bool paced)
{
    d->paced = paced;
}

MediaVideoThreading::Kind MediaVideoReader::threadingKind() const
{
    d->openDecoder();
    return d->codec->active_thread_type == FF_THREAD_FRAME ? MediaVideoThreading::Kind::frame
                                                           : MediaVideoThreading::Kind::slice;
}

MediaVideoReader::Shown MediaVideoReader::lastShown() const
{
    Shown shown;
    if (!d->current)
        return shown;
    const qint64 pts = d->current->pts;
    shown.through = std::max(d->current->frame.time(), d->answered.value_or(MediaTime{}));
    if (d->next && d->noneLeftOutBetween(pts, d->next->pts))
        shown.through = std::max(shown.through, d->lastTimeBefore(d->next->pts));
    if (d->previousPts != AV_NOPTS_VALUE && d->noneLeftOutBetween(d->previousPts, pts))
        shown.previous = std::pair{d->timeOf(d->previousPts), d->lastTimeBefore(pts)};
    return shown;
}

void MediaVideoReader::letGo(bool seeksSoon)
{
    if (d->codec)
        d->emptyDecoder(seeksSoon);
    d->forgetFrames();
}

void MediaVideoReader::rest()
{
    d->freeDecoders();
    d->forgetFrames();
}

bool MediaVideoReader::fileUnchanged() const
{
    return d->input.fileUnchanged();
}

qint64 MediaVideoReader::decodedFrames() const
{
    return d->decodedCount;
}

qint64 MediaVideoReader::seeks() const
{
    return d->seekCount;
}

qint64 MediaVideoReader::decoderOpenings() const
{
    return d->openings;
}

qint64 MediaVideoReader::handOvers() const
{
    return d->handOvers;
}
