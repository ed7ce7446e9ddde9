#include "inspector/MixerGainScale.h"

#include <algorithm>

namespace MixerGainScale {

double decibels(double gain)
{
    if (!std::isfinite(gain) || gain <= 0)
        return minimum;
    return std::clamp(20 * std::log10(gain), minimum, maximum);
}

double gain(double decibels)
{
    if (!std::isfinite(decibels) || decibels <= minimum)
        return 0;
    return std::min(std::pow(10.0, std::min(decibels, maximum) / 20), 3.0);
}

} // namespace MixerGainScale
