/*
 * Converts seconds to media time and computes how loud a sound span is at one moment, multiplying
 * its gain by its fades and by the deepest duck among the voices.
 */
#include "VideoRenderer.h"

#include <algorithm>

namespace VideoRenderer {

MediaTime time(double seconds)
{
    return MediaTime::fromSeconds(seconds);
}

namespace {

constexpr double duckLevel = 0.28;
constexpr double duckDepth = 0.72; // 1 - duckLevel
constexpr double duckAttack = 0.15;
constexpr double duckRelease = 0.25;

// A fade's share: x limited to at most 1, and 0 below 0.
double fadeShare(double x)
{
    return x >= 0 ? std::min(x, 1.0) : 0;
}

} // namespace

double audioLevel(double at, double start, double length, double gain, double fadeIn, double fadeOut,
                  const QList<std::pair<double, double>>& voices)
{
    const double u = at - start;
    double level = gain;
    // The guard also keeps a fade of length 0 from dividing by zero.
    if (fadeIn > 0)
        level *= fadeShare(u / fadeIn);
    if (fadeOut > 0)
        level *= fadeShare((length - u) / fadeOut);
    if (!voices.isEmpty()) {
        double duck = 1;
        for (const auto& [voiceStart, voiceEnd] : voices) {
            // The ramps meet the flat part without a jump. For a voice from 10 to 12 s, the duck
            // is 1 at 9.85, 0.64 at 9.925, 0.28 from 10 to 12, 0.64 at 12.125 and 1 again from
            // 12.25.
            if (voiceStart <= at && at <= voiceEnd)
                duck = std::min(duck, duckLevel);
            else if (voiceStart - duckAttack <= at && at < voiceStart)
                duck = std::min(duck, 1 - duckDepth * (at - (voiceStart - duckAttack)) / duckAttack);
            else if (voiceEnd < at && at < voiceEnd + duckRelease)
                duck = std::min(duck, duckLevel + duckDepth * (at - voiceEnd) / duckRelease);
        }
        level *= duck;
    }
    return std::clamp(level, 0.0, 3.0);
}

} // namespace VideoRenderer
