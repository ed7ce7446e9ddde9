#pragma once

#include <cstdint>

// Per chroma sample of an 8-bit 4:2:0 BT.709 video-range frame: what its 2 × 2 block of pixels
// holds, found without converting it.
namespace MediaPlaneCares {

constexpr int halfCode = 4; // in eighths of a luma code value

// The least and the greatest of each sample's 2 × 2 luma samples, [first, last) of `pairs` whole
// pairs across (the rest, of an odd width, have one column).
void blockExtremes(const std::uint8_t* upper, const std::uint8_t* lower, int first, int last, int pairs,
                   std::uint8_t* low, std::uint8_t* high);

// 1 in `cares` where a sample's pixels (luma from `low` to `high`) have R'G'B' more than `margin`
// eighths of a code past black or white, which a conversion to R'G'B' clips; else 0.
void clipCares(const std::uint8_t* low, const std::uint8_t* high, const std::uint8_t* cb, const std::uint8_t* cr,
               int first, int last, std::uint8_t* cares, int margin = halfCode);

} // namespace MediaPlaneCares
