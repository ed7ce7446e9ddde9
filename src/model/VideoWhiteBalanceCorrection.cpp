/*
 * Holds three channel gains where 1 is neutral, and puts gains read from JSON through the same
 * range check, so a stored gain outside 0.5 to 2 throws instead of reaching the caller.
 */
#include "VideoWhiteBalanceCorrection.h"

#include "model/VideoEffectError.h"

#include <cmath>

namespace {

bool validGain(double gain)
{
    return std::isfinite(gain) && gain >= 0.5 && gain <= 2;
}

} // namespace

bool VideoWhiteBalanceCorrection::isActive() const
{
    return red != 1 || green != 1 || blue != 1;
}

void VideoWhiteBalanceCorrection::validated() const
{
    if (!validGain(red) || !validGain(green) || !validGain(blue))
        throw VideoEffectError(QStringLiteral("The saved white-balance correction is outside the supported range."));
}

VideoWhiteBalanceCorrection VideoWhiteBalanceCorrection::fromJson(const JsonReader& reader)
{
    VideoWhiteBalanceCorrection correction;
    // A missing key reads as 1, so an empty object gives a correction that is not active.
    correction.red = reader.read<double>("red", 1);
    correction.green = reader.read<double>("green", 1);
    correction.blue = reader.read<double>("blue", 1);
    correction.validated();
    return correction;
}

Json VideoWhiteBalanceCorrection::toJson() const
{
    JsonWriter writer;
    writer.put("red", red).put("green", green).put("blue", blue);
    return writer.take();
}
