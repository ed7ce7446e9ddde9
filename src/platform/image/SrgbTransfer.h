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

} // namespace SrgbTransfer
