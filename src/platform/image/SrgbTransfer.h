#pragma once

#include "platform/image/ToneTable.h"

#include <cstdint>

// The sRGB transfer curve between linear light and encoded values. The float forms extend the
// curve to values outside 0 to 1 by mirroring it at zero (extended-range sRGB); within 0 to 1
// they read a sampled table (relative error below 1e-6).
namespace SrgbTransfer {

float toLinear(float encoded);
float toEncoded(float linear);

// The tables behind them, for inner loops (inputs of 0 and above).
const ToneTable& decodeCurve();
const ToneTable& encodeCurve();

// Encoded 8-bit code to linear light (exact table).
float linearFromByte(std::uint8_t code);
// Linear light, clamped to 0 to 1, to the nearest encoded value in 0 to 1 (table of 2^16 steps).
float encodedFromLinearClamped(float linear);

// For inner loops: the step of that table for linear light, clamped to 0 to 1.
constexpr int linearSteps = 65535;
inline int linearStep(float linear)
{
    // Without branches, so that loops over pixels vectorise; not-a-number gives 0.
    const float clamped = linear > 0 ? (linear < 1 ? linear : 1.0f) : 0.0f;
    return static_cast<int>(clamped * linearSteps + 0.5f);
}
// Encoded values by step (linearSteps + 1 entries).
const float* encodedByStep();
// 8-bit codes by step: the encoded value times 255, rounded and clamped.
const std::uint8_t* encodedBytesByStep();

} // namespace SrgbTransfer
