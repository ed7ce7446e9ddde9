#pragma once

#include <cstdint>

// The sRGB transfer curve between linear light and encoded values. The float forms extend the
// curve to values outside 0 to 1 by mirroring it at zero (extended-range sRGB).
namespace SrgbTransfer {

float toLinear(float encoded);
float toEncoded(float linear);

// Encoded 8-bit code to linear light (exact table).
float linearFromByte(std::uint8_t code);
// Linear light, clamped to 0 to 1, to the nearest encoded value in 0 to 1 (table of 2^16 steps).
float encodedFromLinearClamped(float linear);

} // namespace SrgbTransfer
