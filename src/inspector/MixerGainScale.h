#pragma once

#include <cmath>

// The mixer's decibel scale between a linear gain and a fader position: -60 dB is silence (gain 0),
// the top is 20·log10(3) dB (gain 3).
namespace MixerGainScale {

inline constexpr double minimum = -60;
inline const double maximum = 20 * std::log10(3.0);

// Gain to decibels: -60 for a gain that is not a positive finite number, otherwise 20·log10(gain)
// held to minimum … maximum.
double decibels(double gain);
// Decibels to gain: 0 at or below -60 dB or when not finite, otherwise 10^(min(dB, maximum) / 20),
// at most 3.
double gain(double decibels);

} // namespace MixerGainScale
