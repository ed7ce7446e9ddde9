/*
 * Tests a stream's declared numbers against the header's limits and keeps no state: streamAllowed
 * picks the tests by stream kind and joins those for time base, sample rate, frame size and frame
 * rate, and check runs it on one stream of an opened input and turns a refusal into an exception.
 */
#include "MediaStreamLimits.h"

#include "MediaError.h"
#include "MediaInput.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

#include <cmath>

namespace MediaStreamLimits {

bool soundAllowed(int sampleRate, int channels)
{
    return sampleRate >= minimumSampleRate && sampleRate <= maximumSampleRate && channels >= minimumChannels
           && channels <= maximumChannels;
}

bool frameAllowed(int width, int height, int pixelFormat)
{
    // The signs are tested first, since the cast to unsigned would turn -1 into a huge size.
    return width > 0 && height > 0
           && av_image_check_size2(unsigned(width), unsigned(height), maximumFramePixels, AVPixelFormat(pixelFormat), 0,
                                   nullptr)
                  == 0;
}

namespace {

// A positive tick of at most a minute.
bool timeBaseAllowed(AVRational base)
{
    // The division is whole: 119/2 gives 59 and passes, 60/1 gives 60 and does not.
    return base.num > 0 && base.den > 0 && base.num / base.den < 60;
}

// Unknown (no rate given) or at most maximumFrameRate.
bool frameRateAllowed(AVRational rate)
{
    if (rate.num <= 0 || rate.den <= 0)
        return true;
    const double perSecond = av_q2d(rate);
    return std::isfinite(perSecond) && perSecond <= maximumFrameRate;
}

} // namespace

bool streamAllowed(const AVStream& stream)
{
    const AVCodecParameters& parameters = *stream.codecpar;
    switch (parameters.codec_type) {
    case AVMEDIA_TYPE_AUDIO:
        // The channel count is left out here; soundAllowed tests it.
        return timeBaseAllowed(stream.time_base) && parameters.sample_rate >= minimumSampleRate
               && parameters.sample_rate <= maximumSampleRate;
    case AVMEDIA_TYPE_VIDEO:
        if (stream.disposition & AV_DISPOSITION_ATTACHED_PIC)
            return true;
        return timeBaseAllowed(stream.time_base) && frameAllowed(parameters.width, parameters.height, parameters.format)
               && frameRateAllowed(stream.avg_frame_rate);
    default:
        return true;
    }
}

void check(const MediaInput& input, int streamIndex)
{
    if (!streamAllowed(*input.context()->streams[streamIndex]))
        throw MediaError(MediaInput::unreadableMessage(input.path()));
}

} // namespace MediaStreamLimits
