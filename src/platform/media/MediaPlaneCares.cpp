#include "MediaPlaneCares.h"

#include <algorithm>

namespace MediaPlaneCares {

[[gnu::target_clones("avx2", "default")]] void blockExtremes(const std::uint8_t* __restrict upper,
                                                             const std::uint8_t* __restrict lower, int first,
                                                             int last, int pairs, std::uint8_t* __restrict low,
                                                             std::uint8_t* __restrict high)
{
    const int whole = std::min(last, pairs);
    for (int i = first; i < whole; ++i) {
        const std::uint8_t a = upper[2 * i], b = upper[2 * i + 1], c = lower[2 * i], d = lower[2 * i + 1];
        low[i] = std::min(std::min(a, b), std::min(c, d));
        high[i] = std::max(std::max(a, b), std::max(c, d));
    }
    for (int i = std::max(first, whole); i < last; ++i) {
        low[i] = std::min(upper[2 * i], lower[2 * i]);
        high[i] = std::max(upper[2 * i], lower[2 * i]);
    }
}

// Clipping: R'G'B' from the extremes of luma and the chroma, in 1/8 of a luma code value, in 16
// bits so that the loop vectorises widely. The chroma terms' factors (in luma codes a chroma code:
// 1.5397 for red, 1.8142 for blue, 0.1831 and 0.4576 for green) are within 0.03 of a code at the
// extremes of chroma.
[[gnu::target_clones("avx2", "default")]] void clipCares(const std::uint8_t* __restrict low,
                                                         const std::uint8_t* __restrict high,
                                                         const std::uint8_t* __restrict cb,
                                                         const std::uint8_t* __restrict cr, int first, int last,
                                                         std::uint8_t* __restrict cares, int margin)
{
    const auto white = std::int16_t(8 * 235 + margin), black = std::int16_t(8 * 16 - margin);
    for (int i = first; i < last; ++i) {
        const auto blue = std::int16_t(cb[i] - 128), red = std::int16_t(cr[i] - 128);
        const auto r = std::int16_t((red * 197) >> 4);
        const auto g = std::int16_t(-((blue * 47) >> 5) - ((red * 117) >> 5));
        const auto b = std::int16_t(blue * 14 + ((blue * 33) >> 6));
        const auto most = std::int16_t(8 * high[i] + std::max(std::max(r, g), b));
        const auto least = std::int16_t(8 * low[i] + std::min(std::min(r, g), b));
        // Without branches, so that the loop vectorises.
        cares[i] = std::uint8_t(int(most > white) | int(least < black));
    }
}

} // namespace MediaPlaneCares
