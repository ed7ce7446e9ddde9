#include "MediaFrameScaling.h"

#include "MediaError.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QThread>

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace {

int colorSpace(MediaColorMatrix matrix)
{
    return matrix == MediaColorMatrix::bt601    ? SWS_CS_ITU601
           : matrix == MediaColorMatrix::bt2020 ? SWS_CS_BT2020
                                                : SWS_CS_ITU709;
}

// The full-range aliases share their layout with the ordinary formats; the range is passed apart.
AVPixelFormat layout(int format)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ411P: return AV_PIX_FMT_YUV411P;
    case AV_PIX_FMT_YUVJ440P: return AV_PIX_FMT_YUV440P;
    default: return AVPixelFormat(format);
    }
}

struct ScalerKey {
    int sourceWidth, sourceHeight, sourceFormat;
    int targetWidth, targetHeight, targetFormat;
    int flags, threads;
    bool operator==(const ScalerKey&) const = default;
};

// Threaded scalers kept between calls and threads, taken by one call at a time: making one
// computes its filters and starts its threads.
class Scalers {
public:
    SwsContext* take(const ScalerKey& key)
    {
        {
            std::lock_guard lock(m_mutex);
            const auto found = std::find_if(m_idle.begin(), m_idle.end(), [&](const Idle& idle) { return idle.key == key; });
            if (found != m_idle.end()) {
                SwsContext* context = found->context;
                m_idle.erase(found);
                return context;
            }
        }
        SwsContext* context = sws_alloc_context();
        if (!context)
            return nullptr;
        av_opt_set_int(context, "srcw", key.sourceWidth, 0);
        av_opt_set_int(context, "srch", key.sourceHeight, 0);
        av_opt_set_int(context, "src_format", key.sourceFormat, 0);
        av_opt_set_int(context, "dstw", key.targetWidth, 0);
        av_opt_set_int(context, "dsth", key.targetHeight, 0);
        av_opt_set_int(context, "dst_format", key.targetFormat, 0);
        av_opt_set_int(context, "sws_flags", key.flags, 0);
        av_opt_set_int(context, "threads", key.threads, 0);
        if (sws_init_context(context, nullptr, nullptr) < 0) {
            sws_freeContext(context);
            return nullptr;
        }
        return context;
    }

    void give(const ScalerKey& key, SwsContext* context)
    {
        SwsContext* evicted = nullptr;
        {
            std::lock_guard lock(m_mutex);
            m_idle.insert(m_idle.begin(), Idle{key, context});
            if (m_idle.size() > kept) {
                evicted = m_idle.back().context;
                m_idle.pop_back();
            }
        }
        sws_freeContext(evicted);
    }

private:
    struct Idle {
        ScalerKey key;
        SwsContext* context;
    };
    static constexpr size_t kept = 8;
    std::mutex m_mutex;
    std::vector<Idle> m_idle; // the last given first
};

Scalers& scalers()
{
    // Never destroyed: threads may still scale while the program exits.
    static Scalers* const kept = new Scalers;
    return *kept;
}

// Threads for a picture spread: several above 1080p; the slices of one picture are independent,
// so the result is the same.
int threadsFor(const AVFrame* source)
{
    if (qint64(source->width) * source->height <= qint64(1920) * 1088)
        return 1;
    return std::clamp(QThread::idealThreadCount() / 2, 1, 8);
}

} // namespace

void MediaFrameScaling::scale(const AVFrame* source, MediaColorMatrix sourceMatrix, bool sourceFullRange,
                              AVFrame* target, MediaColorMatrix targetMatrix, bool targetFullRange, bool smooth,
                              bool spread)
{
    // The threaded form takes references to both frames' buffers; frames over memory of their own
    // are scaled on this thread.
    const bool counted = source->buf[0] && target->buf[0];
    const ScalerKey key{source->width,
                        source->height,
                        layout(source->format),
                        target->width,
                        target->height,
                        layout(target->format),
                        smooth ? SWS_BICUBIC : SWS_BILINEAR,
                        spread && counted ? threadsFor(source) : 1};
    // One scaler per thread for the calling thread alone, as most callers want; the few spread
    // ones, with their threads, kept between the callers.
    struct ScalerDeleter {
        void operator()(SwsContext* context) const { sws_freeContext(context); }
    };
    thread_local std::unique_ptr<SwsContext, ScalerDeleter> own;
    SwsContext* context = nullptr;
    if (key.threads > 1) {
        context = scalers().take(key);
    } else {
        context = sws_getCachedContext(own.release(), key.sourceWidth, key.sourceHeight, AVPixelFormat(key.sourceFormat),
                                       key.targetWidth, key.targetHeight, AVPixelFormat(key.targetFormat), key.flags,
                                       nullptr, nullptr, nullptr);
        own.reset(context);
    }
    if (!context)
        throw MediaError(QStringLiteral("A video frame could not be converted."));
    sws_setColorspaceDetails(context, sws_getCoefficients(colorSpace(sourceMatrix)), sourceFullRange ? 1 : 0,
                             sws_getCoefficients(colorSpace(targetMatrix)), targetFullRange ? 1 : 0, 0, 1 << 16,
                             1 << 16);
    const int result = key.threads > 1 ? sws_scale_frame(context, target, source)
                                       : sws_scale(context, source->data, source->linesize, 0, source->height,
                                                   target->data, target->linesize);
    if (key.threads > 1)
        scalers().give(key, context);
    if (result < 0)
        throw MediaError(QStringLiteral("A video frame could not be converted."));
}
