#include "MediaFrameScaling.h"

#include "MediaError.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <memory>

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

} // namespace

void MediaFrameScaling::scale(const AVFrame* source, MediaColorMatrix sourceMatrix, bool sourceFullRange,
                              AVFrame* target, MediaColorMatrix targetMatrix, bool targetFullRange, bool smooth)
{
    struct ScalerDeleter {
        void operator()(SwsContext* context) const { sws_freeContext(context); }
    };
    thread_local std::unique_ptr<SwsContext, ScalerDeleter> scaler;

    SwsContext* context = sws_getCachedContext(scaler.release(), source->width, source->height,
                                               layout(source->format), target->width, target->height,
                                               layout(target->format), smooth ? SWS_BICUBIC : SWS_BILINEAR, nullptr,
                                               nullptr, nullptr);
    scaler.reset(context);
    if (!context)
        throw MediaError(QStringLiteral("A video frame could not be converted."));
    sws_setColorspaceDetails(context, sws_getCoefficients(colorSpace(sourceMatrix)), sourceFullRange ? 1 : 0,
                             sws_getCoefficients(colorSpace(targetMatrix)), targetFullRange ? 1 : 0, 0, 1 << 16,
                             1 << 16);
    if (sws_scale(context, source->data, source->linesize, 0, source->height, target->data, target->linesize) < 0)
        throw MediaError(QStringLiteral("A video frame could not be converted."));
}
